// The desktop's monitors and their work areas as the window layer read them
// last: the one answer to "which monitor, which work area" for the game
// window, the dialogs' windows, the stored place (Window.dat) and the game's
// own questions (MonitorFromPoint, MonitorFromRect, GetMonitorInfo,
// SPI_GETWORKAREA). The monitors are the X server's Xinerama screens where
// the program has an X11 window to read them through (a nested server joins
// its screens so, and tells SDL of its first alone), else SDL's displays,
// else, without SDL's video, the virtual desktop (SetVirtualDesktop). The
// work areas are read for every monitor in one go (x11/work_area.h), else
// SDL's usable bounds.
//
// Threads: the thread that runs SDL's video (the window thread: SDL's
// connection is that thread's) reads the server, only when the window layer
// says (ReadDesktop), and keeps what it read here; every thread, that one
// included, takes a copy under a lock (DesktopNow). No query reads the
// server or writes what is kept.
#pragma once

#include "platform/window/monitors.h"

struct SDL_Window;

namespace plat {

// SDL's video started: its displays and their usable bounds, until a window
// of the program is there to read the server through. Window thread.
void StartDesktop();
// The desktop read again through one of the program's SDL windows (the main
// window or a dialog's own): the monitors when SDL's displays changed since
// they were read, or they were not read through a window yet; the work
// areas with them, and whenever `areas` asks. Window thread.
void ReadDesktop(SDL_Window* through, bool areas);
// The desktop as read last; without SDL's video, the virtual one
// (SetVirtualDesktop, window.h). Never without a monitor. Any thread.
Desktop DesktopNow();

}  // namespace plat
