// What shows over a window, as the X server stacks the screen's top-level
// windows (the root window's children, bottom to top): a panel, a bar, a
// pager or another program's window over the game, read from the server
// whatever the program says of its own stacking.
#pragma once

#include <vector>

#include "support/x_input.h"

struct _XDisplay;

namespace testing_support {

// The root window's child that holds the window (its manager's frame; the
// window itself when it is one); 0 when it went. Call inside a
// TrappedXErrors.
unsigned long TopLevelOf(_XDisplay* display, unsigned long window);

// The viewable top-level windows that draw (no input-only ones) stacked
// above the one that holds the client window (its manager's frame, or the
// client itself) and meeting the area, each with its place on the screen
// (its border included) and its id; untitled. Empty also when the client
// is no longer there.
std::vector<XInput::Shown> WindowsOver(_XDisplay* display, unsigned long client, const XInput::Shown& area);

}  // namespace testing_support
