// The part of a screen that windows may take: the screen less the panels and
// docks along its edges. A window manager that keeps the work area
// (_NET_WORKAREA) names it; under one that does not, the panels' own struts
// (_NET_WM_STRUT_PARTIAL, _NET_WM_STRUT on the windows at the top of the
// tree) are taken off the screen, and without any the whole screen is usable.
#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace plat {

// The usable area of SDL's display (an index) in screen coordinates, on the
// window's X display; false when SDL cannot tell the display's bounds.
bool UsableArea(SDL_Window* window, int display, SDL_Rect* area);

}  // namespace plat
