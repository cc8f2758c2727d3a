// The X window system beneath an SDL window, for what SDL does not do itself:
// the connection and the window, a trap for the errors of a request about a
// window that may have gone, and whether a window manager runs. Call these on
// the window thread only (SDL's connection is that thread's).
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

// While one lives, X errors on the connection are counted instead of ending
// the process (Xlib's default on an error is exit): a request about another
// program's window, which may go at any moment, fails quietly. The requests
// are synced before the trap is left.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(_XDisplay* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
  // Errors so far (the requests made until now synced first).
  int Errors();

 private:
  _XDisplay* m_display;
  int (*m_previous)(_XDisplay*, void*) = nullptr;
};

// True when a window manager has named itself on the root window
// (_NET_SUPPORTING_WM_CHECK names a window that names itself): it places,
// frames and focuses the windows. Without one (a bare X server, a kiosk) a
// program gives its window the focus itself.
bool WindowManagerRunning(_XDisplay* display);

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
