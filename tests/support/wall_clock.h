// Waits of the tests bounded by wall time: a condition checked again and
// again until it holds or the seconds have passed. A count of tries would
// stand for a time it does not keep (on a loaded machine each try takes
// longer, and the limit stretches past the test's own).
#pragma once

#include <functional>

namespace testing_support {

// Seconds on the monotonic clock, from an arbitrary start.
double WallSeconds();

// Checks the condition every pollMs until it holds (true) or the seconds
// have passed; it is checked once more at the end.
bool WaitUntil(double seconds, const std::function<bool()>& done, int pollMs = 20);

}  // namespace testing_support
