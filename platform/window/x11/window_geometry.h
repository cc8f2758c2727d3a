// What the X server shows of the main window, read in one go: its client
// area on the screen, the frame around it and its state; and the work area.
// The frame is as the window manager names it (_NET_FRAME_EXTENTS) when
// that is believable (no edge, nor two opposite edges together, as large as
// the screen), else as the
// server shows it: the edges of the window the manager reparented the client
// into (twm), or the border a manager gives the client window itself
// without reparenting it (bspwm). And the requests that place it: moves of
// the client window, and the place it asks for before the manager has seen
// it. Window thread only.
#pragma once

#include <vector>

#include "platform/window/client_place.h"
#include "platform/window/monitors.h"

struct SDL_Window;

namespace plat {

// All but the work area, which is left as it was (the desktop's, read less
// often: desktop_areas.h): a few round trips (the client's attributes and
// place, the named frame, the state), and the frame's window when the
// manager names no frame. `screen`: the bounds of the monitor the window is
// on. False when the window is not an X11 window or cannot be read (gone).
bool ReadShownGeometry(SDL_Window* sdl, const RECT& screen, ShownGeometry* out);
// The same for another program's window on the display, read through one
// of the program's own (SDL's connection): the monitor it is on is the one
// of the desktop its client area is most on. The work area left empty.
bool ReadOtherWindow(SDL_Window* through, unsigned long window, const Desktop& desktop, ShownGeometry* out);

// The work area of each of the screens (the monitors' bounds) through the
// window's connection; none when it is not an X11 window.
std::vector<RECT> ReadWindowWorkAreas(SDL_Window* sdl, const std::vector<RECT>& screens);

// The client window moved to the request's coordinates (XMoveWindow: a
// manager that takes them as the client area's puts it there); false when
// it is not an X11 window.
bool RequestClientMove(SDL_Window* sdl, POINT request);

// Before the window is first shown, where the manager takes the request
// (_NET_REQUEST_FRAME_EXTENTS): it names the frame it will put around the
// window, which the reads then see, so that the first place asked keeps the
// whole window on the work area. Waits a moment for the answer.
void AskFrameBeforeShow(SDL_Window* sdl, const RECT& screen);

// Before the window is first shown: the place is the player's own
// (USPosition, every manager takes it as it is) and the client area's
// (static gravity: the manager frames the window around the client area
// where it is, and takes later moves as the client area's too).
void HintClientPlace(SDL_Window* sdl, POINT request);

}  // namespace plat
