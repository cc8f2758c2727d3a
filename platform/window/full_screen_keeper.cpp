#include "platform/window/full_screen_keeper.h"

#include <cstdlib>

namespace plat {

bool CoversMonitor(const FullScreenView& seen) {
  return seen.viewable && seen.client == seen.monitor && !seen.overlapped;
}

void FullScreenKeeper::Start(const RECT& monitor, bool takesState, uint32_t atMs) {
  const bool undecorated = m_undecorated;
  *this = FullScreenKeeper();
  m_undecorated = undecorated;
  m_phase = Phase::kJudging;
  m_monitor = monitor;
  m_takesState = takesState;
  m_told = true;
  m_steppedAt = m_changedAt = m_readAt = atMs;
}

bool FullScreenKeeper::Due(uint32_t atMs) const {
  switch (m_phase) {
    case Phase::kIdle:
    case Phase::kGaveUp: return false;
    case Phase::kJudging:
      if (!m_last || m_last->viewable) return true;
      [[fallthrough]];
    case Phase::kCovered: return m_told || atMs - m_readAt >= kIdleMs;
  }
  return false;
}

FullScreenStep FullScreenKeeper::Observe(const FullScreenView& seen, uint32_t atMs) {
  if (m_phase == Phase::kIdle || m_phase == Phase::kGaveUp) return {};
  m_readAt = atMs;
  m_told = false;
  if (!m_last || !(*m_last == seen)) {
    m_changedAt = atMs;
    m_last = seen;
  }
  // Not shown (yet, or iconified): judged once it shows.
  if (!seen.viewable) return {};
  if (CoversMonitor(seen)) {
    m_phase = Phase::kCovered;
    return {};
  }
  m_phase = Phase::kJudging;
  // Without a manager that takes the state the program covers the monitor
  // itself at once; else the manager is given time to answer, and the
  // window to hold still after it did.
  const bool first = m_steps == 0 && !m_takesState;
  const bool settled = atMs - m_changedAt >= kSettleMs && atMs - m_steppedAt >= kAnswerMs;
  if (!first && !settled && atMs - m_steppedAt < kGiveUpMs) return {};
  FullScreenStep step;
  if (m_steps < kMaxSteps) step = Next(seen);
  if (!step.Any()) {
    m_phase = Phase::kGaveUp;
    return {};
  }
  ++m_steps;
  m_steppedAt = atMs;
  return step;
}

FullScreenStep FullScreenKeeper::Next(const FullScreenView& seen) {
  FullScreenStep step;
  // The manager's own state first, asked again where it did not take it
  // (or took it along with a maximised one, which keeps its panels shown).
  if (m_takesState && (seen.maximised || !seen.stateFullScreen) && m_stateAsks < kMaxStateAsks) {
    ++m_stateAsks;
    step.dropMaximised = seen.maximised;
    step.askState = true;
    return step;
  }
  // In place, with something over it: raised.
  if (seen.client == seen.monitor) {
    if (m_raises < kMaxRaises) {
      ++m_raises;
      step.raise = true;
    }
    return step;
  }
  // The program's own means: no decoration, the monitor's place and size.
  if (m_covers < kMaxCovers) {
    ++m_covers;
    step.undecorate = seen.framed && !m_undecorated;
    m_undecorated = m_undecorated || step.undecorate;
    step.cover = CoverRequest(seen);
    m_lastCover = step.cover;
  }
  return step;
}

RECT FullScreenKeeper::CoverRequest(const FullScreenView& seen) const {
  RECT r = m_monitor;
  if (!m_lastCover) return r;
  // The last request brought the client area elsewhere than asked (the
  // manager took it as its frame's, or kept a border): asked for so much
  // the other way. An offset as large as the monitor tells of a place the
  // manager keeps, not of a frame.
  const long dx = long(seen.client.left) - m_lastCover->left, dy = long(seen.client.top) - m_lastCover->top;
  if (std::labs(dx) >= long(m_monitor.right) - m_monitor.left ||
      std::labs(dy) >= long(m_monitor.bottom) - m_monitor.top)
    return r;
  r.left = LONG(r.left - dx);
  r.right = LONG(r.right - dx);
  r.top = LONG(r.top - dy);
  r.bottom = LONG(r.bottom - dy);
  return r;
}

}  // namespace plat
