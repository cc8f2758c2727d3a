// Where a window goes so that a person sees all of it: its client area and the
// decorations the window manager puts around it kept on the screen's usable
// area, one axis at a time.
#pragma once

namespace plat {

// The client area's start on one axis (x or y) for a client of size pixels
// asked at start, with before pixels of decoration ahead of it (the left
// border, or the title bar) and after pixels behind it, on the usable span
// [lo, hi). The whole window stays on the span, moved only as far as needed;
// a window larger than the span keeps its client area on it, with as much of
// the decoration ahead as there is room for; a client area larger than the
// span starts with its decoration ahead at lo.
int KeepSpanOnScreen(int start, int size, int before, int after, int lo, int hi);

}  // namespace plat
