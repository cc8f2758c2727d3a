#include "platform/window/monitors.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

int64_t Overlap(const RECT& a, const RECT& b) {
  const int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
  const int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far apart two rectangles are (0 when they touch or overlap), squared.
int64_t Distance2(const RECT& a, const RECT& b) {
  const int64_t dx = std::max<int64_t>({0, int64_t(a.left) - b.right + 1, int64_t(b.left) - a.right + 1});
  const int64_t dy = std::max<int64_t>({0, int64_t(a.top) - b.bottom + 1, int64_t(b.top) - a.bottom + 1});
  return dx * dx + dy * dy;
}

}  // namespace

int MonitorOverlapping(const std::vector<RECT>& monitors, const RECT& rect) {
  const int at = MonitorNearest(monitors, rect);
  return at >= 0 && Overlap(monitors[size_t(at)], rect) > 0 ? at : -1;
}

int MonitorNearest(const std::vector<RECT>& monitors, const RECT& rect) {
  int best = -1;
  int64_t bestOverlap = 0, bestDistance = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t overlap = Overlap(monitors[i], rect), distance = Distance2(monitors[i], rect);
    const bool better =
        best < 0 || overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance);
    if (!better) continue;
    best = int(i);
    bestOverlap = overlap;
    bestDistance = distance;
  }
  return best;
}

}  // namespace plat
