// A popup menu of the dialog layer: a small modal list of item texts, drawn in
// the game window like every dialog (answered by scripts in tests). The items
// are buttons (control ids kPopupFirstItemId + 0..n-1) stacked top to bottom; Up and Down move the
// focus among them, Return or a click chooses one; Escape, the close request
// or a click outside the menu choose nothing. The menu takes every key while
// it is open; a key still held when it closes is kept from the game until it
// is let go (keyboard.h).
#pragma once

#include "platform/dialog/dialog.h"

namespace plat {

// The control id of the menu's first item (the next items follow).
inline constexpr int kPopupFirstItemId = 100;

// at: the menu's top-left corner on the screen; null places it in the middle
// of the owner (or of the work area). The menu is kept inside the work area.
// focused: the item (1..count) the keys start from, shown as the menu's
// choice when it opens (the current one of the items); the first for any
// other value. Returns the chosen item's id (1..count), 0 for none.
int ShowPopupMenu(HWND owner, const char* const* items, int count, const POINT* at, int focused = 1);

// The menu at the cursor when the cursor is over the owner's client area,
// else in the middle of the owner.
int ShowPopupMenuAtCursor(HWND owner, const char* const* items, int count, int focused = 1);

}  // namespace plat
