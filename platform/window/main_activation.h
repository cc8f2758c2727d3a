// Whether the program is active (WM_ACTIVATEAPP to the main window): while
// its window has the keyboard focus as SDL tells it, or while the X server
// sends the keys to it all the same (the focus following the pointer, the
// pointer in the window). The program is told once at each change; losing
// the keys lets go every key held. Window thread only.
#pragma once

#include "platform/window/window.h"

namespace plat {

// A new main window: not active until it gets the keys.
void ForgetMainActivation();
// SDL's focus events of the main window.
void OnMainWindowFocus(HWND main, bool focused);
// After a pass over SDL's events: what the server told of the keys meanwhile.
void FollowMainKeyFocus(HWND main);

}  // namespace plat
