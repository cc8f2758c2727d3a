// A click gives a window the focus only where a window manager runs: on a
// bare X server (a kiosk, xvfb-run) the window takes it itself. Where the
// keys go otherwise: window_watch.h. Window thread only.
#pragma once

namespace plat {

// A click in one of the program's SDL windows (the game window, a dialog's
// own). Where no window manager runs, the window takes the focus and comes to
// the top, as a click activates a window on the desktop the game was made
// for; nothing when it has the focus already. With a window manager, the
// window manager decides.
void TakeKeyFocusOnClick(unsigned windowId);

}  // namespace plat
