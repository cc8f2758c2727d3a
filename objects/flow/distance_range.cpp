/*
 * Tests whether another object lies within a condition's distance of this one. CheckDistanceCond
 * turns the condition into a pixel distance and, by its shape, either asks AxisInRange about one
 * axis or measures between the body centres. AxisInRange gets its band from RangeAroundCentre,
 * which the outline drawing uses too, so a change there moves both. The sums are done in 64 bits
 * and clamped, because extreme distances would overflow an int.
 */
#include "objects/flow/distance_range.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/scene/scene_mgr.h"
#include "database/cond.h"
#include "database/flow_services.h"
#include "objects/chara/stage_obj.h"
#include "objects/world/obj_math.h"
#include "project/global_records.h"

void RangeAroundCentre(int* low, int* high, int position, int size, int extendLow, int extendHigh, int fromEdges) {
  const int64_t half = size >> 1;
  const int64_t centre = static_cast<int64_t>(position) + half;
  int64_t lo = centre, hi = centre;
  // A side without an extension stays at the centre. Position 100, size 33 and extensions 20 and 0
  // give half 16 and centre 116, so the range is 80..116.
  if (extendLow != 0) lo = centre - half - extendLow;
  if (extendHigh != 0) hi = centre + half + extendHigh;
  if (fromEdges && extendLow == 0 && extendHigh == 0) {
    lo = position;
    hi = static_cast<int64_t>(position) + 2 * half;
  }
  *low = static_cast<int>(std::clamp<int64_t>(lo, INT_MIN, INT_MAX));
  *high = static_cast<int>(std::clamp<int64_t>(hi, INT_MIN, INT_MAX));
}

bool AxisInRange(int position, int size, int otherNear, int otherFar, int otherOffset, int extendLow, int extendHigh,
                 int fromEdges, int vertical, const cStageObj& other) {
  int low, high;
  RangeAroundCentre(&low, &high, position, size, extendLow, extendHigh, fromEdges);
  const int64_t start = static_cast<int64_t>(otherNear) + otherOffset;
  int64_t end = static_cast<int64_t>(otherFar) - otherOffset;
  // A body that reaches down to the bottom of its graphic has no margin there, so its lower edge
  // is not pulled in. With graphic height 64 and offset 16, a body of 48 gives 65 and keeps the
  // full edge; a body of 32 gives 49 and does not.
  if (vertical && !g_SystemData.Compat733) {
    const int64_t body = objmath::TruncToInt(other.m_rcPos.m_dBottom - other.m_rcPos.m_dTop);
    if (body + otherOffset + 1 >= other.m_nGfxH) end = otherFar;
  }
  // Both ends are inclusive, so merely touching the band counts.
  return low <= end && start <= high;
}

namespace {

// Replays recorded before distance tests refreshed the other object's screen
// rectangle keep that order.
bool RefreshesOther() {
  if (g_SystemData.Compat782) return false;
  return !(g_SceneMgr.m_nGameMode == GAME_MODE_REPLAY && ReplayDataVersion() <= 781);
}

}  // namespace

bool cStageObj::CheckDistanceCond(const cCond& cond, cStageObj* other) {
  if (!other) return false;
  const int64_t d64 = static_cast<int64_t>(cond.m_nValue) * 16 + cond.m_sRightNumber;
  const int d = static_cast<int>(std::clamp<int64_t>(d64, INT_MIN / 2, INT_MAX / 2));
  // The bands read both screen rectangles, so they are renewed first. Without the second refresh
  // the other's is as its last update left it.
  UpdateScreenRect();
  if (RefreshesOther()) other->UpdateScreenRect();
  const cRectI& s = m_rcScreen;
  const cRectI& o = other->m_rcScreen;
  const bool right = m_nFacing != 0;
  bool in;
  auto horizontal = [&](int lo, int hi, int edges) {
    return AxisInRange(s.m_nLeft, m_nGfxW, o.m_nLeft, o.m_nRight, other->m_nGfxOffX, lo, hi, edges, 0,
                       *other);
  };
  auto verticalBand = [&](int lo, int hi, int edges) {
    return AxisInRange(s.m_nTop, m_nGfxH, o.m_nTop, o.m_nBottom, other->m_nGfxOffY, lo, hi, edges, 1,
                       *other);
  };
  switch (cond.m_cShape) {
    case 0: in = horizontal(d, d, 1); break;
    case 1: in = right ? horizontal(0, d, 0) : horizontal(d, 0, 0); break;
    case 2: in = right ? horizontal(d, 0, 0) : horizontal(0, d, 0); break;
    case 3: in = verticalBand(d, d, 1); break;
    case 4: in = right ? verticalBand(0, d, 0) : verticalBand(d, 0, 0); break;
    case 5: in = right ? verticalBand(d, 0, 0) : verticalBand(0, d, 0); break;
    case 6: {
      // The circle uses the unrounded positions and body sizes, not the screen rectangles.
      const cRectD& b = other->m_rcPos;
      const double dx = (m_rcPos.m_dLeft + m_nW / 2.0) - (b.m_dLeft + other->m_nW / 2.0);
      const double dy = (m_rcPos.m_dTop + m_nH / 2.0) - (b.m_dTop + other->m_nH / 2.0);
      in = objmath::Sqrt(dx * dx + dy * dy) <= d;
      break;
    }
    default: return false;
  }
  // Operator 0 asks for inside and 1 for outside; any other fails either way.
  return in ? cond.m_cOperator == 0 : cond.m_cOperator == 1;
}
