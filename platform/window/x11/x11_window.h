// The X window system beneath an SDL window, for what SDL does not do itself:
// the connection and the window, the pointer, a modal window. Call these on
// the window thread only (SDL's connection is that thread's). The errors of
// the requests: x_errors.h; the window manager: x_window_manager.h.
#pragma once

struct SDL_Window;
struct _XDisplay;

namespace plat {

struct X11Handles {
  _XDisplay* display = nullptr;
  unsigned long window = 0;
};
// False when the window is not an X11 window (another video driver, none).
bool GetX11Handles(SDL_Window* window, X11Handles* out);

// The pointer's place on the screen as the X server has it now; false when
// the window is not an X11 one. SDL's own answer for the whole screen follows
// only the moves of a pointer device: one moved by another program (a remote
// desktop, XTest, a warp) is left where SDL last saw it.
bool PointerOnScreen(SDL_Window* window, int* x, int* y);

// Makes a window not yet shown the owner's modal window (WM_TRANSIENT_FOR,
// _NET_WM_STATE_MODAL): a window manager keeps it over the owner, iconifies
// and restores it with the owner, and gives it the focus in the owner's
// place. False when either is not an X11 window.
bool MakeModalFor(SDL_Window* window, SDL_Window* owner);

}  // namespace plat
