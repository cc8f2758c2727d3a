#include "platform/window/screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace plat {

int KeepSpanOnScreen(int start, int size, int before, int after, int lo, int hi) {
  // In 64 bits: the decorations' sizes come from other programs, and no sum
  // of theirs may wrap.
  const int64_t s = start, n = std::max(size, 0), b = std::max(before, 0), a = std::max(after, 0), l = lo, h = std::max(hi, lo);
  const int64_t room = (h - l) - n;  // the span left beside the client area
  int64_t at = 0;
  if (room >= b + a)
    at = std::clamp(s - b, l, h - (b + n + a)) + b;
  else if (room >= 0)
    at = l + std::min(b, room);
  else
    at = l + b;
  return int(std::clamp<int64_t>(at, INT32_MIN, INT32_MAX));
}

}  // namespace plat
