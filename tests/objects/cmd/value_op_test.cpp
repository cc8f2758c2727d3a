// The value operation in 32, 16 and 8 bits: every operator, wrapping sums,
// products that wrap in their width, division by 0, the lowest value divided
// by -1, percent halves, the clamp and the value returned before it.
#include <climits>

#include <gtest/gtest.h>

#include "objects/cmd/value_op.h"

TEST(ValueOp, TableInThreeWidths) {
  struct Case {
    int width;
    int32_t target, a;
    int op;
    int32_t min, max;
    int32_t before, after;
  } cases[] = {
      // 32 bits.
      {4, 5, 3, VALUE_OP_SET, -999999, 999999, 3, 3},
      {4, 5, 3, VALUE_OP_ADD, -999999, 999999, 8, 8},
      {4, 5, 3, VALUE_OP_SUB, -999999, 999999, 2, 2},
      {4, 999990, 20, VALUE_OP_ADD, -999999, 999999, 1000010, 999999},
      {4, INT_MAX, 1, VALUE_OP_ADD, -999999, 999999, INT_MIN, -999999},  // wraps, then the clamp
      {4, INT_MIN, 1, VALUE_OP_SUB, INT_MIN, INT_MAX, INT_MAX, INT_MAX},
      {4, -3, 4, VALUE_OP_MUL, -999999, 999999, -12, -12},
      {4, 0, -5, VALUE_OP_MUL, -999999, 999999, 0, 0},
      {4, 2000000000, 2, VALUE_OP_MUL, -5, 7, 7, 7},                      // same signs, negative product: max
      {4, -2000000000, -2, VALUE_OP_MUL, -5, 7, 7, 7},
      {4, -2000000000, 2, VALUE_OP_MUL, -5, 7, -5, -5},                   // signs differ, positive product: min
      {4, 65536, 65537, VALUE_OP_MUL, INT_MIN, INT_MAX, 65536, 65536},     // wraps to a positive value: kept
      {4, 999999, 999999, VALUE_OP_MUL, -999999, 999999, 999999, 999999},  // cut to 32 bits: negative, so max
      {4, 7, 2, VALUE_OP_DIV, -999999, 999999, 3, 3},
      {4, -7, 2, VALUE_OP_DIV, -999999, 999999, -3, -3},
      {4, 7, 0, VALUE_OP_DIV, -999999, 999999, 7, 7},
      {4, 1234567, 0, VALUE_OP_DIV, -999999, 999999, 1234567, 999999},   // kept, then clamped
      {4, INT_MIN, -1, VALUE_OP_DIV, INT_MIN, INT_MAX, INT_MIN, INT_MIN},
      {4, -7, 2, VALUE_OP_MOD, -999999, 999999, -1, -1},
      {4, 7, -2, VALUE_OP_MOD, -999999, 999999, 1, 1},
      {4, 7, 0, VALUE_OP_MOD, -999999, 999999, 7, 7},
      {4, INT_MIN, -1, VALUE_OP_MOD, INT_MIN, INT_MAX, 0, 0},
      {4, 7, 150, VALUE_OP_PERCENT, -999999, 999999, 11, 11},            // 10.5 away from zero
      {4, 7, -150, VALUE_OP_PERCENT, -999999, 999999, -11, -11},
      {4, 3, 50, VALUE_OP_PERCENT, -999999, 999999, 2, 2},
      {4, 3, -50, VALUE_OP_PERCENT, -999999, 999999, -2, -2},
      {4, 5, 3, 7, -999999, 999999, 5, 5},                                // unknown operator
      {4, 5, 3, -1, 0, 4, 5, 4},
      // 16 bits.
      {2, 200, 200, VALUE_OP_MUL, 0, 200, 200, 200},                     // 40000 wraps negative: max
      {2, -200, 200, VALUE_OP_MUL, -300, 300, -300, -300},               // -40000 wraps positive: min
      {2, 100, 3, VALUE_OP_MUL, -32768, 32767, 300, 300},
      {2, 32767, 1, VALUE_OP_ADD, -32768, 32767, -32768, -32768},
      {2, -32768, -1, VALUE_OP_DIV, -32768, 32767, -32768, -32768},
      {2, -32768, -1, VALUE_OP_MOD, -32768, 32767, 0, 0},
      {2, 10, 0, VALUE_OP_DIV, 0, 119, 10, 10},
      {2, 70, 70000, VALUE_OP_SET, 0, 119, 4464, 119},                    // the operand cut to 16 bits
      {2, 3, 50, VALUE_OP_PERCENT, 0, 200, 2, 2},
      {2, 30000, 300, VALUE_OP_PERCENT, -32768, 32767, 24464, 24464},     // 90000 cut to 16 bits
      // 8 bits.
      {1, 20, 20, VALUE_OP_MUL, -20, 20, 20, 20},                         // 400 wraps negative: max
      {1, -20, 20, VALUE_OP_MUL, -20, 20, -20, -20},
      {1, 10, 10, VALUE_OP_MUL, -20, 20, 100, 20},
      {1, 127, 1, VALUE_OP_ADD, -128, 127, -128, -128},
      {1, -128, -1, VALUE_OP_DIV, -128, 127, -128, -128},
      {1, 5, 0, VALUE_OP_MOD, 0, 20, 5, 5},
      {1, 3, -50, VALUE_OP_PERCENT, -20, 20, -2, -2},
      {1, 3, 200, VALUE_OP_SET, 0, 99, -56, 0},                            // the operand cut to 8 bits
  };
  for (const Case& k : cases) {
    int32_t before = 0, after = 0;
    if (k.width == 4) {
      int32_t t = k.target;
      before = ApplyValueOp(t, k.a, k.op, k.min, k.max);
      after = t;
    } else if (k.width == 2) {
      int16_t t = static_cast<int16_t>(k.target);
      before = ApplyValueOp16(t, k.a, k.op, k.min, k.max);
      after = t;
    } else {
      int8_t t = static_cast<int8_t>(k.target);
      before = ApplyValueOp8(t, k.a, k.op, k.min, k.max);
      after = t;
    }
    EXPECT_EQ(before, k.before) << k.width << ": " << k.target << " op" << k.op << " " << k.a;
    EXPECT_EQ(after, k.after) << k.width << ": " << k.target << " op" << k.op << " " << k.a;
  }
}
