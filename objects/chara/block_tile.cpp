/*
 * Draws a block's 32x32 cell and then, when the mark is shown, lays its mark over it at the same
 * place, which needs surface entry 43 loaded.
 */
#include "objects/chara/block_tile.h"

#include "database/block_def.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"

namespace {
// The mark sheet "bmp\Mark.bmp" of the surface table.
constexpr int kMarkSheetEntry = 43;
}  // namespace

void DrawBlockTile(const cBlockDef& block, DDSURFACEDATA* target, int x, int y) {
  if (!target) return;
  cGraphicSrc cell;
  ResolveGraphic(GFX_USE_TILE, block.m_cSheet, block.m_sGraphic, block.m_sFrame, nullptr, 0, cell);
  DDSURFACEDATA* src = cell.m_pSurf[0][0];
  // A missing or zero-width sheet skips only the graphic; the mark is still tried.
  if (src && src->nWidth > 0) DDBlt(target, x, y, 32, 32, src, cell.m_nSrcX, cell.m_nSrcY, 1);
  if (block.m_cMarkShow != 1) return;
  DDSURFACEDATA* marks = &g_Surfaces[kMarkSheetEntry];
  if (marks->nWidth <= 0) return;
  int markX = 0, markY = 0;
  MarkCellOrigin(block.m_sMark, &markX, &markY);
  DDBlt(target, x, y, 32, 32, marks, markX, markY, 1);
}
