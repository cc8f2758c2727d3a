// The monitors a desktop joins into one (side by side, stacked, in an L),
// each a rectangle in the desktop's coordinates, the primary first. A place
// is on the desktop when a monitor holds it: the rectangle around them all
// may have gaps where no monitor shows anything. Picking is pure; the
// desktop's own list comes from the X server's Xinerama screens where the
// main window is an X11 window (a nested server joins its screens so, and
// tells SDL of its first alone), else from SDL's displays, else from the
// virtual desktop of a run without a display.
#pragma once

#include <vector>

#include "platform/window/window.h"

namespace plat {

// The index of the monitor the rectangle overlaps most (a point: a 1x1
// rectangle); -1 when it overlaps none.
int MonitorOverlapping(const std::vector<RECT>& monitors, const RECT& rect);
// The same, and for a rectangle that overlaps none the monitor nearest to
// it. -1 for no monitors.
int MonitorNearest(const std::vector<RECT>& monitors, const RECT& rect);

// The desktop's monitors now; never empty once a display is open or the
// virtual desktop is set. Read again on the window thread when SDL's idea
// of the displays changed (no request to the X server otherwise); other
// threads take the list read last.
std::vector<RECT> DesktopMonitors();

}  // namespace plat
