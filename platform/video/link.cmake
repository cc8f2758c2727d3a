# The video layer presents through SDL2 (window, renderer, message box).
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(platform PRIVATE PkgConfig::SDL2)
