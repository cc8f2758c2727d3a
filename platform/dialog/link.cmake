# The dialog layer draws with Dear ImGui (Debian libimgui-dev) through its own SDL glue.
find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
target_link_libraries(platform PRIVATE PkgConfig::IMGUI)
