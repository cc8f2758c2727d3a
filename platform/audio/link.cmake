# Audio: SDL2 output, FluidSynth for MIDI, libvorbisfile for ogg music.
find_package(PkgConfig REQUIRED)
pkg_check_modules(AUDIO_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(AUDIO_FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(AUDIO_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(platform PRIVATE PkgConfig::AUDIO_SDL2 PkgConfig::AUDIO_FLUIDSYNTH
  PkgConfig::AUDIO_VORBISFILE)
