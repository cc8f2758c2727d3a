# The ogg encoder that makes test music at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(test_support PUBLIC PkgConfig::TEST_VORBISENC)
