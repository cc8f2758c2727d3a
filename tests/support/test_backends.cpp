/*
 * Selects the null back ends, then puts the clock on real time.
 */
#include "support/test_backends.h"

#include "platform/core/clock.h"
#include "platform/setup/backends.h"

namespace testing_support {

void UseTestBackends() {
  plat::UseNullBackends();
  plat::UseRealClock();
}

}  // namespace testing_support
