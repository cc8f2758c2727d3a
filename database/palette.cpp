#include "database/palette.h"

#include <algorithm>

cPalette g_CommonPalette;

namespace {

// int32 count; the list becomes count default entries, then each loads in
// place, so an entry inheriting from this list sees the ones before it loaded
// and the ones after it at their defaults. A count the rest of the file cannot
// hold at the entries' smallest stored size fails the file before anything is
// made.
template <typename Def>
void LoadPaletteList(cDataFile& file, cVector<Def>& list) {
  list.clear();
  const int64_t minSize = MinBodySize<Def>(file.Version());
  const int32_t count = file.ReadCount(minSize);
  list.resize(count);
  for (Def& def : list) LoadElement(file, def, minSize);
}

template <typename Def>
void SavePaletteList(cDataFile& file, cVector<Def>& list) {
  file.WriteInt32(list.Count());
  for (Def& def : list) def.Save(file);
}

template <typename Def>
void ResetEntryZeroAndFlags(cVector<Def>& list) {
  if (!list.empty()) list[0].SetDefault();
  for (Def& def : list) std::fill(def.m_vInherit.begin(), def.m_vInherit.end(), 0);
}

template <typename Def>
void PadList(cVector<Def>& list) {
  if (list.Count() < kPaletteMinEntries) list.resize(kPaletteMinEntries);
}

}  // namespace

cPalette::cPalette() : m_vBlock(1), m_vChara(1), m_vItem(1) {}

void cPalette::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadPaletteList(file, m_vBlock);
  LoadPaletteList(file, m_vChara);
  LoadPaletteList(file, m_vItem);
  ResetEntryZeroAndFlags(m_vBlock);
  ResetEntryZeroAndFlags(m_vChara);
  ResetEntryZeroAndFlags(m_vItem);
  Normalize();
}

void cPalette::Save(cDataFile& file) {
  Normalize();
  cRecord::Save(file);
  SavePaletteList(file, m_vBlock);
  SavePaletteList(file, m_vChara);
  SavePaletteList(file, m_vItem);
}

void cPalette::Normalize() {
  PadList(m_vBlock);
  PadList(m_vChara);
  PadList(m_vItem);
  for (cBlockDef& block : m_vBlock) {
    block.ValidatePaletteLink();
    block.ValidatePaletteLink2();
  }
  for (cCharaDef& chara : m_vChara) {
    chara.Validate();
    chara.ValidateFlows();
  }
  for (cItemDef& item : m_vItem) {
    item.Validate();
    item.ValidateCommands();
  }
}
