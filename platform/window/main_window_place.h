// The main window's place on the desktop. The program places the window's
// client area (the layer's rectangle less its classic frame); where it
// comes is up to the window manager: the layer reads back what the X server
// shows when its sampler says (geometry_sampler.h: client area, frame,
// state, and the work area at a change; once a second while nothing
// happens), and from those reads one placer decides (client_place.h): the
// place is corrected once, as the manager takes moves, when the manager put
// the window elsewhere (a second time only when that move itself came
// elsewhere), the whole window is kept on the work area as far as its frame
// is known, and SDL's idea of the window's size follows the server's. The
// place the window shows at when neither minimised, maximised nor made full
// screen is kept for the next start. Window thread only.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

struct WindowInfo;

// The program placed the window: the SDL window (null for a headless one)
// takes the layer's rectangle, kept on the screen.
void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// SDL told of a move, a new size or state: the next pass reads the window
// again.
void MainSdlWindowChanged();
// The client area where the window last held still (the layer's own
// before it first did).
RECT MainSdlWindowClient(const WindowInfo& info);
// Once a pass of the window thread, after the pass's events, when a read is
// due: the layer's rectangle follows the window, a place asked for is
// corrected once the manager has framed and placed the window, a new frame
// or state is kept on the work area, and the normal place is noted.
void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// The work area of the main window's screen as the reads last read it (the
// desktop's metrics; read now when none has been); false without an SDL
// main window.
bool MainSdlWindowWorkArea(RECT* area);
// The same for another screen (a monitor's bounds); on another thread only
// when the window thread read that screen's last.
bool MainSdlWindowWorkAreaOn(const RECT& screen, RECT* area);
// The usable part of SDL's display (an index): its usable bounds where they
// meet the display's, else the whole display; empty when SDL cannot tell.
RECT SdlUsableArea(int display);
// The same for the display with the bounds (a monitor's); the bounds
// themselves when SDL has no such display.
RECT SdlUsableAreaOf(const RECT& screen);
// The main window went: nothing is kept of its place.
void ForgetMainWindowPlace();

}  // namespace plat
