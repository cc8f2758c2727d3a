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

// Makes a window not yet shown the owner's modal window: transient for the
// owner (WM_TRANSIENT_FOR), which a window manager keeps over the owner and
// shows, iconifies and restores with it. The manager is not told it is
// modal (_NET_WM_STATE_MODAL): a manager told so activates an iconified
// owner's modal window alone when a taskbar restores the owner, and leaves
// the owner iconified for good (it takes no map of the owner while the
// modal window is there). The program gives the modal window the keys in
// the owner's place itself (PassFocusToModal). False when either is not an
// X11 window.
bool MakeModalFor(SDL_Window* window, SDL_Window* owner);

// The owner was given the keyboard focus (a taskbar restored it, the player
// clicked it) while its modal window is shown: the focus goes on to the
// modal window. Nothing (false) when the focus has gone on from the owner
// meanwhile, or the modal window is not viewable.
bool PassFocusToModal(SDL_Window* owner, SDL_Window* modal);

}  // namespace plat
