#include "database/palette_lists.h"

#include "database/palette.h"
#include "database/play_stage_view.h"

cVector<cBlockDef>* BlockPaletteList(int kind) {
  if (kind == PALETTE_COMMON) return &g_CommonPalette.m_vBlock;
  if (kind == PALETTE_STAGE) return g_PlayStageView.m_pBlockPalette;
  return nullptr;
}

cVector<cCharaDef>* CharaPaletteList(int kind) {
  if (kind == PALETTE_COMMON) return &g_CommonPalette.m_vChara;
  if (kind == PALETTE_STAGE) return g_PlayStageView.m_pCharaPalette;
  return nullptr;
}

cVector<cItemDef>* ItemPaletteList(int kind) {
  if (kind == PALETTE_COMMON) return &g_CommonPalette.m_vItem;
  if (kind == PALETTE_STAGE) return g_PlayStageView.m_pItemPalette;
  return nullptr;
}
