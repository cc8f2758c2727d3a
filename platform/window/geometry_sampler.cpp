#include "platform/window/geometry_sampler.h"

namespace plat {

bool GeometrySampler::Due(uint32_t now, bool settling) const {
  return !m_last || m_told || settling || HeldFor(now) < kFollowMs || now - m_readAt >= kIdleMs;
}

uint32_t GeometrySampler::HeldFor(uint32_t now) const {
  // The clock counts up and wraps: a difference past half its span is a time before.
  const uint32_t held = now - m_stillSince;
  return held > 0x80000000u ? 0 : held;
}

bool GeometrySampler::Take(const ShownGeometry& read, uint32_t now) {
  const bool same = m_last && *m_last == read;
  if (!same) m_stillSince = now;
  if (same && read.viewable) m_still = read.client;
  m_last = read;
  m_readAt = now;
  m_told = false;
  return same;
}

}  // namespace plat
