// A project written by the builder loads back through the program's own loaders.
#include <gtest/gtest.h>

#include "app/ini/system_ini.h"
#include "database/database.h"
#include "database/palette.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "project/player_settings.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "project/system_data.h"
#include "project/world_map.h"
#include "support/temp_dir.h"
#include "tools/builder/project/project_builder.h"

namespace {

// Builds projects in memory, has the builder write them as files into a temporary folder, and
// checks what landed there. The first test fills a builder with sample data, writes it once and
// reads each part back through the loaders, which find the files by paths relative to the working
// directory; the second looks only at which files and folders exist. The fixture must therefore
// enter the folder before anything is opened. The database and the play stage are loaded into
// globals, which outlive the test.
class ProjectBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the report is opened: its relative name then falls inside the temporary folder.
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    // A process-wide flag, cleared so that a value left by an earlier test does not carry over.
    bQuit = 0;
  }
  testing_support::TempDir dir_;
};

TEST_F(ProjectBuilderTest, EveryFileLoadsBackWithItsLists) {
  builder::cProjectBuilder p;
  p.System().m_strTitle = "Round Trip";
  p.System().m_vSysSoundNames.At(3) = "wave\\Refuse.wav";
  cBgmDef bgm;
  bgm.m_strName = "tune";
  bgm.m_strFile = "bgm\\Tune.mid";
  p.Database().m_vBgm.push_back(bgm);
  p.CommonPalette().m_vBlock.push_back(builder::SolidBlock(3));
  p.CommonPalette().m_vItem.push_back(builder::ItemDef("coin", 0));

  builder::cStageBuilder& s = p.AddStage("First", 30, 12);
  // The returned numbers are what the placement calls below take to name a definition.
  const int ground = s.AddBlock(builder::SolidBlock(1));
  const int hero = s.AddChara(builder::HeroDef());
  const int enemy = s.AddChara(builder::EnemyDef("foe", 1, 4, 150));
  const int coin = s.AddItem(builder::ItemDef("coin", 0));
  // Both ends of the row count: columns 0 to 29 give 30 blocks, on row 11, the last of a stage 12
  // high.
  s.BlockRow(ground, 0, 29, 11).Hero(hero, 2, 10).Chara(enemy, 20, 10).Item(coin, 5, 8).Item(coin, 6, 8);
  // The two rates differ, so a mix-up of across and down would show in the check of m_dRateY.
  s.Background("bmp\\back\\Sky.bmp", 0.5, 0.25);
  s.Text("hello");
  s.Text("second line");

  p.AddMapStage(3, 4, "First", "FIRST");
  p.Options().m_nBgmVolume = 3;
  p.Ini().push_back({"Replay_On", "1"});
  p.Write(dir_.path());

  cSystemData sys;
  ASSERT_EQ(sys.LoadFile("data\\System.dat"), 1);
  EXPECT_EQ(sys.m_strTitle, "Round Trip");
  EXPECT_EQ(sys.m_vSysSoundNames.At(3), "wave\\Refuse.wav");
  EXPECT_EQ(sys.m_vIniKeys.Count(), 11);

  ASSERT_EQ(g_Database.LoadDatabase(), 1);
  ASSERT_EQ(g_Database.m_vBgm.Count(), 3);
  // The added tune is third of three: two entries come before it, so its index is 2, not 0.
  EXPECT_EQ(g_Database.m_vBgm.At(2).m_strFile, "bgm\\Tune.mid");
  EXPECT_EQ(g_Database.m_vAnimeSet.Count(), 1);

  cPalette common;
  ASSERT_EQ(common.LoadFile("data\\CommonPalette.cplt4"), 1);
  EXPECT_EQ(common.m_vBlock.Count(), 2);
  // One block precedes the added one, which puts graphic 3 at index 1; the coin below sits at 1
  // likewise.
  EXPECT_EQ(common.m_vBlock.At(1).m_sGraphic, 3);
  EXPECT_EQ(common.m_vItem.At(1).m_strName, "coin");

  cWorldMap map;
  ASSERT_EQ(map.LoadFile("data\\WorldMap.dat"), 1);
  ASSERT_EQ(map.m_vEntries.Count(), 1);
  EXPECT_EQ(map.m_vEntries.At(0).m_nX, 3);
  ASSERT_EQ(map.m_vEntries.At(0).m_vRecords.Count(), 1);
  EXPECT_EQ(map.m_vEntries.At(0).m_vRecords.At(0).m_strStageFile, "data\\stg4\\First.stg4");

  // Loaded as the game loads a stage: into the play stage, whose palette the
  // placements refer to.
  cStageData& stage = g_PlayStage;
  // The map's record names First.stg4, while the file loaded here carries the suffix _000.
  ASSERT_EQ(stage.LoadFile("data\\stg4\\First.stg4_000"), 1);
  EXPECT_EQ(stage.m_nWidth, 30);
  EXPECT_EQ(stage.m_nHeight, 12);
  EXPECT_EQ(stage.m_vBlocks.Count(), 30);
  // The row is stored left to right, so the last of the 30 blocks stands at column 29.
  EXPECT_EQ(stage.m_vBlocks.At(29).m_sPlaceX, 29);
  EXPECT_EQ(stage.m_vBlocks.At(29).m_sPlaceY, 11);
  ASSERT_EQ(stage.m_vCharas.Count(), 2);
  // The hero was placed before the enemy, hence index 0 for it and 1 for the foe with its score of
  // 150.
  EXPECT_EQ(stage.FindHeroIndex(), 0);
  EXPECT_EQ(stage.m_vCharas.At(1).m_nScore, 150);
  EXPECT_EQ(stage.m_vItems.Count(), 2);
  ASSERT_EQ(stage.m_vBackLayers.Count(), 1);
  EXPECT_EQ(stage.m_vBackLayers.At(0).m_strFile, "bmp\\back\\Sky.bmp");
  EXPECT_DOUBLE_EQ(stage.m_vBackLayers.At(0).m_dRateY, 0.25);
  ASSERT_GE(stage.m_vTexts.Count(), 2);
  EXPECT_EQ(stage.m_vTexts.At(1).m_strText, "second line");

  cOptionData options;
  ASSERT_EQ(options.LoadFile("user_data\\Option.dat"), 1);
  EXPECT_EQ(options.m_nBgmVolume, 3);

  SysIniSettings ini{};
  ASSERT_EQ(ReadSystemIni("System.ini", ini, DefaultIniKeys()), 1);
  // The struct starts zeroed, so a 1 here can come only from the reading.
  EXPECT_EQ(ini.m_Replay[kIniReplayOn].m_bGiven, 1);
  EXPECT_EQ(ini.m_Replay[kIniReplayOn].m_nValue, 1);
}

TEST_F(ProjectBuilderTest, DefaultProjectWritesOnlyWhatWasAskedFor) {
  builder::cProjectBuilder p;
  // The second argument takes the place of data as the folder's name; System.ini stays beside that
  // folder, not in it.
  p.Write(dir_.path(), "default");
  for (const char* f : {"default/System.dat", "default/WorldMap.dat", "default/CommonPalette.cplt4",
                        "default/database/Sound.dat", "System.ini"})
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / f)) << f;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "data"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "user_data"));
}

}  // namespace
