#include "objects/cmd/value_op.h"

#include "objects/flow/compare.h"

namespace {

// The low bits of v as a signed value of type T (two's complement, no
// undefined behaviour).
template <typename T>
T CutTo(int64_t v) {
  return static_cast<T>(static_cast<uint64_t>(v));
}

template <typename T>
int32_t ApplyIn(T& target, int32_t operand, int op, int32_t min, int32_t max) {
  const T t = target;
  const T a = CutTo<T>(operand);
  T r = t;
  switch (op) {
    case VALUE_OP_SET: r = a; break;
    case VALUE_OP_ADD: r = CutTo<T>(static_cast<int64_t>(t) + a); break;
    case VALUE_OP_SUB: r = CutTo<T>(static_cast<int64_t>(t) - a); break;
    case VALUE_OP_MUL: {
      r = CutTo<T>(static_cast<int64_t>(t) * a);
      const bool tPos = t >= 0, aPos = a >= 0;
      if (tPos == aPos && r < 0) r = CutTo<T>(max);
      else if (tPos != aPos && r > 0) r = CutTo<T>(min);
      break;
    }
    // In 64 bits the lowest value divided by -1 is representable; cut back to
    // the width it is the lowest again.
    case VALUE_OP_DIV: if (a != 0) r = CutTo<T>(static_cast<int64_t>(t) / a); break;
    case VALUE_OP_MOD: if (a != 0) r = CutTo<T>(static_cast<int64_t>(t) % a); break;
    case VALUE_OP_PERCENT: r = CutTo<T>(PercentOf(a, t)); break;
    default: break;
  }
  const int32_t before = r;
  int32_t clamped = before;
  if (clamped < min) clamped = min;
  if (clamped > max) clamped = max;
  target = CutTo<T>(clamped);
  return before;
}

}  // namespace

int32_t ApplyValueOp(int32_t& target, int32_t a, int op, int32_t min, int32_t max) {
  return ApplyIn<int32_t>(target, a, op, min, max);
}
int32_t ApplyValueOp16(int16_t& target, int32_t a, int op, int32_t min, int32_t max) {
  return ApplyIn<int16_t>(target, a, op, min, max);
}
int32_t ApplyValueOp8(int8_t& target, int32_t a, int op, int32_t min, int32_t max) {
  return ApplyIn<int8_t>(target, a, op, min, max);
}
