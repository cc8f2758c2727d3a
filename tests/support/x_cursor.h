// The mouse cursor as the X server shows it now (XFixes), for whole-program
// tests of a program that hides it over its window: a hidden cursor is one
// without a visible pixel, wherever the pointer is.
#pragma once

struct _XDisplay;

namespace testing_support {

enum class CursorSeen { kShown, kHidden, kUnknown };

// The cursor's image now: kUnknown when the server has no XFixes.
CursorSeen CursorNow(_XDisplay* display);

}  // namespace testing_support
