// Drawing a character: its graphic row, the plain frame, its character
// effect and mark, the vanishing display, icons and the HP and SP gauges.
#include "app/scene/palette_anim.h"
#include "database/block_def.h"
#include "database/database.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "objects/chara/chara_plain.h"
#include "objects/chara/graphic_src.h"
#include "project/global_records.h"

namespace {

bool Usable(const DDSURFACEDATA* s) { return s && s->nWidth > 0 && s->nHeight > 0; }

// The gauge sheet's rows: background, bar, warning bar, change part.
enum { GAUGE_ROW_BACK, GAUGE_ROW_BAR, GAUGE_ROW_WARN, GAUGE_ROW_CHANGE };
constexpr int kGaugeSheet = 50;
constexpr int kGaugeWidth = 50;

bool AtWarning(int value, int max, const cMenuItem& item) {
  // Multiplying across avoids a division, so a maximum of 0 does no harm. 25 of 200 with a limit
  // of 20 percent compares 2500 with 4000 and warns.
  if (item.m_bLimitPercent) return static_cast<int64_t>(value) * 100 <= static_cast<int64_t>(item.m_nLimit) * max;
  return value <= item.m_nLimit;
}

// Drawing also drives the gauge's timing: a call with frames left uses one up, even when the sheet
// or the target can't be used. Calling it twice in a frame would make the gauge run out early.
void DrawGauge(const cChara& c, DDSURFACEDATA* target, cGauge& g, int value, int max, int hudItem, int srcX,
               int dy) {
  if (g.m_nShowFrames <= 0 || c.m_bDead) return;
  DDSURFACEDATA* sheet = &g_Surfaces[kGaugeSheet];
  if (Usable(sheet) && target) {
    const int x = c.ScreenCentreX() - kGaugeWidth / 2;
    const int y = c.m_rcScreen.m_nTop - 7 + dy;
    // Sheets taller than 208 pixels keep the rows at 208, 2 pixels apart;
    // shorter ones at 128, 16 apart.
    const bool tall = sheet->nHeight > 208;
    // The warning bar, row 2, is read at y = 212 on a tall sheet and at y = 160 on a shorter one.
    const int base = tall ? 208 : 128, step = tall ? 2 : 16;
    const cVector<cMenuItem>& hud = g_SystemData.m_vHudItems;
    const bool warn = hudItem < hud.Count() && AtWarning(value, max, hud[hudItem]);
    int bar = g.m_nBarWidth < 0 ? 0 : (g.m_nBarWidth > kGaugeWidth ? kGaugeWidth : g.m_nBarWidth);
    DDBlt(target, x, y, kGaugeWidth, 2, sheet, srcX, base + GAUGE_ROW_BACK * step, 1);
    if (bar > 0)
      DDBlt(target, x, y, bar, 2, sheet, srcX, base + (warn ? GAUGE_ROW_WARN : GAUGE_ROW_BAR) * step, 1);
    const double mag = g.m_dDelta < 0 ? -g.m_dDelta : g.m_dDelta;
    // The change part loses its fraction here, so less than one pixel draws nothing.
    const int d = mag > kGaugeWidth ? kGaugeWidth : static_cast<int>(mag);
    if (d > 0) {
      // A loss shows after the bar's end, a gain at its end.
      const int cx = g.m_dDelta < 0 ? x + bar : x + bar - d;
      // With a bar of 30 pixels, a change of -10 covers pixels 30 to 39 and a change of +10 covers
      // 20 to 29.
      DDBlt(target, cx, y, d, 2, sheet, srcX, base + GAUGE_ROW_CHANGE * step, 1);
    }
  }
  --g.m_nShowFrames;
  // StartGauge sets 120 frames, so this branch runs 60 times, for 119 down to 60. With a step of
  // 1/60 of the change that brings it to about 0, and the other branch removes any rounding
  // remainder.
  if (g.m_nShowFrames >= 60)
    g.m_dDelta -= g.m_dDeltaStep;
  else
    g.m_dDelta = 0;
}

}  // namespace

int cChara::GraphicRowOffset(cGraphicSrc& src) const {
  int row = m_Def.BaseRow();
  const cVector<cAnimeSet>& sets = g_Database.m_vAnimeSet;
  // A set of 0 or more on the character itself replaces the definition's set.
  const int set = m_nAnimeSet >= 0 ? m_nAnimeSet : m_Def.m_sAnimeSet;
  if (!sets.empty()) {
    const cAnimeSet& s = sets.At(set);
    // The offsets add up, so a block character that is also invincible moves by both m_nOffsetB
    // and m_nOffsetC. The sheet must have its rows laid out for such sums.
    if (m_Def.MoveType() != 0) row += s.m_nOffsetA;
    if (m_Def.m_cBlockChara) row += s.m_nOffsetB;
    if (m_Def.m_cInvincible != 0) row += s.m_nOffsetC;
  }
  const int colour = m_Def.InvincibleColour();
  // The colour operation needs Direct3D, the system option and a colour index from 1 to
  // kAnimColors - 1. Otherwise m_bColour is cleared and the other colour fields are left alone.
  if (m_Def.m_cInvincible != 0 && DDSet.bD3D && g_SystemData.m_nOption287 && colour != 0 && colour < kAnimColors) {
    src.m_bColour = 1;
    src.m_dwColour = g_AnimColorTable[colour].dwColor;
    src.m_nColourMode = g_AnimColorTable[colour].nMode;
  } else {
    src.m_bColour = 0;
  }
  return row;
}

void DrawCharaPlain(const cChara& c, DDSURFACEDATA* target, const cGraphicSrc& src) {
  DDSURFACEDATA* surf = src.m_pSurf[0][0];
  if (!target || !Usable(surf)) return;
  const int L = c.m_rcScreen.m_nLeft, T = c.m_rcScreen.m_nTop;
  const int W = c.m_nGfxW, H = c.m_nGfxH;
  const int srcW = c.m_nBaseGfxW * src.m_nCellScale, srcH = c.m_nBaseGfxH * src.m_nCellScale;
  // A scale of 1 can need stretching too: a sized graphic with a cell scale of 2 has a source
  // twice the base size, which must shrink to fit.
  const bool enlarged = c.Scale() > 1 || (src.m_bSized && c.Scale() != src.m_nCellScale);
  DDBLTPARAM param{src.m_dwColour, static_cast<uint32_t>(src.m_nColourMode)};
  if (enlarged) {
    if (src.m_bColour)
      DDBltCoreEx(target, L, T, W, H, surf, src.m_nSrcX, src.m_nSrcY, srcW, srcH, 1, &param);
    else
      DDBltCore(target, L, T, W, H, surf, src.m_nSrcX, src.m_nSrcY, srcW, srcH, 1);
  } else if (src.m_bColour) {
    DDBltEx(target, L, T, W, H, surf, src.m_nSrcX, src.m_nSrcY, 1, &param);
  } else {
    DDBlt(target, L, T, W, H, surf, src.m_nSrcX, src.m_nSrcY, 1);
  }
}

void cChara::StepEffect() {
  if (m_nEffect == 0) return;
  // The effect number is dropped when Step reports a nonzero result or no player is installed.
  if (!g_pCharaEffectPlayer || g_pCharaEffectPlayer->Step(*this)) m_nEffect = 0;
}

void cChara::DrawWithEffect(DDSURFACEDATA* target, bool noAdvance) {
  // This comes before the hidden test because CurrentFrame also advances the animations, which
  // would otherwise stand still while the character is not drawn.
  const int frame = CurrentFrame(noAdvance);
  if (m_bHidden || m_Def.m_cTransparent) {
    // A hidden character's effect is stepped without drawing, so it can still come to its end.
    if (!noAdvance) StepEffect();
    return;
  }
  UpdateScreenRect();
  // Fixed coordinates go in after UpdateScreenRect so that they have the last word. The right and
  // bottom edges are inclusive: left 100 with a width of 32 gives right 131.
  if (m_bFixScreenX) {
    m_rcScreen.m_nLeft = m_nFixScreenX;
    m_rcScreen.m_nRight = m_nFixScreenX + m_nGfxW - 1;
  }
  if (m_bFixScreenY) {
    m_rcScreen.m_nTop = m_nFixScreenY;
    m_rcScreen.m_nBottom = m_nFixScreenY + m_nGfxH - 1;
  }
  // The colour choice is made together with the row, which ResolveGraphic needs as input. It is
  // kept in a record of its own and copied into src afterwards, so the choice made here is the one
  // drawn.
  cGraphicSrc colour;
  const int row = GraphicRowOffset(colour);
  cGraphicSrc src;
  ResolveGraphic(GFX_USE_CHARA, m_Def.m_cSheet, m_nGraphic, row, this, frame, src);
  src.m_bColour = colour.m_bColour;
  src.m_dwColour = colour.m_dwColour;
  src.m_nColourMode = colour.m_nColourMode;
  if (m_nEffect != 0 && g_pCharaEffectPlayer) {
    if (g_pCharaEffectPlayer->Draw(*this, target, src, noAdvance)) m_nEffect = 0;
  } else {
    m_nEffect = 0;
    DrawCharaPlain(*this, target, src);
  }
  if (m_Def.m_cMarkShow == 1 && target) {
    DDSURFACEDATA* marks = &g_Surfaces[g_StageDraw.m_nMark];
    if (Usable(marks)) {
      // The mark is drawn last, over the character, and its 32 x 32 cell is stretched to the
      // character's size.
      int mx, my;
      MarkCellOrigin(m_Def.m_sMark, &mx, &my);
      DDBltCore(target, m_rcScreen.m_nLeft, m_rcScreen.m_nTop, m_nGfxW, m_nGfxH, marks, mx, my, 32, 32, 1);
    }
  }
}

int cChara::DrawVanishing(DDSURFACEDATA* target, bool noAdvance) {
  // Taken before drawing, because DrawWithEffect can clear m_nEffect.
  const bool hadEffect = m_nEffect != 0;
  DrawWithEffect(target, noAdvance);
  // Returns 1 when the display is over. Side 1 is done as soon as no effect remains.
  if (m_nSide == 1) return !hadEffect || m_nEffect == 0 ? 1 : 0;
  // Other sides wait out the effect, including the call in which it ends, and only then count
  // frames. They finish when the count passes the frame rate, at 61 for a rate of 60.
  if (m_nEffect != 0 || hadEffect) return 0;
  if (!noAdvance) ++m_nVanishFrames;
  const int rate = g_pStageWorld ? g_pStageWorld->FrameRate() : 60;
  return m_nVanishFrames > rate ? 1 : 0;
}

void cChara::DrawIcon(DDSURFACEDATA* target, int x, int y, int kind, int number, int frame) const {
  cGraphicSrc src;
  ResolveGraphic(kind == GFX_ITEM ? GFX_USE_ITEM : GFX_USE_CHARA, kind, number, frame, this, 0, src);
  DDSURFACEDATA* surf = src.m_pSurf[0][0];
  if (!target || !Usable(surf)) return;
  // The source grows with the cell scale, so a scale of 2 reads 64 x 64 pixels, and the icon still
  // comes out at 16 x 16.
  const int size = 32 * src.m_nCellScale;
  DDBltCore(target, x, y, 16, 16, surf, src.m_nSrcX, src.m_nSrcY, size, size, 1);
}

void cChara::DrawHpGauge(DDSURFACEDATA* target) {
  // The offset of 4 puts the HP gauge below the SP gauge, so the two can show together without
  // overlapping.
  DrawGauge(*this, target, m_HpGauge, m_nHp, m_Def.m_nMaxHp, HUD_HP, 0, 4);
}

void cChara::DrawSpGauge(DDSURFACEDATA* target) {
  DrawGauge(*this, target, m_SpGauge, m_nSp, m_Def.m_nMaxSp, HUD_SP, 64, 0);
}
