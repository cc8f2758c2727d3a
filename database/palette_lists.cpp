/*
 * Turns a palette kind into the list it names, for validation, inheritance and the flow commands.
 * The common lists are always there; the stage lists come from g_PlayStageView and are null until
 * attached, so callers must handle null.
 */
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

// Unlike PaletteListCount, which gives 0 for a missing list, this returns -1, so an unattached
// palette can be told from an empty one.
int PaletteDefCountOfPalettes(ePaletteSource source, ePaletteList list) {
  const int kind = source == PAL_SRC_COMMON ? PALETTE_COMMON : PALETTE_STAGE;
  switch (list) {
    case PAL_LIST_BLOCK: {
      const auto* l = BlockPaletteList(kind);
      return l ? l->Count() : -1;
    }
    case PAL_LIST_CHARA: {
      const auto* l = CharaPaletteList(kind);
      return l ? l->Count() : -1;
    }
    case PAL_LIST_ITEM: {
      const auto* l = ItemPaletteList(kind);
      return l ? l->Count() : -1;
    }
  }
  return -1;
}

void AttachPaletteCounts() { g_FlowLoadHooks.PaletteDefCount = PaletteDefCountOfPalettes; }
