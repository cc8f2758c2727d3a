/*
 * Bounds waits by the monotonic clock, which setting the system time does not move.
 */
#include "support/wall_clock.h"

#include <ctime>

#include <unistd.h>

namespace testing_support {

double WallSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool WaitUntil(double seconds, const std::function<bool()>& done, int pollMs) {
  const double end = WallSeconds() + seconds;
  while (WallSeconds() < end) {
    if (done()) return true;
    ::usleep(useconds_t(pollMs) * 1000);
  }
  // Catches a condition that came true during the last sleep, or when seconds is 0.
  return done();
}

}  // namespace testing_support
