# The window layer takes the display connection's I/O errors from Xlib.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::X11)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()
target_link_libraries(platform PRIVATE PkgConfig::X11)
