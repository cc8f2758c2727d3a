/*
 * Takes percentages in double, so the product of two 32-bit values cannot overflow before it is
 * clamped.
 */
#include "objects/flow/compare.h"

#include <climits>
#include <cmath>

int PercentOf(int32_t a, int32_t b) {
  double r = static_cast<double>(a) * static_cast<double>(b) * 0.01;
  // Negative values are mirrored before rounding: 5 and -50 give -2.5, which becomes -3.
  r = r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}
