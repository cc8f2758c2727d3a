// Another copy of the program on the X display: its windows, found by its
// process id and this machine among those a window manager keeps (or, on a
// desktop without one, among the shown top-level windows), the one its
// questions belong to, and the requests that bring them to the player. No
// window of another process is ever touched but those. Call on the thread
// that uses the connection, inside an X11ErrorTrap (the windows may go
// meanwhile).
#pragma once

#include <vector>

struct _XDisplay;

namespace plat {

// The window names the process and this machine as its own (_NET_WM_PID,
// WM_CLIENT_MACHINE).
bool MadeByProcess(_XDisplay* display, unsigned long window, int process);

// The process's windows, bottom to top: those a window manager keeps
// (listed by it, else found in its frames); without a manager, the root
// window's children shown. Each names the process and this machine as its
// own.
std::vector<unsigned long> WindowsOfProcess(_XDisplay* display, int process);

// The one of them a second copy's questions belong to: the topmost that
// belongs to no other window (the game window, not a dialog over it), else
// the topmost; 0 for none.
unsigned long RunningCopysWindow(_XDisplay* display, int process);

// Under a window manager, the windows come to the player: de-iconified, the
// top one moved to the desktop the player looks at (one shown on every
// desktop stays so), and activated as a pager asks it (a manager without
// activation requests, ICCCM's alone, is asked to raise it and gives it the
// focus by its own rules); waited for about two seconds at most.
void BringToThePlayer(_XDisplay* display, const std::vector<unsigned long>& windows, unsigned long top);

}  // namespace plat
