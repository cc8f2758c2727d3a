// A tour of the demo's other title entries, headless, by the scripts in
// tests/data/tour: the challenge list plays "c01-1" and its pause menu's quit
// comes back to the title; the free-play list shows the demo's stage files and
// plays one; the sound-effect volume raised in the options is still set when
// the program starts again in the same folder. Every scene's first frame
// after its fade-in shows a picture, and the report holds no line past the
// start-up report.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_services.h"
#include "frontend/stage_file_list.h"
#include "objects/world/object_services.h"
#include "project/stage_globals.h"
#include "stage/headless_play.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(GAME_TEST_DATA) / "tour";

// The stage files loaded for play when the stage scene was entered, in order.
std::vector<std::string> g_entered;

class cWatchedStage : public cStage {
 public:
  void Init() override {
    cStage::Init();
    g_entered.push_back(g_PlayStage.m_strPath);
  }
};

cScene* MakeWatchedStage(iStageLink** link) {
  auto* stage = new cWatchedStage;
  if (link) *link = stage;
  return stage;
}


// The frame was written and is not one colour.
void ExpectPicture(const std::string& file) {
  const testing_support::BmpPixels f = testing_support::ReadBmp24(file);
  ASSERT_EQ(f.width, 640) << file;
  ASSERT_EQ(f.height, 480) << file;
  EXPECT_TRUE(f.Varied()) << file << " is blank";
}

// Option.dat's sound-effect volume, read as stored: the version (988), the
// member count (8), then joystick, colour, music volume, sound-effect volume.
int StoredSeVolume() {
  const std::string b = testing_support::ReadAll("user_data/Option.dat");
  auto word = [&](size_t at) {
    return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                   uint32_t(uint8_t(b[at + 3])) << 24);
  };
  if (b.size() < 24 || word(0) != 988 || word(4) != 8) return -1;
  return word(20);
}

// The report's lines after the start-up report (which ends with the device's
// capability rows, the last starting "WR-SU"); a line there is an error or a
// warning of the run.
std::vector<std::string> ReportAfterStartup() {
  std::istringstream in(testing_support::ReadAll("Report_Game.txt"));
  std::vector<std::string> after;
  bool started = false, past = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("App : ", 0) == 0) started = true;
    if (past && !line.empty()) after.push_back(line);
    if (line.rfind("WR-SU", 0) == 0) past = true;
  }
  if (!started || !past) after.insert(after.begin(), "(no start-up report)");
  return after;
}

class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    g_entered.clear();
  }
  void TearDown() override {
    SetSceneFactory(kSceneStage, nullptr);
    ResetForAnotherRun();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
  }
  // One start of the program with the script; the frame limit only guards
  // against a script that loses its way.
  static int Run(const std::string& script) {
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    SetSceneFactory(kSceneStage, MakeWatchedStage);
    HeadlessRun run;
    run.bOn = true;
    run.strScript = (kScripts / script).string();
    run.nFrames = 6000;
    return RunHeadlessGame(run);
  }
  testing_support::TempDir dir_;
};

TEST_F(TourTest, ChallengeFreePlayAndOptionsFromTheTitleAndAgainAfterARestart) {
  ASSERT_EQ(Run("tour.txt"), 0);
  // The challenge list's first row, then the free-play list's second file.
  EXPECT_EQ(g_entered, (std::vector<std::string>{"data\\stg4\\c01-1.stg4_000", "data\\stg4\\Stage1.stg4_000"}));
  // The free-play list holds the demo's five stage files, in the file
  // system's order.
  std::vector<std::string> listed;
  for (int i = 0; i < g_StageFiles.Count(); ++i) listed.push_back(g_StageFiles.At(i).m_strName);
  EXPECT_EQ(listed,
            (std::vector<std::string>{"c01-1.stg4_000", "Stage1.stg4_000", "Stage2.stg4_000", "Stage3.stg4_000",
                                      "Twilight.stg4_000"}));
  for (const char* shot : {"title.bmp", "challenge.bmp", "challenge_stage.bmp", "title_again.bmp", "free.bmp",
                           "free_stage.bmp", "options.bmp"}) {
    SCOPED_TRACE(shot);
    ExpectPicture(shot);
  }
  EXPECT_EQ(StoredSeVolume(), 8);  // 7 by default, one step up
  EXPECT_EQ(ReportAfterStartup(), std::vector<std::string>{});

  ASSERT_EQ(Run("restart.txt"), 0);
  ExpectPicture("options_restart.bmp");
  EXPECT_EQ(StoredSeVolume(), 8);  // read at the start, saved again on leaving
  EXPECT_EQ(ReportAfterStartup(), std::vector<std::string>{});
  // The options as shown before the change and after the restart differ in
  // the sound-effect row alone (its value, 7 then 8): rows of 16 pixels from
  // y = 80, the fourth.
  const testing_support::BmpPixels before = testing_support::ReadBmp24("options.bmp"),
                                   after = testing_support::ReadBmp24("options_restart.bmp");
  ASSERT_EQ(before.rgb.size(), after.rgb.size());
  int differ = 0, outside = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x)
      if (before.At(x, y) != after.At(x, y)) {
        ++differ;
        outside += y < 80 + 3 * 16 || y >= 80 + 4 * 16;
      }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace
