// The window manager of an X display, whatever kind runs: one that names
// itself with the extended hints (_NET_SUPPORTING_WM_CHECK), one that owns
// the screen's manager selection (WM_S0), or one that does neither and only
// holds the root window's redirection (an older ICCCM manager), which every
// manager must. And the requests a program makes of it. Call these on the
// thread that uses the connection.
#pragma once

#include <initializer_list>

struct _XDisplay;

namespace plat {

// True when a window manager runs on the display's default screen: it
// places, frames and focuses the windows. Without one (a bare X server, a
// kiosk) a program places and focuses its window itself.
bool WindowManagerRunning(_XDisplay* display);

// True when a manager that names itself lists the extended hint in
// _NET_SUPPORTED ("_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS", ...).
bool ManagerSupports(_XDisplay* display, const char* hint);

// A request about a client window as the extended hints send it: a client
// message of up to five 32-bit items to the root window, which the manager
// takes. False on an X error (the window gone).
bool AskManager(_XDisplay* display, unsigned long window, const char* message, std::initializer_list<long> data);

}  // namespace plat
