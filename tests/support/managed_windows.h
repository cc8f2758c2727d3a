// The windows of a desktop with a window manager as a taskbar sees them: the
// top-level windows are the manager's frames, the programs' windows inside
// them are listed on the root window (_NET_CLIENT_LIST) or found in the frames. Whether the manager
// iconified a window, the window with the keyboard focus, what the manager
// offers for a window (_NET_WM_ALLOWED_ACTIONS), the close a taskbar or a
// close box asks for, and the title in WM_NAME as an older reader decodes it.
#pragma once

#include <string>
#include <vector>

#include "support/x_input.h"

namespace testing_support {

// A window's property of 32-bit items of the type (Atom, Window, CARDINAL);
// empty when the window has none or went.
std::vector<unsigned long> WindowItems(_XDisplay* display, unsigned long window, const char* property,
                                       unsigned long type);
// A window's title as the manager reads it (_NET_WM_NAME, UTF-8).
std::string NetWmName(_XDisplay* display, unsigned long window);
// A request to the manager about a client window, as a pager or taskbar
// sends it (a client message of 32-bit items to the root window); false on
// an X error (the window gone).
bool AskWindowManager(_XDisplay* display, unsigned long window, const char* message, const std::vector<long>& data);
// The client area moved through the manager to x,y, as the player drags the
// window: _NET_MOVERESIZE_WINDOW with the client's own corner (static gravity).
bool MoveThroughManager(_XDisplay* display, unsigned long window, int x, int y);

// The game window is at least this wide; its dialogs, which may carry its
// title (the drawing-mode dialog), are narrower.
inline constexpr int kGameWidth = 640;

// The client windows the manager manages, as it lists them
// (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING), then those its frames hold
// that no list names (every one under a manager that keeps no list, ICCCM
// alone): the clients (with WM_STATE) in the root window's children, bottom
// to top.
std::vector<unsigned long> ManagedClients(_XDisplay* display);
// The windows the manager manages that are shown, with their titles
// (_NET_WM_NAME) and their places on the screen (the program's window, not
// the frame).
std::vector<XInput::Shown> ManagedWindows(XInput& user);
// The first of them with the title; the second form takes only the game
// window (wide) or only a narrower one.
bool FindManaged(XInput& user, const std::string& title, XInput::Shown* found = nullptr);
bool FindManaged(XInput& user, const std::string& title, bool wide, XInput::Shown* found);

// The manager has iconified the client window (its WM_STATE says so).
bool Iconic(_XDisplay* display, unsigned long window);
// The window that has the keyboard focus as the server tells it: None (0),
// PointerRoot (1) or a window, which may be one inside a client window.
unsigned long KeyboardFocus(_XDisplay* display);

// WM_NAME decoded as the X library's text calls decode it (STRING as Latin-1,
// COMPOUND_TEXT by its character sets), as UTF-8; "?" for what does not
// decode, empty when there is none.
std::string WmNameAsRead(XInput& user, const XInput::Shown& window);

// Whether the manager offers the action for the window (its name without the
// "_NET_WM_ACTION_" prefix: "CLOSE", "MOVE").
bool ManagerAllows(XInput& user, const XInput::Shown& window, const std::string& action);

// The close a taskbar asks for (_NET_CLOSE_WINDOW to the root window), as the
// window's close box: the manager sends it on to the program where it offers it.
bool AskManagerToClose(XInput& user, const XInput::Shown& window);

}  // namespace testing_support
