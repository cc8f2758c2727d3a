# The window layer takes the display connection's I/O errors from Xlib.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::X11)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()
target_link_libraries(platform PRIVATE PkgConfig::X11)
# libXau reads the authorization the display probe sends (x_setup.cpp);
# it comes with libx11-dev.
if(NOT TARGET PkgConfig::XAU)
  pkg_check_modules(XAU REQUIRED IMPORTED_TARGET xau)
endif()
target_link_libraries(platform PRIVATE PkgConfig::XAU)
# libXinerama tells the monitors the X server joins (xinerama_screens.cpp).
if(NOT TARGET PkgConfig::XINERAMA)
  pkg_check_modules(XINERAMA REQUIRED IMPORTED_TARGET xinerama)
endif()
target_link_libraries(platform PRIVATE PkgConfig::XINERAMA)
# The program's own XGetGeometry (x_geometry.cpp) goes into every program
# that links the platform layer, before the X library's, and is exported to
# the libraries the program loads (Mesa's OpenGL driver among them).
target_link_options(platform INTERFACE "LINKER:--undefined=XGetGeometry" "LINKER:--export-dynamic-symbol=XGetGeometry")
target_link_libraries(platform PRIVATE ${CMAKE_DL_LIBS})
