// The program's own windows (the game window, the dialogs' windows) watched
// on a connection of the layer's own, for what SDL does not tell. SDL
// selects its events on a window on its own connection; a second client's
// selection adds to them.
// - Another program destroyed the window: any client of the X server may.
// - Where the keyboard's keys go: SDL tells the focus only when it is on the
//   window itself. When the focus follows the pointer (the pointer root,
//   left so by a program that held the focus and closed, or by a server
//   nobody set it on), the window under the pointer gets the keys as well,
//   and SDL says nothing.
// SDL makes a window's X window anew at times: a renderer that draws with
// OpenGL or OpenGL ES replaces a window made without it, and destroys the
// first. The watch follows the X window SDL has now. A window replaced so
// is not gone: what the layer set on the first X window (the name every
// reader reads, the window it is modal for) is set on the new one. Window
// thread only.
#pragma once

struct SDL_Window;

namespace plat {

// Starts watching the window: an X11 window, while the display takes a
// second connection (nothing otherwise). owner: the window it was made
// modal for (x11_window.h), or null.
void WatchWindow(SDL_Window* window, SDL_Window* owner = nullptr);
// The watch of the window ends: the layer is about to destroy the window
// itself (DestroySdlWindow ends it), so its end is no other program's.
void EndWindowWatch(SDL_Window* window);

// After a call of SDL's that may replace the window's X window (a renderer
// made for it): the watch follows a new one, and the layer's settings are
// given to it, before anything else is asked of it.
void FollowSdlWindow(SDL_Window* window);

// Each of the next three takes in what the server told since the last call.
// True once another program destroyed the window.
bool WatchedWindowGone(SDL_Window* window);
// The same, right before the window is drawn into: for a window drawn with
// OpenGL the server is asked first (a round trip), so that an end it has
// made is told. Mesa's OpenGL drawing into a window that has gone takes the
// window's size from a request that failed, and may make a buffer of any
// size for it.
bool WindowGoneBeforeDrawing(SDL_Window* window);
// True when whether the keys reach the window changed since the last call.
bool KeyFocusChanged(SDL_Window* window);
// The keys reach the window: the focus is on it (or in it), or follows the
// pointer and the pointer is in it.
bool KeysReachWindow(SDL_Window* window);

}  // namespace plat
