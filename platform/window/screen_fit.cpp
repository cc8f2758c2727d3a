#include "platform/window/screen_fit.h"

#include <algorithm>

namespace plat {

int KeepSpanOnScreen(int start, int size, int before, int after, int lo, int hi) {
  const int room = (hi - lo) - size;  // the span left beside the client area
  if (room >= before + after) return std::clamp(start - before, lo, hi - (before + size + after)) + before;
  if (room >= 0) return lo + std::min(before, room);
  return lo + before;
}

}  // namespace plat
