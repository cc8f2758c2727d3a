#include "platform/window/client_place.h"

#include <algorithm>

#include "platform/window/screen_fit.h"

namespace plat {

namespace {

bool At(const RECT& client, POINT p) { return client.left == p.x && client.top == p.y; }
POINT Corner(const RECT& r) { return {r.left, r.top}; }

// An offset no larger than the area: other programs' numbers may be anything.
POINT Within(POINT offset, const RECT& area) {
  const int limitX = std::max(0L, long(area.right) - area.left);
  const int limitY = std::max(0L, long(area.bottom) - area.top);
  return {std::clamp(offset.x, -limitX, limitX), std::clamp(offset.y, -limitY, limitY)};
}

}  // namespace

POINT PlaceOnArea(POINT want, int width, int height, const FrameEdges& frame, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return want;
  return {KeepSpanOnScreen(want.x, width, frame.left, frame.right, area.left, area.right),
          KeepSpanOnScreen(want.y, height, frame.top, frame.bottom, area.top, area.bottom)};
}

POINT ClientPlacer::MoveOffset(const FrameEdges& frame) const {
  return m_framesCorner ? POINT{-frame.left, -frame.top} : POINT{0, 0};
}

POINT ClientPlacer::Send(POINT target, POINT offset, Phase phase, const POINT* from, uint32_t atMs) {
  m_want = target;
  m_request = {target.x + offset.x, target.y + offset.y};
  m_phase = phase;
  m_askedAt = atMs;
  m_haveFrom = from != nullptr;
  if (from) m_from = *from;
  return m_request;
}

POINT ClientPlacer::Ask(POINT want, int width, int height, const ShownGeometry* now, uint32_t atMs) {
  m_width = width;
  m_height = height;
  // Kept on the area with what is known of the frame (before the first show
  // only what the manager named); a frame not known yet is kept on it once
  // it is. Nothing learnt from an earlier ask's corrections (a manager's
  // clamp, the player's drag) shifts the new place: only how the manager
  // takes moves.
  if (!now) return Send(want, {0, 0}, Phase::kAsked, nullptr, atMs);
  const POINT target = PlaceOnArea(want, width, height, now->frame, now->area);
  if (!now->viewable) return Send(target, {0, 0}, Phase::kAsked, nullptr, atMs);
  const POINT corner = Corner(now->client);
  return Send(target, MoveOffset(now->frame), Phase::kAsked, &corner, atMs);
}

std::optional<POINT> ClientPlacer::CorrectionOffset(const ShownGeometry& seen, POINT target) {
  const POINT corner = Corner(seen.client);
  const POINT shift{m_request.x - corner.x, m_request.y - corner.y};
  // The window came at the request as its frame's corner.
  const bool framed = (seen.frame.left || seen.frame.top) && shift.x == -seen.frame.left && shift.y == -seen.frame.top;
  if (framed) m_framesCorner = true;
  if (!m_haveFrom) {
    // The first show, placed by the hints: the place it came at tells how
    // moves are taken only when the manager took the place as its frame's
    // corner, or shifted it with a size of its own (centred on the size
    // asked). Else moves are taken as asked (a manager may place a new
    // window a few pixels off and still take moves as the client area's).
    const bool ownSize = seen.client.right - seen.client.left != m_width || seen.client.bottom - seen.client.top != m_height;
    if (framed || ownSize) return Within(shift, seen.area);
    return MoveOffset(seen.frame);
  }
  // A move shows how the manager takes moves. One that left the window
  // where it was (a tiling manager's own place) tells nothing.
  if (!framed && shift.x == 0 && shift.y == 0) m_framesCorner = false;
  if (At(seen.client, m_from) && !framed && !At(seen.client, target)) return std::nullopt;
  return Within(shift, seen.area);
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
  const POINT corner = Corner(seen.client);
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
    return Send(on, MoveOffset(seen.frame), Phase::kAsked, &corner, atMs);
  }
  const bool settled = still && atMs - m_askedAt >= kSettleMs;
  if (!settled && atMs - m_askedAt < kGiveUpMs) return std::nullopt;
  const Phase phase = m_phase;
  m_phase = Phase::kIdle;
  const POINT target = PlaceOnArea(m_want, width, height, seen.frame, seen.area);
  const std::optional<POINT> offset = CorrectionOffset(seen, target);
  if (At(seen.client, target) || !offset || phase == Phase::kCorrectedAgain) return std::nullopt;
  return Send(target, *offset, phase == Phase::kAsked ? Phase::kCorrected : Phase::kCorrectedAgain, &corner, atMs);
}

}  // namespace plat
