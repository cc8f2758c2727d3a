// The one door of the game objects to sin, cos, atan2 and sqrt: every object,
// shot and flow computes through these, so that the implementation (and with
// it the last bit of every replayed position) changes in one place.
#pragma once

#include <cmath>

namespace objmath {

inline double Sqrt(double v) { return std::sqrt(v); }
inline double Sin(double radians) { return std::sin(radians); }
inline double Cos(double radians) { return std::cos(radians); }
inline double Atan2(double y, double x) { return std::atan2(y, x); }
// True for an ordinary number (neither NaN nor an infinity).
inline bool IsFinite(double v) { return std::isfinite(v); }

}  // namespace objmath

namespace objmath {

// trunc(v) as an int, saturating at the int range; NaN gives 0. Positions are
// kept far inside the range; this only keeps a damaged value from trapping.
inline int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace objmath
