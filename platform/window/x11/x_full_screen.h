// Desktop full screen where no window manager makes it. SDL asks the manager
// for it (_NET_WM_STATE_FULLSCREEN); a bare X server, or a manager without
// that extended hint, leaves the window where it was, at its size. Window
// thread only.
#pragma once

struct SDL_Window;

namespace plat {

// Where no manager takes SDL's request (none runs, or it does not list
// _NET_WM_STATE_FULLSCREEN), the window covers its display itself: the
// client window is moved to the display's top-left corner, given its size
// and raised over the others. True when it did; false under a manager that
// shows the window full screen, or for a window that is not an X11 one.
bool CoverDisplayWithoutManager(SDL_Window* sdl);

}  // namespace plat
