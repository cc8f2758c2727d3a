// The C run-time's random generator, as the program was built against it:
// the classic 32-bit Windows generator with its state per thread, first state 1.
// Recorded replays replay only with this generator, so game code calls these,
// never the C library's rand.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr int RAND_MAX_VALUE = 0x7FFF;

// Sets the calling thread's state.
void srand(uint32_t seed);
// state = state * 214013 + 2531011; returns (state >> 16) & 0x7FFF.
int rand();
// The calling thread's state, as srand would set it.
uint32_t RandState();

}  // namespace plat
