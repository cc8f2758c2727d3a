// Arithmetic on counts that a file may hold at any value an int takes (the
// lives, scores, totals and times of a player's progress or a replay): the
// result is held at the ends of the int range instead of running past them.
// A value is never changed by being read; only a sum that would leave the
// range stops at its end.
#pragma once

#include <cstdint>

// v held within the range of an int32_t.
constexpr int32_t ClampToInt32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? static_cast<int32_t>(INT32_MAX) : static_cast<int32_t>(v));
}

// a + b held within the range of an int32_t, for any b.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
  // Past twice the range b alone decides the end; inside it the sum fits.
  constexpr int64_t kSpan = int64_t{1} << 33;
  return ClampToInt32(int64_t{a} + (b < -kSpan ? -kSpan : (b > kSpan ? kSpan : b)));
}

// a - b held within the range of an int32_t.
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} - b); }
