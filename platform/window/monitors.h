// The monitors a desktop joins into one (side by side, stacked, in an L),
// each a rectangle in the desktop's coordinates, the primary first, each
// with its work area (the part windows may take: the monitor less the panels
// along its edges). A place is on the desktop when a monitor holds it: the
// rectangle around them all may have gaps where no monitor shows anything.
// Pure: the desktop as the window layer read it last is desktop_areas.h's.
// Places may be anything (a stored file's, another program's numbers): every
// sum and product is taken where it cannot overflow.
#pragma once

#include <vector>

#include "platform/window/window.h"

namespace plat {

// No pixel inside (a right or bottom edge at or before its left or top).
bool Empty(const RECT& r);
// Where two rectangles meet (empty when they do not).
RECT Meet(const RECT& a, const RECT& b);

// The index of the monitor the rectangle overlaps most (a point: a 1x1
// rectangle); -1 when it overlaps none.
int MonitorOverlapping(const std::vector<RECT>& monitors, const RECT& rect);
// The same, and for a rectangle that overlaps none the monitor nearest to
// it. -1 for no monitors.
int MonitorNearest(const std::vector<RECT>& monitors, const RECT& rect);
// The same for a point.
int MonitorOverlapping(const std::vector<RECT>& monitors, POINT point);
int MonitorNearest(const std::vector<RECT>& monitors, POINT point);

// The desktop as read: which monitor, which work area.
struct Desktop {
  std::vector<RECT> monitors;  // the primary first
  std::vector<RECT> work;      // one for each monitor: its work area (its bounds where none is known)

  // The monitor a rectangle is on: the one it overlaps most, else the
  // nearest; -1 with no monitors.
  int Around(const RECT& rect) const { return MonitorNearest(monitors, rect); }
  // That monitor's bounds and work area (empty with no monitors).
  RECT MonitorAround(const RECT& rect) const;
  RECT WorkAreaAround(const RECT& rect) const;
  // The work area of a monitor by its index (empty for none).
  RECT WorkArea(int monitor) const;
  bool operator==(const Desktop&) const = default;
};

}  // namespace plat
