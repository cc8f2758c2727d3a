// What the window layer does for any SDL window of the program (the game
// window, a dialog's window of its own) on the window system beneath it
// (X11), where SDL does it otherwise or not at all: shows, hides and
// destroys that end within a bound, titles every reader of them decodes,
// the pointer as the server has it, and a dialog's window typed and owned
// as a window manager expects. The video and dialog layers reach the window
// system through these alone (the X11 glue itself, platform/window/x11/, is
// the window layer's). Window thread only, as SDL's calls are (SDL's
// connection is that thread's). With another video driver they are SDL's
// calls as they are, or do nothing.
#pragma once

struct SDL_Window;

namespace plat {

// Showing, hiding, restoring and destroying within a bound. On X11 SDL maps
// a window and then waits until the server tells it is mapped (MapNotify),
// and withdraws one and waits until the server tells it is unmapped
// (UnmapNotify), both without end; it hides a window it destroys and shows
// one it restores. A window manager that never maps the window, or a window
// another program destroyed (SDL reads the state of a window that has gone
// from a request that failed, and may take it as mapped), would hold the
// thread for good. Here such a wait ends after kXWaitBoundMs, at once for a
// window already gone: SDL is handed the notice it waits for and goes on
// from what it knows (a window shown that the manager has not mapped yet, a
// window hidden or destroyed).
inline constexpr int kXWaitBoundMs = 2000;
void ShowSdlWindow(SDL_Window* window);
void HideSdlWindow(SDL_Window* window);
void RestoreSdlWindow(SDL_Window* window);
// The window's watch (below) ends with it.
void DestroySdlWindow(SDL_Window* window);

// The program's own windows watched for another program's destroying them
// (any client of the X server may), on a connection of the layer's own. SDL
// makes a window's X window anew at times: a renderer that draws with OpenGL
// or OpenGL ES replaces a window made without it and destroys the first. The
// watch follows the X window SDL has now; a window replaced so is not gone,
// and what the layer set on the first X window (its name, its type and
// owner as a dialog) is set on the new one.
// Starts watching the window (nothing when it is no X11 window or the
// display takes no second connection). dialog: made a dialog
// (MakeDialogWindow) for owner, which may be null.
void WatchWindow(SDL_Window* window, bool dialog = false, SDL_Window* owner = nullptr);
// After a call of SDL's that may replace the window's X window (a renderer
// made for it): the watch follows a new one, before anything else is asked
// of it.
void FollowSdlWindow(SDL_Window* window);
// True once another program destroyed the window; takes in what the server
// told since the last call. A frame drawn with OpenGL into a window that went
// since is drawn into no buffer: its size is read as none
// (x11/x_geometry.cpp). The errors of requests about a watched window that
// went, whoever makes them, are expected ones (x11/x_errors.h) until the
// layer has destroyed the window.
bool WatchedWindowGone(SDL_Window* window);

// The window's title (UTF-8) set through SDL, and WM_NAME written again as the
// X library's UTF-8 call writes it: Latin-1 text as STRING, any other as
// COMPOUND_TEXT. SDL writes the UTF-8 bytes there typed as a Latin-1 STRING,
// which a taskbar or window manager that reads WM_NAME (not _NET_WM_NAME)
// shows garbled.
void SetVideoWindowTitle(SDL_Window* window, const char* utf8);
// WM_NAME written again from the title SDL holds (after SDL_CreateWindow).
void WriteWindowName(SDL_Window* window);

// The pointer's place on the screen as the X server has it now; false when
// the window is not an X11 one. SDL's own answer for the whole screen follows
// only the moves of a pointer device: one moved by another program (a remote
// desktop, XTest, a warp) is left where SDL last saw it.
bool PointerOnScreen(SDL_Window* window, int* x, int* y);

// A window not yet shown made a dialog for the window manager
// (_NET_WM_WINDOW_TYPE_DIALOG): framed and stacked as a dialog, kept at its
// own size and place, never shown full screen (a manager for small screens)
// nor tiled (a tiling manager floats it). With an owner it is the owner's
// modal window: transient for the owner (WM_TRANSIENT_FOR), which a window
// manager keeps over the owner and shows, iconifies and restores with it.
// The manager is not told it is modal (_NET_WM_STATE_MODAL): a manager told
// so activates an iconified owner's modal window alone when a taskbar
// restores the owner, and leaves the owner iconified for good (it takes no
// map of the owner while the modal window is there). The program gives the
// modal window the keys in the owner's place itself (PassFocusToModal).
// Without one it is transient for the running copy's window where a second
// copy asks (x11/x11_window.h), else for no window. False when it is not an
// X11 window, or the owner is none on its display.
bool MakeDialogWindow(SDL_Window* window, SDL_Window* owner);

// The owner was given the keyboard focus (a taskbar restored it, the player
// clicked it) while its modal window is shown: the focus goes on to the
// modal window. Nothing (false) when the focus has gone on from the owner
// meanwhile, or the modal window is not viewable.
bool PassFocusToModal(SDL_Window* owner, SDL_Window* modal);

}  // namespace plat
