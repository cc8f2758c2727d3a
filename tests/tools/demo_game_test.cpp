// The demo's play folder: every file start-up loads, every file the project
// names, and the same bytes each time it is written.
#include <gtest/gtest.h>

#include <map>

#include "database/media_defs.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "graphics/surface_table.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "project/system_data.h"
#include "project/world_map.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/files.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = testing_support::ReadAll(e.path());
  return files;
}

class DemoGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    builder::WriteDemoGame(dir_.path() / "play");
  }
  fs::path Play(const std::string& name) const { return builder::ProjectPath(dir_.path() / "play", name); }

  testing_support::TempDir dir_;
};

TEST_F(DemoGameTest, HoldsEveryFileStartUpLoads) {
  for (const char* f : {"System.ini", "default\\System.dat", "default\\WorldMap.dat", "default\\CommonPalette.cplt4",
                        "default\\database\\AnimeSet.dat", "default\\database\\Anime.dat",
                        "default\\database\\Bmp_CharaExc.dat", "default\\database\\SwordType.dat",
                        "default\\database\\Effect.dat", "default\\database\\CharaEffect.dat",
                        "default\\database\\ScrEffect.dat", "default\\database\\Picture.dat",
                        "default\\database\\Sound.dat", "default\\database\\Bgm.dat", "bgm\\Title.mid"})
    EXPECT_TRUE(fs::is_regular_file(Play(f))) << f;
  // Every bitmap of the surface table but the stage's background placeholders,
  // optional ones included.
  cBmpDesc table[kSurfaceTableSize];
  InitSurfaceTable(table);
  int bitmaps = 0;
  for (int i = 0; i < kSurfaceTableSize; ++i) {
    if (i >= 56 && i <= 63) continue;
    const std::string name = table[i].m_szFileName;
    if (name == "E") continue;
    ++bitmaps;
    const std::string bytes = testing_support::ReadAll(Play(name));
    ASSERT_GT(bytes.size(), 54u) << name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 8) << name;
  }
  EXPECT_GT(bitmaps, 20);
}

TEST_F(DemoGameTest, EveryFileTheProjectNamesExists) {
  const fs::path data = dir_.path() / "play" / "default";
  cSystemData sys;
  ASSERT_EQ(sys.LoadFile((data / "System.dat").string()), 1);
  for (const std::string& sound : sys.m_vSysSoundNames) EXPECT_TRUE(fs::is_regular_file(Play(sound))) << sound;

  cVector<cBgmDef> music;
  {
    std::unique_ptr<cDataFile> f = OpenDataFile((data / "database" / "Bgm.dat").string());
    ASSERT_TRUE(f);
    LoadRecordList(*f, music);
    CloseDataFile(f);
  }
  ASSERT_GE(music.Count(), 6);
  bool ogg = false;
  for (int i = 2; i < music.Count(); ++i) {
    EXPECT_TRUE(fs::is_regular_file(Play(music.At(i).m_strFile))) << music.At(i).m_strFile;
    ogg |= music.At(i).m_strFile.ends_with(".ogg");
  }
  EXPECT_TRUE(ogg);

  cWorldMap map;
  ASSERT_EQ(map.LoadFile((data / "WorldMap.dat").string()), 1);
  ASSERT_EQ(map.m_vEntries.Count(), 4);  // the three stages and the sign at the story's end
  for (const cWorldMapEntry& e : map.m_vEntries) {
    // The record names the stage from the project's folder; the numbered load
    // finds its newest file.
    EXPECT_EQ(e.m_vRecords.At(0).m_strStageFile, "data\\stg4\\" + e.m_strEntryName + ".stg4");
    const std::string file = e.m_strEntryName + ".stg4_000";
    cStageData& stage = g_PlayStage;
    ASSERT_EQ(stage.LoadFile((data / "stg4" / file).string()), 1) << file;
    EXPECT_TRUE(stage.HasHero()) << file;
    EXPECT_GT(stage.m_vBlocks.Count(), 50) << file;
    EXPECT_GT(stage.m_vItems.Count(), 0) << file;
    for (const cStageSubRec& layer : stage.m_vBackLayers)
      EXPECT_TRUE(fs::is_regular_file(Play(layer.m_strFile))) << layer.m_strFile;
  }
}

// An 8-bit bitmap's pixel (x, y) counted from the top, read straight from the
// file: the pixel data's offset at byte 10, width at 18, height at 22, rows
// bottom-up and padded to four bytes.
int PixelAt(const std::string& bmp, int x, int y) {
  auto le32 = [&](size_t at) {
    return int(uint8_t(bmp[at]) | uint8_t(bmp[at + 1]) << 8 | uint8_t(bmp[at + 2]) << 16 | uint8_t(bmp[at + 3]) << 24);
  };
  const int width = le32(18), height = le32(22), stride = (width + 3) / 4 * 4;
  return uint8_t(bmp[le32(10) + size_t(height - 1 - y) * stride + x]);
}

// Drawn pixels (not the transparent index 0) of the square cell at (x, y).
int DrawnPixels(const std::string& bmp, int x, int y, int size) {
  int n = 0;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) n += PixelAt(bmp, x + i, y + j) != 0;
  return n;
}

TEST_F(DemoGameTest, EveryAccessoryCellTheFrontEndUsesIsDrawn) {
  const std::string acc = testing_support::ReadAll(Play("bmp\\Accessory.bmp"));
  ASSERT_GT(acc.size(), 54u);
  struct Cell {
    const char* what;
    int x, y, size;
  } const cells[] = {
      {"title and challenge cursor", 0, 0, 32}, {"menu cursor", 64, 0, 16},   {"scroll bar thumb", 64, 16, 16},
      {"scroll bar track", 80, 16, 16},         {"map lives icon", 0, 48, 16}, {"ranking marker", 16, 48, 16},
      {"small cursor", 0, 64, 16},              {"edited entry cursor", 0, 80, 16},
      {"cleared mark, hero right", 0, 96, 32},  {"hero right 2", 32, 96, 32}, {"hero down", 0, 64, 32},
      {"hero down 2", 32, 64, 32},              {"hero up", 64, 64, 32},      {"hero up 2", 96, 64, 32},
      {"hero left", 64, 96, 32},                {"hero left 2", 96, 96, 32},
  };
  for (const Cell& c : cells) EXPECT_GE(DrawnPixels(acc, c.x, c.y, c.size), 12) << c.what;
  // The map hero's figure keeps to each cell's right half: in the cell facing
  // down the left half holds the two small cursors.
  EXPECT_EQ(DrawnPixels(acc, 64, 64, 16), 0);
  EXPECT_EQ(DrawnPixels(acc, 32, 64, 16), 0);
}

TEST_F(DemoGameTest, TheSeaOfTheWorldMapIsItsBackgroundPicture) {
  cWorldMap map;
  ASSERT_EQ(map.LoadFile((dir_.path() / "play" / "default" / "WorldMap.dat").string()), 1);
  EXPECT_EQ(map.m_bBackPicture, 1);
  EXPECT_EQ(map.m_strBackFile, "bmp\\WorldBack.bmp");
  // Chip 0 fills the sea cells; its image is an empty cell of the chip sheet
  // (five 32-pixel chips a row), so the picture shows through.
  ASSERT_GT(map.m_vChips.Count(), 1);
  EXPECT_EQ(map.Cell(0, 0), 0);
  const int image = map.m_vChips.At(0).m_nImage;
  const std::string chips = testing_support::ReadAll(Play("bmp\\WorldMapChip.bmp"));
  EXPECT_EQ(DrawnPixels(chips, image % 5 * 32, image / 5 * 32, 32), 0);
  const int grass = map.m_vChips.At(1).m_nImage;
  EXPECT_EQ(DrawnPixels(chips, grass % 5 * 32, grass / 5 * 32, 32), 32 * 32);
  const std::string back = testing_support::ReadAll(Play(map.m_strBackFile));
  EXPECT_EQ(DrawnPixels(back, 0, 0, 32), 32 * 32);
}

// The face is proportional: glyphs left at their cells' left edge would leave
// a gap after every narrow one ("MI ND").
TEST_F(DemoGameTest, TheNormalFontCentresItsGlyphs) {
  cSystemData sys;
  ASSERT_EQ(sys.LoadFile((dir_.path() / "play" / "default" / "System.dat").string()), 1);
  EXPECT_NE(sys.m_nFontOptionC, 0);
}

TEST_F(DemoGameTest, WritingTwiceGivesTheSameBytes) {
  builder::WriteDemoGame(dir_.path() / "again");
  const auto first = Snapshot(dir_.path() / "play");
  const auto second = Snapshot(dir_.path() / "again");
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    auto it = second.find(name);
    ASSERT_NE(it, second.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name;
  }
}

}  // namespace
