/*
 * Picks the monitor a rectangle or point belongs to by comparing it with each monitor in turn, and
 * answers with that monitor's bounds or work area. Rectangles and points both become a 64-bit box,
 * so one search serves both. Nothing is kept between calls; the answers depend on the lists passed
 * in or held by the desktop.
 */
#include "platform/window/monitors.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// A rectangle in 64 bits: a point's right edge is past INT32_MAX's pixel.
struct Box {
  int64_t left, top, right, bottom;
};
Box BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
Box BoxOf(POINT p) { return {p.x, p.y, int64_t(p.x) + 1, int64_t(p.y) + 1}; }

// Spans and their squares reach past 64 bits (two spans of 2^32 pixels):
// areas and distances are compared in 128.
using Wide = __int128;

Wide Overlap(const Box& a, const Box& b) {
  // Both spans must be positive: two negative ones, from boxes apart on both axes, would multiply
  // to a positive area.
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? Wide(w) * h : 0;
}

// How far apart two rectangles are (0 when they touch or overlap), squared.
Wide Distance2(const Box& a, const Box& b) {
  // Counted from pixel to pixel: a left edge at 1920 is 1 away from a right edge at 1920, whose
  // last pixel is 1919.
  const int64_t dx = std::max<int64_t>({0, a.left - b.right + 1, b.left - a.right + 1});
  const int64_t dy = std::max<int64_t>({0, a.top - b.bottom + 1, b.top - a.bottom + 1});
  return Wide(dx) * dx + Wide(dy) * dy;
}

int Nearest(const std::vector<RECT>& monitors, const Box& box) {
  int best = -1;
  Wide bestOverlap = 0, bestDistance = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Box m = BoxOf(monitors[i]);
    const Wide overlap = Overlap(m, box), distance = Distance2(m, box);
    // Distance counts only while nothing overlaps. Strict comparisons leave ties to the earlier
    // monitor. With monitors 0..1920 and 1920..3840, a window at 1820..2120 overlaps 100 and 200
    // columns, so index 1 wins.
    const bool better =
        best < 0 || overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance);
    if (!better) continue;
    best = int(i);
    bestOverlap = overlap;
    bestDistance = distance;
  }
  return best;
}

int Overlapping(const std::vector<RECT>& monitors, const Box& box) {
  const int at = Nearest(monitors, box);
  // The search also returns a monitor that is merely near, so the overlap is checked again.
  return at >= 0 && Overlap(BoxOf(monitors[size_t(at)]), box) > 0 ? at : -1;
}

}  // namespace

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Meet(const RECT& a, const RECT& b) {
  // Rectangles apart give inverted edges here, which Empty recognises.
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

int MonitorOverlapping(const std::vector<RECT>& monitors, const RECT& rect) {
  return Overlapping(monitors, BoxOf(rect));
}
int MonitorNearest(const std::vector<RECT>& monitors, const RECT& rect) { return Nearest(monitors, BoxOf(rect)); }
int MonitorOverlapping(const std::vector<RECT>& monitors, POINT point) {
  return Overlapping(monitors, BoxOf(point));
}
int MonitorNearest(const std::vector<RECT>& monitors, POINT point) { return Nearest(monitors, BoxOf(point)); }

RECT Desktop::MonitorAround(const RECT& rect) const {
  const int at = Around(rect);
  return at < 0 ? RECT{} : monitors[size_t(at)];
}

RECT Desktop::WorkAreaAround(const RECT& rect) const { return WorkArea(Around(rect)); }

RECT Desktop::WorkArea(int monitor) const {
  if (monitor < 0 || size_t(monitor) >= monitors.size()) return {};
  // A missing or empty work area gives way to the monitor's full bounds.
  return size_t(monitor) < work.size() && !Empty(work[size_t(monitor)]) ? work[size_t(monitor)]
                                                                          : monitors[size_t(monitor)];
}

}  // namespace plat
