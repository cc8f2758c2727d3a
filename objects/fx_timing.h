// The timing both effect families share: a value moved from a start to an end
// over a running time in tenths of a second at 60 frames per second.
#pragma once

#include <cmath>

// Per-frame step from `start` to `end` over `time` tenths of a second. A time
// of 0 or below covers the whole distance and a little more, so the first step
// passes the end.
inline double FxStepPerFrame(int start, int end, int time) {
  const double distance = std::fabs(static_cast<double>(end) - start);
  if (time <= 0) return distance + 1.0;
  return distance / (time * 6.0);
}
inline constexpr double kFxTimeStep = 1.0 / 6.0;  // a frame in tenths of a second
