// The whole program headless, started straight into a builder stage: set up,
// faded in, its banners (none for the editor) and the play state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/process_start.h"
#include "foundation/fatal.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

// The stage scene, watched: its states frame by frame; it asks the program
// to close on its third frame of play.
std::vector<int> g_states;
int g_heroes = 0;

class cWatchedStage : public cStage {
 public:
  void Run() override {
    cStage::Run();
    g_states.push_back(m_nState);
    if (m_nState == 2 && ++m_nPlayed == 3) {
      g_heroes = static_cast<int>(g_Heroes.size());
      RequestWindowClose(nullptr);
    }
  }
  int m_nPlayed = 0;
};

cScene* MakeWatched(iStageLink** link) {
  auto* stage = new cWatchedStage;
  if (link) *link = stage;
  return stage;
}

class DirectStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeWatched);
    SetSceneFactory(kSceneTitle, testing_support::MakeEscapeTitle);
    g_states.clear();
    g_heroes = 0;
  }
  void TearDown() override {
    SetSceneFactory(kSceneStage, nullptr);
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
    ResetProgramState();
  }
  void WriteProject(bool freeStage) {
    builder::cProjectBuilder p;
    builder::cStageBuilder& s = p.AddStage("T", 30, 15);
    const int ground = s.AddBlock(builder::SolidBlock(1));
    s.BlockRow(ground, 0, 29, 14);
    s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
    s.Data().m_bStageBanner = 1;
    s.Data().m_bStartBanner = 0;
    if (freeStage) p.Ini().emplace_back(DefaultIniKeys().At(kIniFreeStage).m_strKey, "data\\stg4\\T.stg4");
    p.Write(fs::current_path());
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteNoAskBootData();
  }
  static int Count(int state) { return static_cast<int>(std::count(g_states.begin(), g_states.end(), state)); }
  testing_support::TempDir dir_;
};

TEST_F(DirectStageTest, FreeStageIsSetUpFadesInShowsItsBannerAndPlays) {
  WriteProject(true);
  ASSERT_EQ(testing_support::RunHeadless(), 0);
  EXPECT_TRUE(testing_support::g_shownBoxes.empty()) << testing_support::g_shownBoxes.front();
  ASSERT_FALSE(g_states.empty());
  EXPECT_GE(Count(0), 1);       // the fade-in
  EXPECT_EQ(Count(1), 80);      // the stage banner's 79 frames and the frame entering play
  EXPECT_GE(Count(2), 3);  // the close takes a frame or so
  EXPECT_EQ(g_heroes, 1);
}

TEST_F(DirectStageTest, TheEditorsStageShowsNoBanner) {
  WriteProject(false);
  ASSERT_EQ(testing_support::RunHeadless({"-editor", "data\\stg4\\T.stg4"}), 0);
  ASSERT_FALSE(g_states.empty());
  EXPECT_EQ(Count(1), 1);
  EXPECT_GE(Count(2), 3);  // the close takes a frame or so
}

// The editor's stage file taken as the game's entry takes its command line: a
// name typed with 〜 (U+301C, whose Shift-JIS form reads back as U+FF5E) finds
// the file named with it, its newest numbered version or else the file itself.
TEST_F(DirectStageTest, TheEditorsStageNamedWithAWaveDashIsPlayedNumberedOrNot) {
  WriteProject(false);
  const char* const argv[] = {"game", "-editor", reinterpret_cast<const char*>(u8"data\\stg4\\T\u301C1.stg4")};
  const char* locale = getenv("LC_ALL");
  const std::string kept = locale ? locale : "";
  setenv("LC_ALL", "C", 1);  // read as UTF-8
  GameCommandLine line;
  const bool taken = StartGameProcess(3, argv, line);
  locale ? setenv("LC_ALL", kept.c_str(), 1) : unsetenv("LC_ALL");
  ASSERT_TRUE(taken);
  fs::path onDisk = "data/stg4/T.stg4_000";
  for (const char8_t* name : {u8"data/stg4/T\u301C1.stg4_000", u8"data/stg4/T\u301C1.stg4"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(name));
    fs::rename(onDisk, fs::path(name));
    onDisk = name;
    g_states.clear();
    ASSERT_EQ(testing_support::RunHeadless({line.Values()[1], line.Values()[2]}), 0);
    EXPECT_TRUE(testing_support::g_shownBoxes.empty()) << testing_support::g_shownBoxes.front();
    EXPECT_GE(Count(2), 3);
    ResetProgramState();
  }
}

}  // namespace
