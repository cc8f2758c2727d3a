/*
 * Gives a free-standing effect animation its size, place and frames, then steps and draws it until
 * the frames run out. Both placing constructors call Begin first, because it settles m_nIndex, by
 * which they then read the definition. Draw only reports the end; removing the object is left to
 * its caller.
 */
#include "objects/fx/effect_obj.h"

#include <algorithm>

#include "database/database.h"
#include "foundation/text.h"
#include "graphics/dd_blit.h"
#include "objects/chara/graphic_src.h"
#include "objects/chara/rect_d.h"
#include "objects/world/stage_world.h"

cVector<DDSURFACEDATA> g_EffectSurfaces;
cVector<cBmpDesc> g_EffectDescs;

namespace {

bool ValidIndex(int index) { return index >= 0 && index < g_Database.m_vEffect.Count(); }

}  // namespace

DDSURFACEDATA* EffectSurface(int index, int stretch) {
  // Entry 3 has its image at 4 and its stretching copy at 5. Index 0 would give a negative
  // position, hence the test below.
  const int entry = 2 * index - 2 + (stretch ? 1 : 0);
  if (index < 1 || entry >= g_EffectSurfaces.Count()) return nullptr;
  return &g_EffectSurfaces.At(entry);
}

void cEffectObj::Begin(int index) {
  if (!ValidIndex(index)) {
    g_Database.m_vEffect.At(index);  // reports the bad index
    index = 0;
  }
  m_nIndex = static_cast<int16_t>(index);
  cVector<AnimeStepList> patterns;
  patterns.push_back(vEffectSteps.At(index));
  m_Pattern.SetPatterns(patterns);
  m_Pattern.SetPattern(0, 1);
}

cEffectObj::cEffectObj(int index, double x, double y, int width, int height, int layer, int stepHeld)
    : m_dX(x), m_dY(y), m_nWidth(width), m_nHeight(height), m_nLayer(layer), m_bStepHeld(stepHeld) {
  Begin(index);
  // Looks up m_nIndex, not the argument, which may have been out of range.
  m_bEnlarged = g_Database.m_vEffect.At(m_nIndex).m_nWidth != width ? 1 : 0;
}

cEffectObj::cEffectObj(int index, const cRectD& a, const cRectD& b, int scale) {
  Begin(index);
  const cEffectDef& def = g_Database.m_vEffect.At(m_nIndex);
  const bool enlarging = def.m_nScalable != 0;
  if (enlarging && scale > 1) {
    m_nWidth = def.m_nWidth * scale;
    m_nHeight = def.m_nHeight * scale;
    m_bEnlarged = 1;
  } else {
    m_nWidth = def.m_nWidth;
    m_nHeight = def.m_nHeight;
  }
  int left = static_cast<int>(std::max(a.m_dLeft, b.m_dLeft));
  int top = static_cast<int>(std::max(a.m_dTop, b.m_dTop));
  int right = static_cast<int>(std::min(a.m_dRight, b.m_dRight));
  int bottom = static_cast<int>(std::min(a.m_dBottom, b.m_dBottom));
  // Boxes that don't cross have no overlap to centre on, so the effect lands around the stage
  // origin.
  if (!a.IsCross(b)) left = top = right = bottom = 0;
  const int s = enlarging ? scale : 1;
  // An overlap from 100 to 120 and a width of 32 give 100 + 10 - 16 = 94 before the jitter.
  m_dX = left + (right - left + 1) / 2 - m_nWidth / 2 + GetRandRange(-4 * s, 4 * s);
  m_dY = top + (bottom - top + 1) / 2 - m_nHeight / 2 + GetRandRange(-4 * s, 4 * s);
  m_nLayer = 1;
  m_bStepHeld = 0;
}

int cEffectObj::Draw(DDSURFACEDATA* target, int held) {
  const cEffectDef& def = g_Database.m_vEffect.At(m_nIndex);
  if (m_nIndex == 0 || def.m_vFrame.empty()) return 1;
  int frame;
  if (!held || m_bStepHeld) {
    frame = m_Pattern.Step();
    if (frame == kAnimeEnd) return 1;
  } else {
    frame = m_Pattern.GetFrame();
  }
  // Comes after the step, so the animation runs on without a target.
  if (!target || frame < 0) return 0;
  int x = static_cast<int>(m_dX), y = static_cast<int>(m_dY);
  if (g_pStageWorld) {
    x = static_cast<int>(m_dX - g_pStageWorld->m_ScrollX.m_dPos);
    y = static_cast<int>(m_dY - g_pStageWorld->m_ScrollY.m_dPos);
  }
  // An effect's frames lie side by side in one row.
  const int srcX = frame * def.m_nWidth;
  if (m_bEnlarged) {
    DDSURFACEDATA* surf = EffectSurface(m_nIndex, FullColourDrawing() ? 0 : 1);
    if (surf) DDBltCore(target, x, y, m_nWidth, m_nHeight, surf, srcX, 0, def.m_nWidth, def.m_nHeight, 1);
  } else if (DDSURFACEDATA* surf = EffectSurface(m_nIndex, 0)) {
    DDBlt(target, x, y, def.m_nWidth, def.m_nHeight, surf, srcX, 0, 1);
  }
  return 0;
}
