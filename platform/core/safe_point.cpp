/*
 * Reads the thread's attention flag before taking the lock, so a call with nothing pending stays
 * cheap.
 */
#include "platform/core/safe_point.h"

#include "platform/core/core_internal.h"

namespace plat {

void SafePoint() {
  ThreadObject* self = core::CurrentIfKnown();
  if (!self || !self->attention.load(std::memory_order_acquire)) return;
  core::Lock lock(core::S().mutex);
  core::Checkpoint(lock, self);
}

}  // namespace plat
