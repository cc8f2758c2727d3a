/*
 * Loads, checks and saves item definitions and fills them from other palette entries. Loading
 * reads the stored data, renumbers old graphics, copies the inherited groups and validates last,
 * so that inherited values are checked too.
 */
#include "database/item_def.h"

#include "database/graphic_sheet.h"
#include "database/database_counts.h"
#include "database/inherit.h"
#include "database/palette_lists.h"
#include "database/placed_def_io.h"

bool cItemDef::SetDefault() {
  Reset();
  m_vInherit.assign(kItemInheritGroups, 0);
  m_cSheet = SHEET_ITEM;
  m_sGraphic = 0;
  m_cPopup = 1;
  m_cScale = 1;
  m_cLayer = 6;
  return true;
}

// The order of these calls is the stored layout, the same for every version; a member inserted
// here would shift all that follow it in existing files.
void cItemDef::Declare(int version) {
  (void)version;
  AddMember8(&m_cSrcKind);
  AddMember16(&m_sSrcIndex);
  AddStrMembers(&m_strName);
  AddMember8(&m_cCondMode);
  AddMember8(&m_cCondOnce);
  AddMember16(&m_sSettingA);
  AddMember16(&m_sSettingB);
  AddMember16(&m_sGraphic);
  AddMember8(&m_cSheet);
  AddMember16(&m_sFrame);
  AddMember8(&m_cLayer);
  AddMember8(&m_cHidden);
  AddMember8(&m_cMarkShow);
  AddMember16(&m_sMark);
  AddMember8(&m_cPopup);
  AddMember8(&m_cPickup);
  AddMember8(&m_cScale);
  AddMember16(&m_sSound);
}

// The extra 16 bytes assume that all three lists are empty. Palette loading checks its entry count
// against this size, so too large a value would refuse good files.
int64_t cItemDef::MinStoredSize(int version) {
  // The placement, then the inheritance flag, condition and command counts.
  return cRecord::MinStoredSize(version) + 2 + 2 + 4 + 4 + 4;
}

void cItemDef::Load(cDataFile& file) {
  LoadPlacedDef(file, *this);
  LoadCmdVector(file, m_vCmd);
  // This must come before Inherit: a source entry from the same file is already renumbered, so a
  // copied graphic would move twice, from 5 to 6 to 7.
  ShiftOldShotGraphic(file.Version(), m_cSheet, m_sGraphic);
  Inherit();
  Validate();
}

void cItemDef::Save(cDataFile& file) {
  Validate();
  SavePlacedDef(file, *this);
  SaveCmdVector(file, m_vCmd);
}

void cItemDef::Validate() {
  ValidateSourceLink(*this, ItemPaletteList);
  // Read as signed, so 0 and 128..255 all become 1.
  if (static_cast<int8_t>(m_cScale) <= 0) m_cScale = 1;
  if (!IndexInRange(m_sSound, GetDbCount(DB_SOUND))) m_sSound = 0;
  // (Conditions have no value checks of their own.)
  for (cFlowCmd& cmd : m_vCmd) cmd.CheckValues();
}

void cItemDef::ValidateCommands() {
  for (cFlowCmd& cmd : m_vCmd) cmd.ValidateIndices();
}

// The position in this table is the index of the flag in m_vInherit, so reordering it changes what
// stored flags mean.
const ItemInheritOp ItemInheritTable[kItemInheritGroups] = {
    InheritName<cItemDef>,
    InheritConditions<cItemDef>,
    [](cItemDef& t, const cItemDef& s) { t.m_sSettingA = s.m_sSettingA; },
    [](cItemDef& t, const cItemDef& s) { t.m_sSettingB = s.m_sSettingB; },
    [](cItemDef& t, const cItemDef& s) {
      // These three go together, since a graphic number means something only on its own sheet.
      t.m_cSheet = s.m_cSheet;
      t.m_sGraphic = s.m_sGraphic;
      t.m_sFrame = s.m_sFrame;
    },
    [](cItemDef& t, const cItemDef& s) { t.m_cLayer = s.m_cLayer; },
    [](cItemDef& t, const cItemDef& s) { t.m_cHidden = s.m_cHidden; },
    [](cItemDef& t, const cItemDef& s) {
      t.m_cMarkShow = s.m_cMarkShow;
      t.m_sMark = s.m_sMark;
    },
    [](cItemDef& t, const cItemDef& s) { t.m_cScale = s.m_cScale; },
    [](cItemDef& t, const cItemDef& s) { t.m_cPickup = s.m_cPickup; },
    [](cItemDef& t, const cItemDef& s) { t.m_cPopup = s.m_cPopup; },
    [](cItemDef& t, const cItemDef& s) { t.m_sSound = s.m_sSound; },
    [](cItemDef& t, const cItemDef& s) { t.m_vCmd = s.m_vCmd; },
};

void cItemDef::Inherit() { ApplyInheritanceTable(*this, ItemPaletteList, ItemInheritTable); }

// Returns the list's own entry, not a copy; index 0 gives the reserved default entry.
cItemDef* GetItemDef(int kind, int index) {
  cVector<cItemDef>* list = ItemPaletteList(kind);
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  return &(*list)[index];
}
