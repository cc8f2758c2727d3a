/*
 * Turns a graphic's kind, number and row into surface pointers and a source position for drawing
 * code to copy from. ResolveGraphic clears the result, lets the case for the kind fill a surface
 * for both facings and variants, and picks the turn pair last, from those surfaces.
 * SelectStageSurfaces has to run again after a change of Direct3D use or colour mode:
 * SurfaceVariant reads the flag it stored, while SetTurnPair asks FullColourDrawing afresh.
 */
#include "database/database.h"
#include "graphics/dd_context.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "objects/chara/graphic_src.h"
#include "project/global_records.h"

cVector<DDSURFACEDATA> g_StageBmpSurfaces;
cVector<cBmpDesc> g_StageBmpDescs;
cStageDrawSurfaces g_StageDraw;

namespace {

constexpr int kBlockEntry = 2;
constexpr int kCharaEntry = 4;    // 8 sheets, normal and mirrored
constexpr int kItemEntry = 40;
constexpr int kWideEntry = 64;    // normal, mirrored
constexpr int kSecondVariantOffset = 18;

bool Loaded(const DDSURFACEDATA* s) { return s && s->nWidth > 0 && s->nHeight > 0; }

DDSURFACEDATA* Table(int i) { return i >= 0 && i < kSurfaceTableSize ? &g_Surfaces[i] : nullptr; }

// Surfaces of a normal/mirrored pair of the table: [facing][variant].
void SetPair(cGraphicSrc& src, int normal, int mirrored, bool facingRight) {
  const int own = facingRight ? mirrored : normal;
  const int other = facingRight ? normal : mirrored;
  src.m_pSurf[0][0] = Table(own);
  // own already includes the step to the mirrored entry, so the flag is false; true would add that
  // step twice.
  src.m_pSurf[0][1] = Table(SurfaceVariant(own, false));
  src.m_pSurf[1][0] = Table(other);
  src.m_pSurf[1][1] = Table(SurfaceVariant(other, false));
}

void SetTurnPair(cGraphicSrc& src) {
  const int variant = FullColourDrawing() ? 0 : 1;
  src.m_pTurn[0] = src.m_pSurf[0][variant];
  src.m_pTurn[1] = src.m_pSurf[1][variant];
}

// The first cell of the first character sheet.
bool Fallback(cGraphicSrc& src, bool facingRight) {
  SetPair(src, kCharaEntry, kCharaEntry + 1, facingRight);
  src.m_nSrcX = src.m_nSrcY = 0;
  SetTurnPair(src);
  // The result is false so that a case can return this call directly, yet src is filled and can
  // still be drawn.
  return false;
}

bool CellInside(const DDSURFACEDATA* s, int x, int y, int size) {
  return Loaded(s) && x >= 0 && y >= 0 && x + size <= s->nWidth && y + size <= s->nHeight;
}

}  // namespace

bool FullColourDrawing() { return DDSet.bD3D != 0 && g_SystemData.m_nColourMode == 1; }

void SelectStageSurfaces() {
  const bool full = FullColourDrawing();
  g_StageDraw.m_nMark = full ? 43 : 44;
  g_StageDraw.m_nWork = full ? 70 : 71;
  // This follows Direct3D alone: with Direct3D on but another colour mode the three entries are
  // 44, 71 and 68.
  g_StageDraw.m_nOtherWork = DDSet.bD3D ? 68 : 69;
  g_StageDraw.m_bSecondVariant = full ? 0 : 1;
}

// Entries 4 to 21 map to 22 to 39, just short of the item sheets at 40. With the flag set, entry 5
// gives 23 if that surface is loaded and stays 5 otherwise.
int SurfaceVariant(int index, bool mirrored) {
  const int i = index + (mirrored ? 1 : 0);
  if (g_StageDraw.m_bSecondVariant && i >= kCharaEntry && i < kCharaEntry + kSecondVariantOffset) {
    const int second = i + kSecondVariantOffset;
    if (second < kItemEntry && Loaded(Table(second))) return second;
  }
  return i;
}

// True does not promise a loaded surface: block, item and wide graphics are not checked against
// their sheet, so the caller tests the surface before drawing.
bool ResolveGraphic(int use, int kind, int number, int row, const cChara* chara, int extraRow, cGraphicSrc& src) {
  src = cGraphicSrc{};
  const bool right = chara && chara->m_nFacing != 0;
  if (number < 0) return Fallback(src, right);
  switch (kind) {
    case GFX_BLOCK:
      src.m_pSurf[0][0] = src.m_pSurf[1][0] = Table(kBlockEntry);
      src.m_pSurf[0][1] = src.m_pSurf[1][1] = Table(kBlockEntry + 1);
      src.m_nSrcX = (number % 15) * 32;
      src.m_nSrcY = (number / 15) * 32;
      break;
    case GFX_CHARA: {
      // number packs sheet and column: 47 is sheet 3, column 2, which gives x = 64 and the entries
      // 10 and 11.
      const int sheet = number / 15;
      const int x = (number % 15) * 32;
      const int64_t y = (static_cast<int64_t>(row) + extraRow) * 32;
      if (sheet >= 8 || y < 0 || y > 0x7fffffff) return Fallback(src, right);
      const int entry = kCharaEntry + 2 * sheet;
      if (!CellInside(Table(entry), x, static_cast<int>(y), 32)) return Fallback(src, right);
      SetPair(src, entry, entry + 1, right);
      src.m_nSrcX = x;
      src.m_nSrcY = static_cast<int>(y);
      break;
    }
    case GFX_ITEM:
      src.m_pSurf[0][0] = src.m_pSurf[1][0] = Table(kItemEntry);
      src.m_pSurf[0][1] = src.m_pSurf[1][1] = Table(kItemEntry + 1);
      src.m_nSrcX = (number % 15) * 32;
      // A row of items is 64 pixels high, with animation frames 32 apart: number 17 starts at (64,
      // 64), and its frame 1 at (64, 96).
      src.m_nSrcY = (number / 15) * 64 + (use == GFX_USE_ITEM ? 32 * extraRow : 0);
      break;
    case GFX_WIDE:
      SetPair(src, kWideEntry, kWideEntry + 1, right);
      src.m_pSurf[0][1] = src.m_pSurf[0][0];
      src.m_pSurf[1][1] = src.m_pSurf[1][0];
      src.m_nSrcX = (number % 30) * 32;
      src.m_nSrcY = (number / 30) * 64;
      break;
    case GFX_EXTRA: {
      const cVector<cBmpCharaExc>& list = g_Database.m_vBmpCharaExc;
      if (number >= list.Count()) return Fallback(src, right);
      const cBmpCharaExc& def = list[number];
      const int size = def.m_nSizeOn && def.m_nSize > 0 ? def.m_nSize : 1;
      const int cell = size * 32;
      const int base = 4 * number;
      if (base + 3 >= g_StageBmpSurfaces.Count()) return Fallback(src, right);
      DDSURFACEDATA* normal = &g_StageBmpSurfaces[base];
      // A bitmap narrower than one cell, or missing, still has one cell a row.
      int perRow = g_SystemData.Compat986 ? 16 / size : (Loaded(normal) ? normal->nWidth / cell : 0);
      // This also protects the divisions below: with Compat986 a size above 16 would give 0.
      if (perRow < 1) perRow = 1;
      // Without a character extraRow is ignored, so an item using such a bitmap stays on its
      // definition's frame.
      const int index = row + (chara ? extraRow : 0);
      if (index < 0) return Fallback(src, right);
      const int own = right ? 1 : 0;
      src.m_pSurf[0][0] = &g_StageBmpSurfaces[base + own];
      src.m_pSurf[1][0] = &g_StageBmpSurfaces[base + 1 - own];
      src.m_pSurf[0][1] = &g_StageBmpSurfaces[base + 2 + own];
      src.m_pSurf[1][1] = &g_StageBmpSurfaces[base + 3 - own];
      // Without Compat986, a 128-pixel-wide bitmap of size 2 has 64-pixel cells, two a row, so
      // index 5 lies at (64, 128).
      src.m_nSrcX = (index % perRow) * cell;
      src.m_nSrcY = (index / perRow) * cell;
      src.m_bSized = def.m_nSizeOn ? 1 : 0;
      src.m_nCellScale = size;
      break;
    }
    default:
      return Fallback(src, right);
  }
  SetTurnPair(src);
  return true;
}
