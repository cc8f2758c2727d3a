# The ogg encoder that makes the demo's ogg music.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BUILDER_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(project_builder PUBLIC PkgConfig::BUILDER_VORBISENC)
