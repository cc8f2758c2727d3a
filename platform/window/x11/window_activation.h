// A window the program has just shown gets the keyboard as the desktop
// allows. Under a window manager that takes activation requests
// (_NET_ACTIVE_WINDOW) the manager is asked, as the program's own request
// with the time of the player's last event in the window: its rules on
// focus stay in force. Under a manager without them the program asks
// nothing: the manager gives the focus by its own rules, and where no
// manager names itself (twm) SDL's own show puts the focus on the window
// as well. Without a manager (a bare X server) nothing else
// would ever give the window the keys: the program raises it and gives it
// the focus itself, once the window is viewable (the X server refuses the
// focus to a window that is not). Window thread only.
#pragma once

struct SDL_Window;

namespace plat {

// The window was shown (not minimised): activated now or, on a bare server,
// at the first pass that finds it viewable.
void ActivateShownWindow(SDL_Window* window);
// Once a pass: a bare server's activation that waits for the window.
void ServePendingActivation();
// The window went, or was hidden or minimised: no activation waits for it.
void ForgetActivation(SDL_Window* window);
// Without a manager: the window raised and given the focus, when it is
// viewable (false when it is not, or not an X11 window).
bool FocusIfViewable(SDL_Window* window);

}  // namespace plat
