#include "platform/window/client_place.h"

#include <algorithm>

#include "platform/window/screen_fit.h"

namespace plat {

namespace {

bool At(const RECT& client, POINT p) { return client.left == p.x && client.top == p.y; }

}  // namespace

POINT PlaceOnArea(POINT want, int width, int height, const FrameEdges& frame, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return want;
  return {KeepSpanOnScreen(want.x, width, frame.left, frame.right, area.left, area.right),
          KeepSpanOnScreen(want.y, height, frame.top, frame.bottom, area.top, area.bottom)};
}

POINT ClientPlacer::Send(POINT target, Phase phase, const POINT* from, uint32_t atMs) {
  m_want = target;
  m_request = {target.x + m_offset.x, target.y + m_offset.y};
  m_phase = phase;
  m_askedAt = atMs;
  m_haveFrom = from != nullptr;
  if (from) m_from = *from;
  return m_request;
}

POINT ClientPlacer::Ask(POINT want, int width, int height, const ShownGeometry* now, uint32_t atMs) {
  // Kept on the area with what is known of the frame; a frame not known yet
  // is kept on it once it is.
  if (!now) return Send(want, Phase::kAsked, nullptr, atMs);
  // Not shown yet: no frame known.
  if (!now->viewable) return Send(PlaceOnArea(want, width, height, {}, now->area), Phase::kAsked, nullptr, atMs);
  const POINT corner{now->client.left, now->client.top};
  return Send(PlaceOnArea(want, width, height, now->frame, now->area), Phase::kAsked, &corner, atMs);
}

std::optional<POINT> ClientPlacer::Observe(const ShownGeometry& seen, uint32_t atMs) {
  const bool restated = !m_last || !(m_last->frame == seen.frame) || m_last->state != seen.state ||
                        m_last->viewable != seen.viewable;
  if (!m_last || !(*m_last == seen)) m_changedAt = atMs;
  m_last = seen;
  // Not shown (yet): the wait for the manager starts when it shows it.
  if (!seen.viewable) {
    m_askedAt = atMs;
    return std::nullopt;
  }
  if (seen.state == ShownState::kFullScreen) {
    m_phase = Phase::kIdle;
    return std::nullopt;
  }
  const POINT corner{seen.client.left, seen.client.top};
  const int width = seen.client.right - seen.client.left, height = seen.client.bottom - seen.client.top;
  const bool still = atMs - m_changedAt >= kSettleMs;
  if (m_phase == Phase::kIdle) {
    // A new frame or state: the whole window kept on the area, once it holds
    // still (a manager's animation shows it at places it only passes through).
    if (restated) m_recheck = true;
    if (!m_recheck || !still) return std::nullopt;
    m_recheck = false;
    const POINT on = PlaceOnArea(corner, width, height, seen.frame, seen.area);
    if (At(seen.client, on)) return std::nullopt;
    return Send(on, Phase::kAsked, &corner, atMs);
  }
  const bool settled = still && atMs - m_askedAt >= kSettleMs;
  if (!settled && atMs - m_askedAt < kGiveUpMs) return std::nullopt;
  const Phase phase = m_phase;
  m_phase = Phase::kIdle;
  // A window the request moved shows how the manager takes requests: later
  // ones are shifted as it shifted this one. One it left where it was (a
  // tiling manager's) tells nothing.
  const bool moved = !m_haveFrom || !At(seen.client, m_from);
  if (moved) {
    const int limitX = std::max(0L, long(seen.area.right) - seen.area.left);
    const int limitY = std::max(0L, long(seen.area.bottom) - seen.area.top);
    m_offset = {std::clamp(m_request.x - corner.x, -limitX, limitX), std::clamp(m_request.y - corner.y, -limitY, limitY)};
  }
  const POINT target = PlaceOnArea(m_want, width, height, seen.frame, seen.area);
  if (At(seen.client, target) || !moved || phase == Phase::kCorrectedAgain) return std::nullopt;
  return Send(target, phase == Phase::kAsked ? Phase::kCorrected : Phase::kCorrectedAgain, &corner, atMs);
}

}  // namespace plat
