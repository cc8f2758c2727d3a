# The input layer reads keys and joysticks through SDL2.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(platform PRIVATE PkgConfig::SDL2)
