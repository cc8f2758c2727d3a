/*
 * Advances a per-thread 32-bit state with unsigned arithmetic that wraps, and returns bits 16 to
 * 30.
 */
#include "platform/core/random.h"

namespace plat {
namespace {
thread_local uint32_t t_state = 1;
}

void srand(uint32_t seed) { t_state = seed; }

int rand() {
  // From state 1 this gives 2745024, and 2745024 >> 16 is 41.
  t_state = t_state * 214013u + 2531011u;
  return static_cast<int>((t_state >> 16) & 0x7FFF);
}

uint32_t RandState() { return t_state; }

}  // namespace plat
