// The eight comparison operators of conditions and searches.
#pragma once

#include <cstdint>

enum eCompareOp : int {
  CMP_EQUAL = 0,
  CMP_NOT_EQUAL = 1,
  CMP_AT_LEAST = 2,
  CMP_AT_MOST = 3,
  CMP_GREATER = 4,
  CMP_LESS = 5,
  CMP_MULTIPLE = 6,      // a = 0, or |v| divisible by a
  CMP_NOT_MULTIPLE = 7,  // a != 0 and |v| not divisible by a
};

// v compared with a by the operator; any other code never holds. Computed in
// 64 bits, so the int minimum has an absolute value and divides by -1.
inline bool CompareValue(int32_t v, int32_t a, int op) {
  const int64_t absV = v < 0 ? -static_cast<int64_t>(v) : v;
  switch (op) {
    case CMP_EQUAL: return v == a;
    case CMP_NOT_EQUAL: return v != a;
    case CMP_AT_LEAST: return v >= a;
    case CMP_AT_MOST: return v <= a;
    case CMP_GREATER: return v > a;
    case CMP_LESS: return v < a;
    case CMP_MULTIPLE: return a == 0 || absV % a == 0;
    case CMP_NOT_MULTIPLE: return a != 0 && absV % a != 0;
    default: return false;
  }
}

// a x b / 100, rounded half away from zero and held inside the int range.
int PercentOf(int32_t a, int32_t b);
