#include "platform/core/safe_point.h"

namespace plat {

// Threads cannot be suspended or ended from outside yet: nothing to do here.
void SafePoint() {}

}  // namespace plat
