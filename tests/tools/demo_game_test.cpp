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
  ASSERT_EQ(map.m_vEntries.Count(), 3);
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
