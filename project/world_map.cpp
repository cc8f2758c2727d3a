/*
 * Keeps the world map's grid, chips, entries and areas, and moves them to and from the data file.
 * The grid is one flat array whose rows lie m_nPitch cells apart, so a cell's index is (row <<
 * m_nPitch_Shift) + column. SetSize and Load both lay it out through RebuildGrid, which derives
 * pitch and shift from the width. Load and Save pass the fixed members to cRecord, then handle
 * chips, cells, entries and areas in that same order, which must match on both sides. Load ends
 * with Normalize and Save begins with it.
 */
#include "project/world_map.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/paths.h"

// The texts stand in the order of the eWorldRecKind values, 0 to 2.
const char* const WorldRecKindLabels[] = {"ワールド", "道", "壁", ""};
const char* const WorldAfterClearLabels[] = {"しない", "2周目へ突入", "タイトルへ戻る（※非推奨）", ""};

void cWorldChip::Declare(int) {
  AddMember32(&m_nChipValue);
  AddMember32(&m_bBlock);
  AddMember32(&m_nImage);
  AddStrMembers(&m_strChipName);
  AddStrMembers(&m_strChipText);
}

void cWorldMapRec::Declare(int version) {
  AddMember32(&m_nKind);
  AddMember32(&m_nIcon);
  AddMember32(&m_nClearFlagNo);
  AddMember32(&m_bMayPass);
  AddMember32(&m_bReplay);
  AddMember32(&m_nAfterClear);
  AddMember32(&m_nNeedFlag);
  AddMember32(&m_nVarNo);
  AddMember32(&m_nVarValue);
  AddMember32(&m_nVarCmp);
  if (version >= 209) AddMember32(&m_nNeedTotal);
  if (version >= 758) {
    AddMember32(&m_nVar1);
    AddMember32(&m_nVar2);
    AddMember32(&m_nVar3);
  }
  AddStrMembers(&m_strTitle);
  AddStrMembers(&m_strStageFile);
}

void cWorldMapRec::Load(cDataFile& file) {
  cRecord::Load(file);
  // Declare leaves this member out for these versions, so it is set here to 0, meaning no total is
  // needed.
  if (file.Version() <= 208) m_nNeedTotal = 0;
}

cWorldMapEntry::cWorldMapEntry() {
  Reset();
  m_vRecords.resize(1);
}

void cWorldMapEntry::Declare(int) {
  AddMember32(&m_nX);
  AddMember32(&m_nY);
  AddStrMembers(&m_strEntryName);
}

int64_t cWorldMapEntry::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the record count
}

void cWorldMapEntry::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vRecords);
}

void cWorldMapEntry::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vRecords);
}

cWorldMap::cWorldMap() { SetDefault(); }

void cWorldMap::Declare(int) {
  AddMember32(&m_nMapWidth);
  AddMember32(&m_nMapHeight);
  AddMember32(&m_nPitch);
  AddMember32(&m_nPitch_Shift);
  AddMember32(&m_nStartX);
  AddMember32(&m_nStartY);
  AddMember32(&m_nBackColour);
  AddMember32(&m_bBackPicture);
  AddStrMembers(&m_strMapName);
  AddStrMembers(&m_strBackFile);
}

void cWorldMap::SetDefault() {
  Reset();
  m_strMapName = "ワールド";
  m_nStartX = 9;
  m_nStartY = 7;
  m_nBackColour = 16;
  m_bBackPicture = 0;
  // With no old cells SetSize has nothing to carry over, so the new grid is all chip 0: 15 rows of
  // pitch 32, 480 cells.
  m_vCells.clear();
  SetSize(20, 15);
  m_vEntries.clear();
  m_vAreas.assign(1, cWorldMapEntry());
  m_vAreas[0].m_strEntryName = "デフォルト";
  m_vAreas[0].m_vRecords.assign(1, cWorldMapRec());
  m_vAreas[0].m_vRecords[0].m_nVar2 = 1;
}

namespace {

// The shift of the smallest power of two not below width: how often width - 1
// can be halved before it reaches 0.
int PitchShiftFor(int width) {
  int shift = 0;
  // Width 20 runs 19, 9, 4, 2, 1, 0: shift 5, pitch 32. Width 16 runs 15, 7, 3, 1, 0: shift 4,
  // pitch 16. Starting from width - 1 keeps an exact power of two from being doubled.
  for (int rest = width - 1; rest > 0; rest /= 2) shift++;
  return shift;
}

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

// The new width and height must already be set. The source must be a separate vector, since
// m_vCells is overwritten before the copy. Going from width 20 to 40, the cell at column 3, row 2
// moves from index 2 * 32 + 3 = 67 to 2 * 64 + 3 = 131.
void cWorldMap::RebuildGrid(const cVector<int32_t>& source, int sourceShift, int sourceWidth,
                            int sourceHeight) {
  m_nPitch_Shift = PitchShiftFor(m_nMapWidth);
  m_nPitch = 1 << m_nPitch_Shift;
  m_vCells.assign(static_cast<size_t>(m_nMapHeight) << m_nPitch_Shift, 0);
  if (sourceShift < 0 || sourceShift > 30) return;
  int rows = std::min(sourceHeight, m_nMapHeight);
  int columns = std::min(sourceWidth, m_nMapWidth);
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < columns; c++) {
      int64_t from = (static_cast<int64_t>(r) << sourceShift) + c;
      // A source shorter than its stated size leaves the remaining cells at 0.
      if (from < 0 || from >= static_cast<int64_t>(source.size())) continue;
      m_vCells[(static_cast<size_t>(r) << m_nPitch_Shift) + c] = source[from];
    }
  }
}

// Only the grid is adapted: after shrinking, the start cell and entries may lie outside the map
// until Normalize runs.
int cWorldMap::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    WriteLogF("SetSize()で 0 を指定しました！");
    return 0;
  }
  cVector<int32_t> old;
  if (!m_vCells.empty()) {
    WriteLogF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", m_nMapWidth, m_nPitch,
              m_nPitch_Shift);
    old.swap(m_vCells);
  }
  // The old shape is noted before the members change, because the old cells can only be found with
  // the old shift.
  int oldWidth = m_nMapWidth, oldHeight = m_nMapHeight, oldShift = m_nPitch_Shift;
  m_nMapWidth = width;
  m_nMapHeight = height;
  RebuildGrid(old, oldShift, oldWidth, oldHeight);
  return 1;
}

int32_t cWorldMap::Cell(int column, int row) const {
  // The test uses the width, not the pitch: at width 20 and pitch 32, columns 20 to 31 are
  // padding, and column 32 would land in the next row.
  if (column < 0 || row < 0 || column >= m_nMapWidth || row >= m_nMapHeight) return 0;
  return m_vCells.At((row << m_nPitch_Shift) + column);
}

void cWorldMap::SetCell(int column, int row, int32_t chip) {
  if (column < 0 || row < 0 || column >= m_nMapWidth || row >= m_nMapHeight) return;
  m_vCells.At((row << m_nPitch_Shift) + column) = chip;
}

void cWorldMap::Load(cDataFile& file) {
  // The grid as it stands, for a file that stores no cells.
  cVector<int32_t> cells = m_vCells;
  // Taken before cRecord::Load replaces the members, since the copied cells are still laid out by
  // the old shift.
  int cellsShift = m_nPitch_Shift;
  int cellsWidth = m_nMapWidth, cellsHeight = m_nMapHeight;

  cRecord::Load(file);
  LoadRecordList(file, m_vChips);
  int32_t count = file.ReadCount(4);
  if (count > 0) {
    // The stored grid, laid out by the stored pitch when that one is sound.
    cells.assign(count, 0);
    // After a read failure the cells not reached keep the 0 from assign.
    for (int32_t i = 0; i < count && !file.Failed(); i++) cells[i] = file.ReadInt32();
    // The range test comes first so that 1 is never shifted by an invalid amount. Pitch 32 with
    // shift 5 is accepted; pitch 20 with shift 5 is not, and the shift is then worked out from the
    // width.
    bool soundPitch = m_nPitch_Shift >= 0 && m_nPitch_Shift <= 30 && m_nPitch == (1 << m_nPitch_Shift);
    cellsShift = soundPitch ? m_nPitch_Shift : PitchShiftFor(Clamp(m_nMapWidth, 1, kMaxWorldMapSide));
    cellsWidth = m_nMapWidth;
    cellsHeight = m_nMapHeight;
  }
  LoadRecordList(file, m_vEntries);
  LoadRecordList(file, m_vAreas);

  // The size decides the layout: the stored pitch, shift and cell count follow it.
  int width = Clamp(m_nMapWidth, 1, kMaxWorldMapSide);
  int height = Clamp(m_nMapHeight, 1, kMaxWorldMapSide);
  if (width != m_nMapWidth || height != m_nMapHeight)
    WriteReportF("WorldMap : size %d x %d out of range, taken as %d x %d", m_nMapWidth, m_nMapHeight,
                 width, height);
  m_nMapWidth = width;
  m_nMapHeight = height;
  RebuildGrid(cells, cellsShift, cellsWidth, cellsHeight);

  // Files before 812 get a fixed set of ten chips, 0 to 4 blocking and 5 to 9 passable. This must
  // precede Normalize, which checks the cells against the number of chips.
  if (file.Version() < 812) {
    m_vChips.resize(10);
    for (int i = 0; i < 10; i++) {
      cWorldChip& chip = m_vChips[i];
      chip.m_nImage = i;
      chip.m_bBlock = i < 5 ? 1 : 0;
      chip.m_strChipName = i < 5 ? "移動不可" : "移動可";
      chip.m_strChipText.clear();
    }
  }
  Normalize();
}

// Normalizing first changes the map in memory too. The cell count written includes the padding of
// each row, as Load expects with the stored pitch.
void cWorldMap::Save(cDataFile& file) {
  Normalize();
  cRecord::Save(file);
  SaveRecordList(file, m_vChips);
  file.WriteInt32(m_vCells.Count());
  for (int32_t cell : m_vCells) file.WriteInt32(cell);
  SaveRecordList(file, m_vEntries);
  SaveRecordList(file, m_vAreas);
}

void cWorldMap::Normalize() {
  if (m_nStartX >= m_nMapWidth) m_nStartX = m_nMapWidth - 1;
  if (m_nStartY >= m_nMapHeight) m_nStartY = m_nMapHeight - 1;
  if (m_nStartX < 0) m_nStartX = 0;
  if (m_nStartY < 0) m_nStartY = 0;
  const uint32_t chips = static_cast<uint32_t>(m_vChips.size());
  for (int r = 0; r < m_nMapHeight; r++) {
    for (int c = 0; c < m_nMapWidth; c++) {
      int32_t& cell = m_vCells.At((r << m_nPitch_Shift) + c);
      // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and fails
      // like any index past the last chip.
      if (static_cast<uint32_t>(cell) >= chips) cell = 0;
    }
  }
  auto outside = [this](const cWorldMapEntry& e) {
    return e.m_nX < 0 || e.m_nY < 0 || e.m_nX >= m_nMapWidth || e.m_nY >= m_nMapHeight;
  };
  // Erasing moves later entries, so pointers obtained from FindEntryAt must not be kept across
  // this call.
  m_vEntries.erase(std::remove_if(m_vEntries.begin(), m_vEntries.end(), outside), m_vEntries.end());
}

cWorldMapEntry* cWorldMap::FindEntryAt(int column, int row) {
  for (cWorldMapEntry& e : m_vEntries)
    if (e.m_nX == column && e.m_nY == row) return &e;
  return nullptr;
}

std::string StageBaseName(const std::string& stageFile, bool* numbered) {
  std::string name = stageFile;
  StripExt(name);
  // The last "-1" counts and everything from it on is dropped: "a-1-1" becomes "a-1.", while
  // "w1-2" has none and becomes "w1-2.".
  size_t dash = name.rfind("-1");
  if (numbered) *numbered = dash != std::string::npos;
  if (dash != std::string::npos) name.erase(dash);
  return name + ".";
}

// Searches the entries only, not the areas.
int cWorldMap::HasStage(const std::string& name, int first, int second, int third) const {
  for (const cWorldMapEntry& e : m_vEntries) {
    for (const cWorldMapRec& rec : e.m_vRecords) {
      if (rec.m_nKind != WORLD_REC_STAGE) continue;
      if (StageBaseName(rec.m_strStageFile) != name) continue;
      // first only tells whether a variation is wanted; its value is not compared. With 1, 2, 3 a
      // record holding 4, 2, 3 matches. With first 0 the record's m_nVar1 must be 0, and second
      // and third are ignored.
      if (first != 0) {
        if (rec.m_nVar1 != 0 && rec.m_nVar2 == second && rec.m_nVar3 == third) return 1;
      } else if (rec.m_nVar1 == 0) {
        return 1;
      }
    }
  }
  return 0;
}
