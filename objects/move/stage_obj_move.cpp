// Speed steps, stage-edge clamps, block probes and the visibility and area
// tests of every stage object.
#include "database/block_def.h"
#include "objects/chara/stage_obj.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_world.h"
#include "objects/world/step_consts.h"
#include "project/stage_sub_records.h"

using objmath::TruncToInt;

// Must run after each change of the left edge or width, since the hit box and block columns follow
// from them. The right edge is inclusive: left 64 and width 32 give right 95, so both edges fall
// in block column 2.
void cStageObj::RefreshRectX() {
  m_rcPos.m_dRight = m_rcPos.m_dLeft + m_nW - 1;
  UpdateHitBoxX();
  m_nBlockL = TruncToInt(m_rcPos.m_dLeft) >> 5;
  m_nBlockR = TruncToInt(m_rcPos.m_dRight) >> 5;
}

void cStageObj::RefreshRectY() {
  m_rcPos.m_dBottom = m_rcPos.m_dTop + m_nH - 1;
  UpdateHitBoxY();
  m_nBlockT = TruncToInt(m_rcPos.m_dTop) >> 5;
  m_nBlockB = TruncToInt(m_rcPos.m_dBottom) >> 5;
}

void cStageObj::ApplyGravity() {
  if (!m_bFlying) m_dSpeedY += steps::Gravity();
}

namespace {

double LimitSpeed(double v) {
  const double vs = steps::MaxSpeed();
  if (v > vs) return vs;
  if (v < -vs) return -vs;
  return v;
}

}  // namespace

int cStageObj::MoveXBySpeed(int mode) {
  // The limited speed is stored back, so any excess is lost for later sub-steps too. ClampX then
  // refreshes the rectangle even when no edge was met.
  m_dSpeedX = LimitSpeed(m_dSpeedX);
  m_rcPos.m_dLeft += m_dSpeedX;
  return ClampX(mode);
}

int cStageObj::MoveYBySpeed(int mode) {
  m_dSpeedY = LimitSpeed(m_dSpeedY);
  m_rcPos.m_dTop += m_dSpeedY;
  return ClampY(mode);
}

void cStageObj::DecayImpact(double& value, int enabled) const {
  if (!enabled) return;
  if (value > 0) {
    value -= m_dDecel;
    if (value < 0) value = 0;
  } else if (value < 0) {
    value += m_dDecel;
    if (value > 0) value = 0;
  }
}

// Pulls the left edge back inside the bounds the mode asks for and reports where the body lies.
// Without a stage world nothing is clamped, but the rectangle is still refreshed. The near edge is
// tested first and wins when a body is too wide for both.
int cStageObj::ClampX(int mode) {
  int code = CLAMP_IN_VIEW;
  if (g_pStageWorld) {
    const cScrollAxis& a = g_pStageWorld->m_ScrollX;
    // A reference, so assigning x1 moves the object; x2 is a copy of the right edge from before
    // the clamp.
    double& x1 = m_rcPos.m_dLeft;
    const double x2 = x1 + m_nW - 1;
    switch (mode) {
      case CLAMP_TO_VIEW:
        // Being stopped at the view's limits still reports CLAMP_IN_VIEW. With an upper limit of
        // 960 and a width of 32 the left edge stops at 928, the right one at 959.
        if (x1 < a.m_nLower)
          x1 = a.m_nLower;
        else if (x2 >= a.m_nUpper)
          x1 = a.m_nUpper - m_nW;
        break;
      case CLAMP_TO_AREA:
        if (x1 < a.m_nOrigin)
          x1 = a.m_nOrigin;
        else if (x2 >= a.m_nEnd)
          x1 = a.m_nEnd - m_nW;
        else if (x1 < a.m_nLower || x2 >= a.m_nUpper)
          code = CLAMP_OUT_VIEW_NEAR;
        break;
      case CLAMP_TO_OUTER:
        // The bounds are tested from the widest to the narrowest, so the code names the outermost
        // one crossed. On this axis both sides give the NEAR codes, while ClampY tells NEAR from
        // FAR.
        if (x1 < 0) {
          x1 = 0;
          code = CLAMP_AT_OUTER_NEAR;
        } else if (x2 >= a.m_nOuter) {
          x1 = a.m_nOuter - m_nW;
          code = CLAMP_AT_OUTER_NEAR;
        } else if (x1 < a.m_nOrigin || x2 >= a.m_nEnd) {
          code = CLAMP_OUT_AREA_NEAR;
        } else if (x1 < a.m_nLower || x2 >= a.m_nUpper) {
          code = CLAMP_OUT_VIEW_NEAR;
        }
        break;
      default:
        break;
    }
  }
  RefreshRectX();
  return code;
}

int cStageObj::ClampY(int mode) {
  int code = CLAMP_IN_VIEW;
  if (g_pStageWorld) {
    const cScrollAxis& a = g_pStageWorld->m_ScrollY;
    double& y1 = m_rcPos.m_dTop;
    const double y2 = y1 + m_nH - 1;
    switch (mode) {
      case CLAMP_TO_VIEW:
        if (y1 < a.m_nLower)
          y1 = a.m_nLower;
        else if (y2 >= a.m_nUpper)
          y1 = a.m_nUpper - m_nH;
        break;
      case CLAMP_TO_AREA:
        if (y1 < a.m_nOrigin)
          y1 = a.m_nOrigin;
        else if (y2 >= a.m_nEnd)
          y1 = a.m_nEnd - m_nH;
        else if (y1 < a.m_nLower)
          code = CLAMP_OUT_VIEW_NEAR;
        else if (y2 >= a.m_nUpper)
          code = CLAMP_OUT_VIEW_FAR;
        break;
      case CLAMP_TO_OUTER: {
        // A body as tall as the margin or taller is never stopped at the
        // outer edges.
        const bool small = m_nH < 32 * a.m_nMargin;
        if (y1 < 0) {
          if (small) {
            y1 = 0;
            code = CLAMP_AT_OUTER_NEAR;
          }
        } else if (y2 >= a.m_nOuter) {
          if (small) {
            y1 = a.m_nOuter - m_nH;
            code = CLAMP_AT_OUTER_FAR;
          }
        } else if (y1 < a.m_nOrigin) {
          code = CLAMP_OUT_AREA_NEAR;
        } else if (y2 >= a.m_nEnd) {
          code = CLAMP_OUT_AREA_FAR;
        } else if (y1 < a.m_nLower) {
          code = CLAMP_OUT_VIEW_NEAR;
        } else if (y2 >= a.m_nUpper) {
          code = CLAMP_OUT_VIEW_FAR;
        }
        break;
      }
      default:
        break;
    }
  }
  RefreshRectY();
  return code;
}

// Asks only the blocks under the four corners, so a body that spans three columns leaves the
// middle one untested. The right and bottom edges must be current, which RefreshRectX and
// RefreshRectY see to.
bool cStageObj::HitsBlockAtCorners() const {
  if (!g_pStageWorld) return false;
  const int cols[2] = {TruncToInt(m_rcPos.m_dLeft) >> 5, TruncToInt(m_rcPos.m_dRight) >> 5};
  const int rows[2] = {TruncToInt(m_rcPos.m_dTop) >> 5, TruncToInt(m_rcPos.m_dBottom) >> 5};
  for (int c : cols)
    for (int r : rows) {
      const cBlockDef* block = g_pStageWorld->BlockAt(c, r);
      if (block && block->IsActive(m_nPassGroup) != 0) return true;
    }
  return false;
}

void cStageObj::UpdateScreenRect() {
  if (!g_pStageWorld) return;
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  const double x = m_rcPos.m_dLeft, y = m_rcPos.m_dTop;
  // Takes off the whole pixels of the scroll position first and truncates the rest once: x 100.7
  // and scroll 10.9 without an offset give 90.
  const int grounded = TruncToInt((x - m_nGfxOffX) - TruncToInt(ax.m_dPos));
  int left, top;
  if (!m_bFlying) {
    left = grounded;
    top = TruncToInt((y - m_nGfxOffY) - TruncToInt(ay.m_dPos));
  } else {
    if (ax.IsRunning())
      left = m_bSyncScroll ? TruncToInt(x - ax.m_dPos) - m_nGfxOffX : grounded;
    else
      left = TruncToInt(x) - TruncToInt(ax.m_dPos) - m_nGfxOffX;
    if (ay.IsRunning())
      top = TruncToInt(y - ay.m_dPos) - m_nGfxOffY + 1;
    else
      top = TruncToInt(y) - TruncToInt(ay.m_dPos) - m_nGfxOffY;
  }
  m_rcScreen.m_nLeft = left;
  m_rcScreen.m_nTop = top;
  m_rcScreen.m_nRight = left + m_nGfxW - 1;
  m_rcScreen.m_nBottom = top + m_nGfxH - 1;
}

// An ignored axis counts as inside. The view includes its left and top edge but not the far ones:
// a left edge exactly at sx + kViewWidth is outside.
bool cStageObj::IsOnScreenAxes(bool ignoreX, bool ignoreY) const {
  if (!g_pStageWorld) return false;
  const double sx = g_pStageWorld->m_ScrollX.m_dPos, sy = g_pStageWorld->m_ScrollY.m_dPos;
  const bool inX = m_rcPos.m_dRight >= sx && sx + kViewWidth > m_rcPos.m_dLeft;
  const bool inY = m_rcPos.m_dBottom >= sy && sy + kViewHeight > m_rcPos.m_dTop;
  return (ignoreX || inX) && (ignoreY || inY);
}

// Both rectangles include their edges, so sharing a single edge is an overlap: a right edge of 95
// meets a left edge of 95, but not one of 96.
bool cStageObj::OverlapsRect(double left, double top, double right, double bottom) const {
  return m_rcPos.m_dLeft <= right && m_rcPos.m_dRight >= left && m_rcPos.m_dTop <= bottom &&
         m_rcPos.m_dBottom >= top;
}

bool cStageObj::IsInsideStage(bool outer) const {
  if (!g_pStageWorld) return false;
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  // The whole body must lie inside, either within the outer extent or within the play area; the
  // far bounds are exclusive.
  if (outer)
    return m_rcPos.m_dLeft >= 0 && m_rcPos.m_dRight < ax.m_nOuter && m_rcPos.m_dTop >= 0 &&
           m_rcPos.m_dBottom < ay.m_nOuter;
  return ax.m_nOrigin <= m_rcPos.m_dLeft && m_rcPos.m_dRight < ax.m_nEnd && ay.m_nOrigin <= m_rcPos.m_dTop &&
         m_rcPos.m_dBottom < ay.m_nEnd;
}

bool cStageObj::IsOutOfArea(const cStageSetting& area) const {
  if (m_bOnScreen || !g_pStageWorld) return false;
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  const double x1 = m_rcPos.m_dLeft, x2 = m_rcPos.m_dRight, y1 = m_rcPos.m_dTop, y2 = m_rcPos.m_dBottom;
  // Each enabled side allows that many blocks beyond the view: with the scroll at 640 and m_nLeft
  // 2, an object is out once its right edge is at 576 or less.
  if (area.m_bLeft && TruncToInt(ax.m_dPos - 32.0 * area.m_nLeft) >= x2) return true;
  if (area.m_bRight && TruncToInt(ax.m_dPos + 32.0 * area.m_nRight + kViewWidth) <= x1) return true;
  if (area.m_bBottom && TruncToInt(32.0 * area.m_nBottom + ay.m_dPos + kViewHeight) <= y1) return true;
  if (area.m_bTop && TruncToInt(ay.m_dPos - 32.0 * area.m_nTop) >= y2) return true;
  // Applies whatever sides are enabled. The -1 matches the inclusive far edge: a body that
  // CLAMP_TO_OUTER has stopped has its right edge at m_nOuter - 1 and so counts as out.
  return x1 <= 0 || x2 >= ax.m_nOuter - 1 || y1 <= 0 || y2 >= ay.m_nOuter - 1;
}
