# Outside libraries the tests use themselves: the ogg encoder that makes test
# music at run time, and SDL2 for the tests that drive the window system and
# joysticks directly (the platform layer keeps its own libraries private).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(TEST_SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(test_support PUBLIC PkgConfig::TEST_VORBISENC PkgConfig::TEST_SDL2)
# Xlib with its XTest extension: whole-program tests type and click on an X
# server of their own as a user does; XFixes shows them the mouse cursor; XCB
# (which Xlib runs on) records windows' places on a thread of its own.
pkg_check_modules(TEST_XTST REQUIRED IMPORTED_TARGET x11 xtst xfixes xcb)
target_link_libraries(test_support PUBLIC PkgConfig::TEST_XTST)
