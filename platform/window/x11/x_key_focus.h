// Where the X server sends the keyboard's keys, and whether the main window
// is still there, watched on a connection of the layer's own. SDL tells the focus only when it is on
// the window itself; when the focus follows the pointer (the pointer root,
// left so by a program that held the focus and closed, or by a server nobody
// set it on) the window under the pointer gets the keys as well, and SDL says
// nothing. And a click gives a window the focus only where a window manager
// runs: on a bare X server (a kiosk, xvfb-run) the window takes it itself.
// Another program may destroy the window (any client may): the watch tells it,
// where SDL says nothing. Window thread only.
#pragma once

struct SDL_Window;

namespace plat {

// Starts watching the window's keys (an X11 window; nothing for another
// video driver, or when the display takes no second connection).
void WatchKeyFocus(SDL_Window* window);
void EndKeyFocusWatch();

// Takes in what the server told since the last call; true when whether the
// keys reach the window changed.
bool KeyFocusChanged();
// The keys reach the window: the focus is on it (or in it), or follows the
// pointer and the pointer is in it.
bool KeysReachWindow();

// Takes in what the server told since the last call; true once the window
// was destroyed (by another program: the layer ends the watch before it
// destroys the window itself).
bool WatchedWindowGone();

// A click in one of the program's SDL windows (the game window, a dialog's
// own). Where no window manager runs, the window takes the focus and comes to
// the top, as a click activates a window on the desktop the game was made
// for; nothing when it has the focus already. With a window manager, the
// window manager decides.
void TakeKeyFocusOnClick(unsigned windowId);

}  // namespace plat
