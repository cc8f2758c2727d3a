// Reading and writing a stage file's body (after the data version).
#include "project/stage_data.h"

namespace {

// A palette: the count, then each definition's body. The list is sized
// before the definitions are read, so that what they check against while
// loading sees the stage's own lists (with defaults where not yet read).
template <typename Def>
void LoadPalette(cDataFile& file, cVector<Def>& list) {
  const int64_t minSize = MinBodySize<Def>(file.Version());
  int32_t count = file.ReadCount(minSize);
  list.clear();
  list.resize(count);
  for (Def& def : list) LoadElement(file, def, minSize);
}

// A placement list: the count, then for each an int32 (not used) and the body.
template <typename Def>
void LoadPlacementList(cDataFile& file, cVector<Def>& list) {
  const int64_t minSize = MinBodySize<Def>(file.Version());
  int32_t count = file.ReadCount(4 + minSize);
  list.clear();
  list.resize(count);
  for (Def& def : list) {
    file.ReadInt32();
    LoadElement(file, def, minSize);
    def.DeclareFor(nDataVersion);
  }
}

template <typename Def>
void SavePlacementList(cDataFile& file, cVector<Def>& list) {
  file.WriteInt32(list.Count());
  for (Def& def : list) {
    file.WriteInt32(0);
    def.Save(file);
  }
}

}  // namespace

void cStageData::LoadPalettes(cDataFile& file) {
  LoadPalette(file, m_vBlockPalette);
  LoadPalette(file, m_vCharaPalette);
  LoadPalette(file, m_vItemPalette);
  // Entry 0 is the neutral entry, whatever the file holds.
  if (!m_vBlockPalette.empty()) m_vBlockPalette[0].SetDefault();
  if (!m_vCharaPalette.empty()) m_vCharaPalette[0].SetDefault();
  if (!m_vItemPalette.empty()) m_vItemPalette[0].SetDefault();
}

void cStageData::LoadPlacements(cDataFile& file) {
  LoadPlacementList(file, m_vBlocks);
  LoadPlacementList(file, m_vCharas);
  LoadPlacementList(file, m_vItems);
}

void cStageData::Load(cDataFile& file) {
  const int version = file.Version();
  // What the file does not store takes its default, never what the previous
  // stage left, so that a file always loads the same.
  SetDefault();
  cRecord::Load(file);

  int32_t lines = file.ReadInt32();
  if (lines > file.BytesLeft() / 4) {
    file.Fail();
  } else if (lines > 0) {
    m_vResultLines.resize(lines);
    for (int32_t i = 0; i < lines; i++) m_vResultLines[i] = file.ReadInt32();
  }
  for (cStageSetting& range : m_OutOfArea) range.Load(file);

  LoadPalettes(file);
  LoadPlacements(file);

  LoadRecordList(file, m_vBackLayers);
  LoadRecordList(file, m_vTexts);

  if (version >= kStageEndMarkVersion) file.ReadInt32();
  if (version < DATA_VERSION) ConvertOldVersion(version);
  Normalize();
}

void cStageData::SaveSettingsHead(cDataFile& file) {
  cRecord::Save(file);
  file.WriteInt32(m_vResultLines.Count());
  for (int32_t line : m_vResultLines) file.WriteInt32(line);
  for (cStageSetting& range : m_OutOfArea) range.Save(file);
}

void cStageData::SavePalettesAndPlacements(cDataFile& file) {
  SaveRecordList(file, m_vBlockPalette);
  SaveRecordList(file, m_vCharaPalette);
  SaveRecordList(file, m_vItemPalette);
  SavePlacementList(file, m_vBlocks);
  SavePlacementList(file, m_vCharas);
  SavePlacementList(file, m_vItems);
}

void cStageData::SaveSettingsTail(cDataFile& file) {
  SaveRecordList(file, m_vBackLayers);
  SaveRecordList(file, m_vTexts);
}

void cStageData::Save(cDataFile& file) {
  Normalize();
  SaveSettingsHead(file);
  SavePalettesAndPlacements(file);
  SaveSettingsTail(file);
  file.WriteInt32(kStageEndMark);
}

void cStageData::SaveWith(cDataFile& file, cStageData& settings) {
  Normalize();
  settings.SaveSettingsHead(file);
  SavePalettesAndPlacements(file);
  settings.SaveSettingsTail(file);
  file.WriteInt32(kStageEndMark);
}
