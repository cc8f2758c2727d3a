// The main window's place on the desktop. The program places the window's
// client area (the layer's rectangle less its classic frame); a window
// manager frames the SDL window only once it is shown, and a move asked
// before that puts the frame, not the client area, at the place asked. Once
// the frame is known the client area goes back where the program put it, and
// the whole window, frame included, is kept on the screen's usable area. The
// place the window shows at when neither minimised, maximised nor made full
// screen by the window manager is kept for the next start. Window thread only.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

struct WindowInfo;

// The program placed the window: the SDL window (null for a headless one)
// takes the layer's rectangle, kept on the screen.
void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// The window was shown: kept on the screen with what is known of its frame.
void KeepMainSdlWindowOnScreen(SDL_Window* sdl, WindowInfo& info);
// Once a pass of the window thread, after the pass's events (the layer's
// rectangle follows the SDL window): when the window manager's frame came or
// changed, or the window's state, the window is put where the program placed
// it (a move asked before the frame was known) and kept on the screen with
// its frame; a new place is noted as the normal one unless the window manager
// shows the window maximised or full screen.
void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info);
// The main window went: nothing is kept of its place.
void ForgetMainWindowPlace();

}  // namespace plat
