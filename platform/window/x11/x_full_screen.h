// The full-screen main window on X11: what the server shows of it, read for
// the keeper that judges it (../full_screen_keeper.h), and the requests the
// keeper asks for. Window thread only.
#pragma once

#include <vector>

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

struct FullScreenStep;
struct FullScreenView;

// A window manager runs that takes the full-screen state: it lists
// _NET_WM_STATE_FULLSCREEN among its hints. False for a window that is not
// an X11 one.
bool ManagerTakesFullScreen(SDL_Window* sdl);

// The window as the server shows it: its client area and the monitor of
// `monitors` it is on (the client area's own rectangle when there are
// none), its manager's state, whether a frame is around it, and whether a
// window of another program is shown above it (in the root window's
// stacking order, a viewable top-level window after the one that holds it)
// over any part of that monitor. False when it is not an X11 window or
// cannot be read (gone).
bool ReadFullScreenView(SDL_Window* sdl, const std::vector<RECT>& monitors, FullScreenView* out);

// The step's requests sent, in its order: the manager's states asked for
// (_NET_WM_STATE), no decoration asked for (_MOTIF_WM_HINTS), the client
// window's place and size with a raise in one request, or a raise alone.
void SendFullScreenStep(SDL_Window* sdl, const FullScreenStep& step);

// Full screen ended after no decoration was asked for: the decoration asked
// back.
void AskDecorationBack(SDL_Window* sdl);

}  // namespace plat
