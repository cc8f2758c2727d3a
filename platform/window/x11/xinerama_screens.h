// The monitors an X server joins into its one root window, as its Xinerama
// extension tells them (a server with RandR answers from its outputs; a
// nested server joining screens of its own, only from here).
#pragma once

#include <vector>

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

// The screens in root coordinates, in the server's order; empty when the
// window is not an X11 window or the server tells none. Window thread only.
std::vector<RECT> ReadXineramaScreens(SDL_Window* window);

}  // namespace plat
