// The value operation of bindings, status operations and expressions: an
// operator applied to a stored value of 32, 16 or 8 bits, then a clamp.
#pragma once

#include <cstdint>

enum eValueOp : int {
  VALUE_OP_SET = 0,      // "＝"
  VALUE_OP_ADD = 1,      // "＋"
  VALUE_OP_SUB = 2,      // "－"
  VALUE_OP_MUL = 3,      // "×"
  VALUE_OP_DIV = 4,      // "÷"
  VALUE_OP_MOD = 5,      // "÷ X の余り"
  VALUE_OP_PERCENT = 6,  // "X ％"
};

// target = target (op) a, worked in the target's width: sums, differences,
// products and quotients wrap in that width (the lowest value divided by -1
// stays the lowest, its remainder is 0); division and remainder by 0 leave the
// target; a product whose sign contradicts its factors' signs (0 counts as
// positive) saturates at max, or at min when the factors' signs differ;
// percent is PercentOf(a, target) cut to the width; any other operator leaves
// the target. The result is then clamped into [min, max] and stored. Returns
// the value before the clamp. The narrower twins take the operand cut to
// their width, as the stored field is.
int32_t ApplyValueOp(int32_t& target, int32_t a, int op, int32_t min, int32_t max);
int32_t ApplyValueOp16(int16_t& target, int32_t a, int op, int32_t min, int32_t max);
int32_t ApplyValueOp8(int8_t& target, int32_t a, int op, int32_t min, int32_t max);
