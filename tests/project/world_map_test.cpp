/*
 * Checks the grid, the loading repairs and the searches of cWorldMap. The helpers build map files
 * from blocks of ints and strings in stored order, so a test can store sizes, cells or entries
 * that contradict each other; layout_bytes then loads them into a map. The grid tests call
 * SetSize, SetCell and Cell directly and compare with the raw cell array, whose rows are a power
 * of two apart. The loading tests cover old versions and damaged sizes, and the last test looks up
 * entries and stage files in a map built in memory.
 */
#include "project/world_map.h"

#include <gtest/gtest.h>

#include "database/layout_bytes.h"
#include "progress_bytes.h"

using namespace progress_bytes;

namespace {

// The fixed second string gives every chip a text, so the old-version test can see that it is
// replaced by an empty one.
std::string Chip(int value, int block, int image, const std::string& name) {
  return Body({value, block, image}, {name, "text"});
}

// A stage record of a version-800 file (need total and variation values stored).
std::string StageRec(const std::string& file, int var1, int var2, int var3) {
  // Fourteen ints: the ten that a version-208 record has, then the need total (0 here) and the
  // three variation values.
  return Body({0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, var1, var2, var3}, {"title", file});
}

// The position and the name form one block; the records follow it with their own count in front.
std::string Entry(int x, int y, const std::vector<std::string>& records) {
  std::string s = Body({x, y}, {"entry"}) + I32(static_cast<int32_t>(records.size()));
  for (const std::string& r : records) s += r;
  return s;
}

// A map file: base values, chips, cells, entries, no areas.
std::string MapFile(int version, std::vector<int32_t> base, const std::vector<std::string>& chips,
                    const std::vector<int32_t>& cells, const std::vector<std::string>& entries) {
  // The width, height, pitch and shift are written just as given, even if they do not fit each
  // other or the number of cells. The closing 0 is the count of areas.
  std::string s = I32(version) + Body(base, {"map", ""}) + I32(static_cast<int32_t>(chips.size()));
  for (const std::string& c : chips) s += c;
  s += I32(static_cast<int32_t>(cells.size()));
  for (int32_t c : cells) s += I32(c);
  s += I32(static_cast<int32_t>(entries.size()));
  for (const std::string& e : entries) s += e;
  return s + I32(0);
}

}  // namespace

TEST(WorldMap, SetSizeGivesPitchShiftAndCells) {
  struct Case {
    // The pitch is the smallest power of two that holds the width, and the shift is its exponent:
    // width 33 needs 64 = 1 << 6, while 32 fits exactly. Cells are counted by pitch, so 33 x 2
    // takes 128 of them, not 66.
    int width, height, pitch, shift;
  } cases[] = {{20, 15, 32, 5}, {33, 2, 64, 6}, {1, 1, 1, 0}, {32, 3, 32, 5}, {2, 2, 2, 1}};
  for (const Case& c : cases) {
    cWorldMap map;
    ASSERT_EQ(map.SetSize(c.width, c.height), 1);
    EXPECT_EQ(map.m_nPitch, c.pitch) << c.width;
    EXPECT_EQ(map.m_nPitch_Shift, c.shift) << c.width;
    EXPECT_EQ(map.m_vCells.Count(), c.height * c.pitch) << c.width;
  }
}

TEST(WorldMap, SetSizeRefusesEmptySizesAndKeepsCellsWhenGrowing) {
  cWorldMap map;
  // The last cell of the default 20 x 15 map, which a wrong move of the rows would lose first.
  map.SetCell(19, 14, 3);
  map.SetCell(4, 2, 7);
  EXPECT_EQ(map.SetSize(0, 10), 0);
  EXPECT_EQ(map.SetSize(10, -1), 0);
  EXPECT_EQ(map.m_nMapWidth, 20);
  EXPECT_EQ(map.m_vCells.Count(), 15 * 32);

  ASSERT_EQ(map.SetSize(40, 20), 1);
  EXPECT_EQ(map.Cell(19, 14), 3);
  EXPECT_EQ(map.Cell(4, 2), 7);
  // The pitch grows from 32 to 64, so this cell moves from index 467 to 915. Resizing the array
  // without moving the rows would leave the value in another cell.
  EXPECT_EQ(map.m_vCells[(14 << 6) + 19], 3);
  EXPECT_EQ(map.Cell(39, 19), 0);
  EXPECT_EQ(map.Cell(20, 14), 0);

  // Shrinking keeps what still fits: (4, 2) is now the last cell of the map, and the pitch drops
  // to 8.
  ASSERT_EQ(map.SetSize(5, 3), 1);
  EXPECT_EQ(map.Cell(4, 2), 7);
  EXPECT_EQ(map.m_vCells.Count(), 3 * 8);
}

TEST(WorldMap, DefaultsAndRoundTrip) {
  cWorldMap map;
  EXPECT_EQ(map.m_nStartX, 9);
  EXPECT_EQ(map.m_nStartY, 7);
  EXPECT_EQ(map.m_nBackColour, 16);
  ASSERT_EQ(map.m_vAreas.Count(), 1);
  EXPECT_EQ(map.m_vAreas[0].m_strEntryName, "デフォルト");
  EXPECT_EQ(map.m_vAreas[0].m_vRecords[0].m_nVar2, 1);

  // Cell values are chip numbers, and loading sets a number without a chip to 0. Four chips keep
  // the cell value 2 valid through the round trip.
  map.m_vChips.resize(4);
  map.SetCell(3, 4, 2);
  map.m_vEntries.resize(1);
  // A new entry already has one record, so index 0 can be used without adding any.
  map.m_vEntries[0].m_nX = 5;
  map.m_vEntries[0].m_nY = 6;
  map.m_vEntries[0].m_vRecords[0].m_strStageFile = "data\\stg4\\a.stg4_000";
  map.m_vEntries[0].m_vRecords[0].m_nNeedTotal = 1234;
  std::string bytes = layout_bytes::SaveToBytes(map);

  cWorldMap back;
  layout_bytes::LoadFromBytes(back, bytes);
  EXPECT_EQ(back.m_vChips.Count(), 4);
  EXPECT_EQ(back.Cell(3, 4), 2);
  ASSERT_EQ(back.m_vEntries.Count(), 1);
  EXPECT_EQ(back.m_vEntries[0].m_vRecords[0].m_nNeedTotal, 1234);
  EXPECT_EQ(back.m_vEntries[0].m_vRecords[0].m_strStageFile, "data\\stg4\\a.stg4_000");
  EXPECT_EQ(layout_bytes::SaveToBytes(back), bytes);
}

TEST(WorldMap, OldVersionGetsTenChipsAndNormalizes) {
  // 20 x 15, pitch 32; a cell names chip 12; an entry lies at column 25.
  std::vector<int32_t> cells(15 * 32, 1);
  // Row 2 starts at 2 * 32 = 64, so this is index 67, the cell (3, 2).
  cells[(2 << 5) + 3] = 12;
  // The file's three chips, with images 5 to 7, give way to ten standard ones. Column 25 lies
  // inside the pitch of 32 but outside the width of 20, so that entry is dropped and the one at
  // (3, 3) remains.
  std::string bytes =
      MapFile(800, {20, 15, 32, 5, 9, 7, 16, 0}, {Chip(0, 0, 5, "a"), Chip(0, 0, 6, "b"), Chip(0, 0, 7, "c")},
              cells, {Entry(25, 1, {StageRec("x.stg4_000", 0, 0, 0)}), Entry(3, 3, {StageRec("y.stg4_000", 0, 0, 0)})});
  cWorldMap map;
  layout_bytes::LoadFromBytes(map, bytes);
  ASSERT_EQ(map.m_vChips.Count(), 10);
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(map.m_vChips[i].m_nImage, i);
    EXPECT_EQ(map.m_vChips[i].m_bBlock, i < 5 ? 1 : 0);
    EXPECT_EQ(map.m_vChips[i].m_strChipName, i < 5 ? "移動不可" : "移動可");
    EXPECT_EQ(map.m_vChips[i].m_strChipText, "");
  }
  // Chip 12 of a 10-chip map is chip 0.
  EXPECT_EQ(map.Cell(3, 2), 0);
  EXPECT_EQ(map.Cell(4, 2), 1);
  ASSERT_EQ(map.m_vEntries.Count(), 1);
  EXPECT_EQ(map.m_vEntries[0].m_nX, 3);
}

TEST(WorldMap, NeedTotalOfVersion208RecordsIsZero) {
  // A version-208 record: ten ints, no need total, no variation values.
  std::string rec = Body({0, 1, 2, 0, 0, 0, 0, 0, 0, 0}, {"t", "s.stg4_000"});
  std::string bytes = MapFile(208, {20, 15, 32, 5, 9, 7, 16, 0}, {Chip(0, 0, 0, "a")}, {}, {Entry(1, 1, {rec})});
  cWorldMap map;
  map.m_vEntries.resize(1);
  // A value left over from before the load, so the 0 below proves that loading sets the field even
  // though the file does not store it.
  map.m_vEntries[0].m_vRecords[0].m_nNeedTotal = 55;
  layout_bytes::LoadFromBytes(map, bytes);
  ASSERT_EQ(map.m_vEntries.Count(), 1);
  EXPECT_EQ(map.m_vEntries[0].m_vRecords[0].m_nNeedTotal, 0);
  EXPECT_EQ(map.m_vEntries[0].m_vRecords[0].m_strStageFile, "s.stg4_000");
  // No cells stored: the grid keeps its cells and fits the size.
  EXPECT_EQ(map.m_vCells.Count(), 15 * 32);
}

TEST(WorldMap, DamagedSizesAreRepaired) {
  // Width 33 stored with pitch 8 / shift 3 and too few cells; start outside.
  std::vector<int32_t> cells(10, 1);
  // The start position is moved to the nearest cell inside the map: 50 becomes 32, the last
  // column, and -3 becomes 0.
  std::string bytes = MapFile(988, {33, 2, 8, 3, 50, -3, 16, 0}, {Chip(0, 0, 0, "a"), Chip(0, 0, 1, "b")}, cells, {});
  cWorldMap map;
  layout_bytes::LoadFromBytes(map, bytes);
  EXPECT_EQ(map.m_nPitch, 64);
  EXPECT_EQ(map.m_nPitch_Shift, 6);
  EXPECT_EQ(map.m_vCells.Count(), 2 * 64);
  EXPECT_EQ(map.m_nStartX, 32);
  EXPECT_EQ(map.m_nStartY, 0);
  // Cells read with the stored layout (row 1 starts at 8), the rest 0.
  EXPECT_EQ(map.Cell(7, 0), 1);
  // With the stored pitch of 8, the ten cells fill row 0 up to column 7 and the first two columns
  // of row 1. Reading them with the repaired pitch of 64 would put all ten into row 0 and leave
  // this cell 0.
  EXPECT_EQ(map.Cell(1, 1), 1);
  EXPECT_EQ(map.Cell(2, 1), 0);
  EXPECT_EQ(map.Cell(32, 1), 0);

  // A size no map has is brought into range instead of filling memory.
  std::string huge = MapFile(988, {2000000000, -4, 32, 5, 9, 7, 16, 0}, {}, {}, {});
  cWorldMap big;
  layout_bytes::LoadFromBytes(big, huge);
  EXPECT_EQ(big.m_nMapWidth, kMaxWorldMapSide);
  EXPECT_EQ(big.m_nMapHeight, 1);
  // One row of this width takes exactly that many cells because the largest side is itself a power
  // of two, so the pitch equals the width.
  EXPECT_EQ(big.m_vCells.Count(), kMaxWorldMapSide);
}

TEST(WorldMap, FindEntryAtAndHasStage) {
  cWorldMap map;
  map.m_vEntries.resize(3);
  // Fills the position and the first record of an entry, the one record that the searches below
  // need.
  auto setRec = [&](int e, int x, int y, int kind, const char* file, int v1, int v2, int v3) {
    map.m_vEntries[e].m_nX = x;
    map.m_vEntries[e].m_nY = y;
    cWorldMapRec& r = map.m_vEntries[e].m_vRecords[0];
    r.m_nKind = kind;
    r.m_strStageFile = file;
    r.m_nVar1 = v1;
    r.m_nVar2 = v2;
    r.m_nVar3 = v3;
  };
  setRec(0, 1, 1, WORLD_REC_STAGE, "data\\stg4\\w1-1.stg4_000", 0, 0, 0);
  setRec(1, 2, 1, WORLD_REC_STAGE, "data\\stg4\\a-1b-1.stg4_000", 1, 5, 2);
  setRec(2, 2, 1, WORLD_REC_ROAD, "data\\stg4\\road.stg4_000", 0, 0, 0);

  // Entries 1 and 2 share this position, and the first in the list is returned.
  EXPECT_EQ(map.FindEntryAt(2, 1), &map.m_vEntries[1]);
  EXPECT_EQ(map.FindEntryAt(cIntPair(1, 1)), &map.m_vEntries[0]);
  EXPECT_EQ(map.FindEntryAt(3, 1), nullptr);

  // The names asked for end in a dot and leave out the "-1" of the stored file name. For "a-1b-1"
  // only the last "-1" is left out, so "a-1b." matches and "a." does not. The three variation
  // values must agree as well.
  struct Case {
    const char* name;
    int first, second, third, found;
  } cases[] = {
      {"data\\stg4\\w1.", 0, 0, 0, 1},
      {"data\\stg4\\w1.", 1, 0, 0, 0},      // the record has no variation
      {"data\\stg4\\a-1b.", 1, 5, 2, 1},    // the last "-1" counts
      {"data\\stg4\\a-1b.", 1, 5, 3, 0},
      {"data\\stg4\\a.", 1, 5, 2, 0},
      {"data\\stg4\\road.", 0, 0, 0, 0},    // not a stage record
  };
  for (const Case& c : cases)
    EXPECT_EQ(map.HasStage(c.name, c.first, c.second, c.third), c.found) << c.name << " " << c.third;
}
