/*
 * Keeps one process-wide flag in a relaxed atomic: threads share it without locks, but it orders
 * no other memory.
 */
#include "platform/video/pixel_work.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_skipped{false};
}  // namespace

void SetPixelWorkSkipped(bool skipped) { g_skipped.store(skipped, std::memory_order_relaxed); }
bool PixelWorkSkipped() { return g_skipped.load(std::memory_order_relaxed); }

}  // namespace plat
