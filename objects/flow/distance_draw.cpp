/*
 * Draws the distance conditions of characters over the view as pairs of lines or as circles.
 * DrawDistanceCondAreas walks the characters and hands each distance condition to
 * cChara::DrawDistanceCondArea, which checks the display settings and works out place and colour.
 * The surface reaches that method through g_pTarget, which is set only during the walk. The work
 * surface is made for the first large circle and kept until ReleaseDistanceAreaSurface.
 */
#include "objects/flow/distance_draw.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "database/flow.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "objects/chara/chara.h"
#include "objects/flow/distance_range.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

int g_nPhase = 0;
// Circles of this radius and more are drawn at 64 on the work surface and
// stretched.
constexpr int kWorkRadius = 64;
// 129 pixels: a centre pixel with 64 on either side.
constexpr int kWorkSize = 2 * kWorkRadius + 1;
DDSURFACEDATA g_Work;
bool g_bWorkMade = false;

// The palette animation cycles the outline entries itself.
bool PaletteAnimates() { return DDSet.nBpp == 8 && g_SystemData.Compat289 != 0; }

DDSURFACEDATA* WorkSurface() {
  // After a failed creation the flag stays false, so the next large circle tries again.
  if (!g_bWorkMade) g_bWorkMade = DDCreateSurface(&g_Work, kWorkSize, kWorkSize, 1, 0, 0, 0, 0);
  return g_bWorkMade ? &g_Work : nullptr;
}

void DrawCircle(DDSURFACEDATA* target, int cx, int cy, int radius, uint32_t colour) {
  // Radius 64 is still drawn directly. From 65 on the work circle is stretched: radius 100 gives a
  // square of 201 pixels starting at cx - 100.
  if (radius < kWorkRadius + 1) {
    DDCircle(target, cx, cy, radius, colour);
    return;
  }
  DDSURFACEDATA* work = WorkSurface();
  if (!work) return;
  DDFillSurface(work, 0);
  DDCircle(work, kWorkRadius, kWorkRadius, kWorkRadius, colour);
  const int64_t size = 2 * static_cast<int64_t>(radius) + 1;
  if (size > 1 << 20) return;  // far larger than any screen
  DDBltCore(target, cx - radius, cy - radius, static_cast<int>(size), static_cast<int>(size), work, 0, 0, kWorkSize,
            kWorkSize, 0);
}

void DrawCondsOf(cChara& c, const cCondVector& conds, int phase) {
  for (const cCond& cond : conds)
    if (cond.m_cKind == COND_DISTANCE) c.DrawDistanceCondArea(nullptr, cond, phase);
}

DDSURFACEDATA* g_pTarget = nullptr;

}  // namespace

int DistanceAreaPhase() { return g_nPhase; }
void SetDistanceAreaPhase(int phase) { g_nPhase = phase & 31; }

void ReleaseDistanceAreaSurface() {
  if (g_bWorkMade) DDReleaseSurface(&g_Work);
  g_bWorkMade = false;
}

void DrawDistanceCondAreas(DDSURFACEDATA* target) {
  // Advanced before the checks below, so the phase moves on even when there is no stage or target.
  if (!PaletteAnimates()) g_nPhase = g_nPhase >= 31 ? 0 : g_nPhase + 1;
  if (!g_pStageWorld || !target) return;
  g_pTarget = target;
  // Two full walks, so the flows' outlines are drawn after every character's own and cover them
  // where they cross.
  for (int pass = 0; pass < 2; ++pass)
    for (const cCharaPtrList& list : g_pStageWorld->m_vFactionCharas)
      for (cChara* c : list) {
        if (!c || c->m_bDead || !c->IsOnScreen()) continue;
        const cCharaDef& def = c->m_Def;
        if (pass == 0) {
          if (def.m_cCondOnce && c->m_bOwnCondLatched) continue;
          DrawCondsOf(*c, def.m_vCond, g_nPhase);
          continue;
        }
        for (const cFlow& f : c->m_vFlows) {
          if (f.m_cCondOnce && c->m_bOwnCondLatched) continue;
          DrawCondsOf(*c, f.m_vCond, g_nPhase);
        }
      }
  g_pTarget = nullptr;
}

void cChara::DrawDistanceCondArea(DDSURFACEDATA* target, const cCond& cond, int phase) {
  // A null target stands for the surface of the walk in progress; outside a walk nothing is drawn.
  if (!target) target = g_pTarget;
  if (!target) return;
  const int mode = cond.DisplayMode();
  if (mode == 0) return;
  if (mode == 2 && !(g_pStageWorld && g_pStageWorld->m_bTestPlay)) return;
  if (!cond.ShowWhenHidden() && (m_bHidden || m_Def.m_cTransparent)) return;
  if (!m_bActive) {
    if (!cond.ShowWhenInactive()) return;
    // The outlines are placed from m_rcScreen, so an inactive character's rectangle is brought up
    // to date first.
    UpdateScreenRect();
  }
  const int selector = cond.AreaColour() >= 0 && cond.AreaColour() <= 7 ? cond.AreaColour() : 0;
  // Each of the 8 selectors has 4 entries, and an entry lasts 8 phases: selector 2 at phase 17
  // gives 208 + 8 + 2 = 218. Selectors outside 0..7 become 0, which keeps the result within
  // 208..239.
  const uint32_t colour = 208 + 4 * selector + (PaletteAnimates() ? 0 : (phase & 31) / 8);
  // The same sum and limits as in CheckDistanceCond, so outline and test agree: value 3 with right
  // number 5 is 53 pixels.
  const int64_t d64 = static_cast<int64_t>(cond.m_nValue) * 16 + cond.m_sRightNumber;
  const int d = static_cast<int>(std::clamp<int64_t>(d64, INT_MIN / 2, INT_MAX / 2));
  const bool right = m_nFacing != 0;
  int lo = 0, hi = 0;
  auto band = [&](bool vertical, int extendLow, int extendHigh, int edges) {
    if (vertical)
      RangeAroundCentre(&lo, &hi, m_rcScreen.m_nTop, m_nGfxH, extendLow, extendHigh, edges);
    else
      RangeAroundCentre(&lo, &hi, m_rcScreen.m_nLeft, m_nGfxW, extendLow, extendHigh, edges);
    if (vertical) {
      DDBoxFill(target, 0, lo, kViewWidth, 1, colour);
      DDBoxFill(target, 0, hi, kViewWidth, 1, colour);
    } else {
      DDBoxFill(target, lo, 0, 1, kViewHeight, colour);
      DDBoxFill(target, hi, 0, 1, kViewHeight, colour);
    }
  };
  switch (cond.m_cShape) {
    case 0: band(false, d, d, 1); break;
    // Shape 1 extends to the side the character faces and shape 2 to the opposite one. The other
    // edge stays at the centre.
    case 1: right ? band(false, 0, d, 0) : band(false, d, 0, 0); break;
    case 2: right ? band(false, d, 0, 0) : band(false, 0, d, 0); break;
    case 3: band(true, d, d, 1); break;
    case 4: right ? band(true, 0, d, 0) : band(true, d, 0, 0); break;
    case 5: right ? band(true, d, 0, 0) : band(true, 0, d, 0); break;
    case 6:
      // The circle is centred on the body, not the graphic, hence the added graphic offset. A
      // distance below 1 has no outline.
      if (d >= 1)
        DrawCircle(target, m_rcScreen.m_nLeft + m_nGfxOffX + m_nW / 2, m_rcScreen.m_nTop + m_nGfxOffY + m_nH / 2, d,
                   colour);
      break;
    default: break;
  }
}
