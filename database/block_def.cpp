/*
 * Loads, saves and checks block definitions and resolves their inheritance. Load reads the stored
 * data, renumbers shot graphics of old files, copies the flagged groups from the source entry and
 * only then validates; Save validates first and writes the same layout. The item link is left to
 * ValidatePaletteLink2, because it depends on the item lists.
 */
#include "database/block_def.h"

#include "database/inherit.h"
#include "database/item_def.h"
#include "database/palette_lists.h"
#include "database/placed_def_io.h"
#include "database/play_stage_view.h"

cBlockDef::cBlockDef() { SetDefault(); }

bool cBlockDef::SetDefault() {
  Reset();
  // Set after Reset, so these values stand whatever Reset leaves in the members.
  m_cCollision = 1;
  m_cPassFaction = kNoPassFaction;
  m_sGraphic = 0;
  m_vInherit.assign(kBlockInheritGroups, 0);
  return true;
}

void cBlockDef::Declare(int version) {
  (void)version;
  AddMember8(&m_cSrcKind);
  AddMember16(&m_sSrcIndex);
  AddStrMembers(&m_strName);
  AddMember8(&m_cCondMode);
  AddMember8(&m_cCondOnce);
  AddMember16(&m_sGraphic);
  AddMember8(&m_cSheet);
  AddMember16(&m_sFrame);
  AddMember8(&m_cLayer);
  AddMember8(&m_cHidden);
  AddMember8(&m_cMarkShow);
  AddMember16(&m_sMark);
  AddMember8(&m_cCollision);
  AddMember8(&m_cPassFaction);
  AddMember8(&m_cSpecial);
  AddMember32(&m_nSpecialX);
  AddMember8(&m_cItemKind);
  AddMember16(&m_sItemIndex);
  AddMember8(&m_cSetting);
}

int64_t cBlockDef::MinStoredSize(int version) {
  // The placement, the inheritance flag count and the condition count.
  return cRecord::MinStoredSize(version) + 2 + 2 + 4 + 4;
}

void cBlockDef::Load(cDataFile& file) {
  LoadPlacedDef(file, *this);
  // Must come before ApplyInheritance: it is meant for the number read from this file, not for one
  // copied from a source entry.
  ShiftOldShotGraphic(file.Version(), m_cSheet, m_sGraphic);
  ApplyInheritance();
  ValidatePaletteLink();
}

void cBlockDef::Save(cDataFile& file) {
  ValidatePaletteLink();
  SavePlacedDef(file, *this);
}

void cBlockDef::ValidatePaletteLink() {
  ValidateSourceLink(*this, BlockPaletteList);
  // (Conditions have no value checks of their own.)
  if (m_sGraphic == 0) {
    // Because Load inherits first, this also catches a copied graphic: a solid block that takes
    // graphic 0 from its source ends with collision 0.
    m_cCollision = 0;
    m_cSetting = 0;
  }
}

void cBlockDef::ValidatePaletteLink2() {
  if (m_cItemKind != PALETTE_COMMON && m_cItemKind != PALETTE_STAGE) return;
  if (IndexInRange(m_sItemIndex, PaletteListCount(ItemPaletteList(m_cItemKind)))) return;
  // The kind is cleared with the index, so a bad link becomes "none" instead of naming entry 0 of
  // a palette.
  m_cItemKind = 0;
  m_sItemIndex = 0;
}

// The position in the table is the flag number in m_vInherit, so reordering entries changes what
// stored flags mean.
const BlockInheritOp BlockInheritTable[kBlockInheritGroups] = {
    InheritName<cBlockDef>,
    InheritConditions<cBlockDef>,
    [](cBlockDef& t, const cBlockDef& s) {
      t.m_cSheet = s.m_cSheet;
      t.m_sGraphic = s.m_sGraphic;
      t.m_sFrame = s.m_sFrame;
    },
    [](cBlockDef& t, const cBlockDef& s) { t.m_cLayer = s.m_cLayer; },
    [](cBlockDef& t, const cBlockDef& s) { t.m_cHidden = s.m_cHidden; },
    [](cBlockDef& t, const cBlockDef& s) {
      t.m_cMarkShow = s.m_cMarkShow;
      t.m_sMark = s.m_sMark;
    },
    [](cBlockDef& t, const cBlockDef& s) { t.m_cCollision = s.m_cCollision; },
    [](cBlockDef& t, const cBlockDef& s) { t.m_cPassFaction = s.m_cPassFaction; },
    [](cBlockDef& t, const cBlockDef& s) {
      t.m_cSpecial = s.m_cSpecial;
      t.m_nSpecialX = s.m_nSpecialX;
    },
    [](cBlockDef& t, const cBlockDef& s) {
      t.m_cItemKind = s.m_cItemKind;
      t.m_sItemIndex = s.m_sItemIndex;
    },
    [](cBlockDef& t, const cBlockDef& s) { t.m_cSetting = s.m_cSetting; },
};

void cBlockDef::ApplyInheritance() { ApplyInheritanceTable(*this, BlockPaletteList, BlockInheritTable); }

bool cBlockDef::ConditionsHold() const {
  return !g_PlayStageView.BlockConditionsHold || g_PlayStageView.BlockConditionsHold(*this);
}

void MarkCellOrigin(int mark, int* srcX, int* srcY) {
  *srcX = (mark / 15) * 32;
  *srcY = (mark % 15) * 32;
}
