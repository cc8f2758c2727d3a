// The main window's place on the desktop. The program places the window's
// client area (the layer's rectangle less its classic frame); where it
// comes is up to the window manager: the layer reads back what the X server
// shows when its sampler says (geometry_sampler.h: client area, frame,
// state; the desktop's work areas at a change, desktop_areas.h; once a
// second while nothing happens), and from those reads one placer decides
// (client_place.h): the place is corrected once, as the manager takes
// moves, when the manager put the window elsewhere (a second time only when
// that move itself came elsewhere), the whole window is kept on the work
// area of its monitor as far as its frame is known, and SDL's idea of the
// window's size follows the server's. The place the window shows at when
// neither minimised, maximised nor made full screen is kept for the next
// start.
//
// Threads: the placer, the sampler and what they hold are the window
// thread's alone, with no lock; what other threads may ask (the normal
// place, where the window is) the window thread copies under a lock after
// each change, and the questions below read only that copy. None of them
// reads the server.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

struct WindowInfo;

// The main SDL window was made: the desktop is read through it. Window
// thread.
void MainSdlWindowMade(SDL_Window* sdl);
// The bounds of the monitor the window is on as SDL places it (the desktop
// as read last). Window thread.
RECT MainSdlWindowMonitor(SDL_Window* sdl);
// The program placed the window: the SDL window (null for a headless one)
// takes the layer's rectangle, kept on the screen. Window thread.
void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// SDL told of a move, a new size or state: the next pass reads the window
// again. Window thread.
void MainSdlWindowChanged();
// The client area where the window last held still (the layer's own
// before it first did). Window thread.
RECT MainSdlWindowClient(const WindowInfo& info);
// Once a pass of the window thread, after the pass's events, when a read is
// due: the layer's rectangle follows the window, a place asked for is
// corrected once the manager has framed and placed the window, a new frame
// or state is kept on the work area, and the normal place is noted.
void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// The window read now for its normal place alone (the sampler's reads go on
// as they were): a window manager may tell the window of a move it made
// after the window already had a later event (a close asked right after
// the move). Window thread, before the place is kept.
void NoteMainSdlWindowPlace(SDL_Window* sdl, const WindowInfo& info);
// The work area of the main window's monitor as the desktop was read last;
// false without an SDL main window. Any thread.
bool MainSdlWindowWorkArea(RECT* area);
// The main window went: nothing is kept of its place. Window thread.
void ForgetMainWindowPlace();

}  // namespace plat
