# Audio: SDL2 output, FluidSynth for MIDI, libvorbisfile for ogg music.
# FluidSynth is not linked: its header gives the types, and the library is
# loaded when the first MIDI plays (platform/audio/fluid_api.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(AUDIO_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(AUDIO_FLUIDSYNTH REQUIRED fluidsynth)
pkg_check_modules(AUDIO_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_include_directories(platform PRIVATE ${AUDIO_FLUIDSYNTH_INCLUDE_DIRS})
target_compile_options(platform PRIVATE ${AUDIO_FLUIDSYNTH_CFLAGS_OTHER})
target_link_libraries(platform PRIVATE PkgConfig::AUDIO_SDL2 PkgConfig::AUDIO_VORBISFILE ${CMAKE_DL_LIBS})
