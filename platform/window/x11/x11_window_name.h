// A window's title as every reader on the desktop reads it. Call these on the
// window thread only; for a window that is not an X11 one they set the title
// through SDL alone.
#pragma once

struct SDL_Window;

namespace plat {

// The window's title (UTF-8) set through SDL, and WM_NAME written again as the
// X library's UTF-8 call writes it: Latin-1 text as STRING, any other as
// COMPOUND_TEXT. SDL writes the UTF-8 bytes there typed as a Latin-1 STRING,
// which a taskbar or window manager that reads WM_NAME (not _NET_WM_NAME)
// shows garbled.
void SetVideoWindowTitle(SDL_Window* window, const char* utf8);
// WM_NAME written again from the title SDL holds (after SDL_CreateWindow).
void WriteWindowName(SDL_Window* window);

}  // namespace plat
