/*
 * Copies, sets up, places and draws stage items. Setup comes first, because PlaceAtBlock needs the
 * base offsets and the carried flag it stores. Draw works from m_rcScreen and takes its source
 * cell from ResolveGraphic.
 */
#include "objects/chara/item.h"

#include "database/block_def.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/flow/loop_expand.h"
#include "project/stage_globals.h"

// The fields are listed here and in operator=, so a new one must go into both.
cItem::cItem(const cItem& other) : cStageObj(other), m_Def(other.m_Def) {
  m_nVars[0] = other.m_nVars[0];
  m_nVars[1] = other.m_nVars[1];
  m_bCarried = other.m_bCarried;
  m_bCondLatched = other.m_bCondLatched;
  m_nLife = other.m_nLife;
}

cItem& cItem::operator=(const cItem& other) {
  if (this == &other) return *this;
  CopyFrom(other);
  m_Def = other.m_Def;
  m_nVars[0] = other.m_nVars[0];
  m_nVars[1] = other.m_nVars[1];
  m_bCarried = other.m_bCarried;
  m_bCondLatched = other.m_bCondLatched;
  m_nLife = other.m_nLife;
  return *this;
}

void cItem::KeepBottomOnScale(int newScale, int oldScale, int keepFlag) {
  (void)keepFlag;
  // Growing from 1 to 2 with a 16-pixel box at offset 8 lifts the top by 24, which keeps the
  // bottom of the cell in place.
  m_rcPos.m_dTop -= static_cast<double>(newScale - oldScale) * (m_nBaseH + m_nBaseGfxOffY);
  ClampY(CLAMP_TO_OUTER);
}

void cItem::Setup(int id, cItemDef& def, int carried) {
  if (def.m_cScale == 0) def.m_cScale = 1;
  m_Def.Reset();
  m_Def = def;
  const int w = g_PlayStage.m_nItemBoxW, h = g_PlayStage.m_nItemBoxH;
  cStageObj::Setup(id, 0, 0, 0, def.m_sGraphic, nullptr, 0, 16 - w / 2, 16 - h / 2, w, h, 32, 32, 0, 1, 0);
  m_bSyncScroll = 0;
  m_nVars[0] = m_nVars[1] = 0;
  m_bCarried = carried;
  // A carried item skips SetScale, but Scale() still returns the definition's value, so code must
  // test m_bCarried first, as PlaceAtBlock and Draw do.
  if (carried)
    m_bActive = 1;
  else
    SetScale(m_Def.m_cScale, 1, 1);
  // Loops are expanded in the item's own copy, so the caller's commands stay as they were.
  ExpandLoops(m_Def.m_vCmd);
}

void cItem::PlaceAtBlock(int column, int row, int keepFlag) {
  // Stage positions start ten blocks in: column 0 with offset 8 gives 328.5.
  m_rcPos.m_dLeft = (column + 10.0) * 32 + m_nBaseGfxOffX + 0.5;
  m_rcPos.m_dTop = m_nBaseGfxOffY + (row + 10.0) * 32;
  // The position above is for scale 1, so a larger item is then shifted to keep its centre.
  KeepCentreXOnScale(m_bCarried ? 1 : Scale(), 1, keepFlag);
  ClampX(CLAMP_TO_OUTER);
  ClampY(CLAMP_TO_OUTER);
}

namespace {

bool Usable(const DDSURFACEDATA* s) { return s && s->nWidth > 0 && s->nHeight > 0; }

}  // namespace

void cItem::Draw(DDSURFACEDATA* target, bool noAdvance) {
  // Returning before Step means a hidden item's animation stands still.
  if (m_Def.m_cHidden) return;
  const int frame = noAdvance ? m_Anime.GetFrame() : m_Anime.Step();
  cGraphicSrc src;
  ResolveGraphic(GFX_USE_ITEM, m_Def.m_cSheet, m_nGraphic, m_Def.m_sFrame, nullptr, frame, src);
  DDSURFACEDATA* surf = src.m_pSurf[0][0];
  const int scale = m_bCarried ? 1 : Scale();
  const int x = m_rcScreen.m_nLeft, y = m_rcScreen.m_nTop;
  if (target && Usable(surf)) {
    // The source is the cell at the scale it was made for (32 pixels for a
    // sheet cell).
    const int size = 32 * (src.m_bSized ? src.m_nCellScale : 1);
    // A sized bitmap made for the item's own scale is copied pixel for pixel: scale 2 copies 64
    // pixels, while scale 1 shrinks them.
    const bool stretch = src.m_bSized ? src.m_nCellScale != scale : scale > 1;
    if (stretch)
      DDBltCore(target, x, y, m_nGfxW, m_nGfxH, surf, src.m_nSrcX, src.m_nSrcY, size, size, 1);
    else
      DDBlt(target, x, y, size, size, surf, src.m_nSrcX, src.m_nSrcY, 1);
  }
  if (m_Def.m_cMarkShow == 1 && target) {
    DDSURFACEDATA* marks = &g_Surfaces[g_StageDraw.m_nMark];
    if (Usable(marks)) {
      int mx = 0, my = 0;
      MarkCellOrigin(m_Def.m_sMark, &mx, &my);
      const int size = scale > 1 ? 32 * scale : 32;
      DDBltCore(target, x, y, size, size, marks, mx, my, 32, 32, 1);
    }
  }
}
