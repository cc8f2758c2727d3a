// The headless run's script of steps: the step lines read, and runs from the
// title of a builder project that go where a player goes, keyed to the
// conditions they wait for (scenes, states, dialogs), with a frame written, a
// digest started and stopped, a dialog answered, and a step that fails
// named with its line and frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_script.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "platform/input/keyboard.h"
#include "project/progress_globals.h"
#include "replay_stage_fixture.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

TEST(HeadlessStepLinesTest, StepsAndKeyLinesReadTogether) {
  cKeyScript keys;
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("wait scene free\n"
                     "5 SPACE 1\n"
                     "wait state 2 90   # play\n"
                     "wait dialog any\n"
                     "wait dialog 102 30\n"
                     "wait message\n"
                     "wait ranking 40\n"
                     "wait frames 12\n"
                     "press DOWN\n"
                     "press z 4\n"
                     "hold RIGHT\n"
                     "release RIGHT\n"
                     "type 1003 A NAME\n"
                     "click 1\n"
                     "close\n"
                     "shot out/title.bmp\n"
                     "digest play.txt\n"
                     "digest stop\n"
                     "end\n",
                     keys, error, &steps))
      << error;
  struct Want {
    eStepKind kind;
    int line, value, frames;
    const char* text;
  } const want[] = {
      {eStepKind::WaitScene, 1, 4, kDefaultStepLimit, ""},
      {eStepKind::WaitState, 3, 2, 90, ""},
      {eStepKind::WaitDialog, 4, -1, kDefaultStepLimit, ""},
      {eStepKind::WaitDialog, 5, 102, 30, ""},
      {eStepKind::WaitMessage, 6, 0, kDefaultStepLimit, ""},
      {eStepKind::WaitRanking, 7, 0, 40, ""},
      {eStepKind::WaitFrames, 8, 12, 0, ""},
      {eStepKind::Press, 9, plat::VK_DOWN, 2, ""},
      {eStepKind::Press, 10, 'Z', 4, ""},
      {eStepKind::Hold, 11, plat::VK_RIGHT, 2, ""},
      {eStepKind::Release, 12, plat::VK_RIGHT, 2, ""},
      {eStepKind::Type, 13, 1003, kDefaultStepLimit, "A NAME"},
      {eStepKind::Click, 14, 1, kDefaultStepLimit, ""},
      {eStepKind::Close, 15, 0, kDefaultStepLimit, ""},
      {eStepKind::Shot, 16, 0, kDefaultStepLimit, "out/title.bmp"},
      {eStepKind::DigestStart, 17, 0, kDefaultStepLimit, "play.txt"},
      {eStepKind::DigestStop, 18, 0, kDefaultStepLimit, "stop"},
      {eStepKind::End, 19, 0, kDefaultStepLimit, ""},
  };
  ASSERT_EQ(steps.size(), std::size(want));
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, want[i].kind) << i;
    EXPECT_EQ(steps[i].nLine, want[i].line) << i;
    EXPECT_EQ(steps[i].nValue, want[i].value) << i;
    EXPECT_EQ(steps[i].nFrames, want[i].frames) << i;
    EXPECT_EQ(steps[i].text, want[i].text) << i;
  }
  EXPECT_EQ(StepName(steps[1]), "line 3 (wait state 2 90)");

  for (const char* bad : {"wait scene nowhere", "wait scene 8",  "wait state",      "wait state 2 0",
                          "wait dialog",        "wait frames 0", "wait frames 5 6", "wait message x",
                          "wait ranking 0",     "wait for 3",    "press NOSUCHKEY", "press Z 0",
                          "hold Z 3",           "type 1003",     "type x NAME",     "click",
                          "close now",          "shot",          "digest",          "jump"}) {
    cKeyScript k;
    std::vector<ScriptStep> s;
    error.clear();
    EXPECT_FALSE(ParseKeyScript(std::string("# first\n") + bad, k, error, &s)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
  // A key script alone takes no steps.
  cKeyScript k;
  EXPECT_FALSE(ParseKeyScript("wait frames 3\n", k, error));
}

class HeadlessStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    replay_test::WriteReplayProject(fs::current_path());
    Reset();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
  }
  void TearDown() override {
    Reset();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
  }
  static void Reset() { ResetForAnotherRun(); }
  static int Run(const std::string& script, int frames = 3000) {
    testing_support::WriteAll("script.txt", script);
    HeadlessRun run;
    run.bOn = true;
    run.strScript = "script.txt";
    run.nFrames = frames;
    return RunHeadlessGame(run);
  }
  static size_t CountLines(const std::string& file) {
    const std::string text = testing_support::ReadAll(file);
    return size_t(std::count(text.begin(), text.end(), '\n'));
  }
  testing_support::TempDir dir_;
};

TEST_F(HeadlessStepsTest, FromTheTitleThroughTheFreePlayListIntoTheStage) {
  // The title's fourth entry is free play; its list holds the one stage file.
  ASSERT_EQ(Run("wait scene title\n"
                "shot title.bmp\n"
                "press DOWN\npress DOWN\npress DOWN\npress Z\n"
                "wait scene free\n"
                "press Z\n"
                "wait scene stage\n"
                "wait state 2\n"
                "digest play.txt\n"
                "wait frames 40\n"
                "digest stop\n"
                "wait frames 20\n"),
            0);
  EXPECT_EQ(g_SceneMgr.m_nScene, kSceneStage);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, 3);  // free play
  const testing_support::BmpPixels title = testing_support::ReadBmp24("title.bmp");
  EXPECT_EQ(title.width, 640);
  EXPECT_EQ(title.height, 480);
  EXPECT_TRUE(title.Varied());
  // 40 frames of play between the start and the stop, the start's own frame aside.
  EXPECT_GE(CountLines("play.txt"), 39u);
  EXPECT_LE(CountLines("play.txt"), 41u);
}

TEST_F(HeadlessStepsTest, ADialogIsAnsweredByTheSteps) {
  // Options (the title's sixth entry), the ranking name (its sixth row): the
  // name dialog takes a typed name and OK.
  ASSERT_EQ(Run("wait scene title\n"
                "press UP\npress UP\npress Z\n"
                "wait scene options\n"
                "press DOWN\npress DOWN\npress DOWN\npress DOWN\npress DOWN\npress Z\n"
                "wait dialog 102\n"
                "type 1003 ABC\n"
                "click 1000\n"
                "wait frames 10\n"),
            0);
  EXPECT_EQ(g_OptionData.m_strRankName, "ABC");  // three characters at most
}

TEST_F(HeadlessStepsTest, AStepPastItsLimitEndsTheRunNamingItsLineAndFrame) {
  ::testing::internal::CaptureStderr();
  const int code =
      Run("wait scene title\n"
          "wait scene map 30\n"
          "press Z\n");
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 3);
  EXPECT_NE(told.find("line 2 (wait scene map 30) failed at frame "), std::string::npos) << told;
  EXPECT_LT(g_SceneMgr.m_nPresented, 100u);  // ended then, not at the run's frame limit

  // Steps left when the frame limit ends the run fail too.
  Reset();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run("wait scene title\nwait frames 500\n", 100), 3);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("line 2 (wait frames 500)"), std::string::npos);
}

// The files a run writes in place of a link (symbolic or hard) to a file of
// the player's, under one rule: a shot fails its step (the run ends with
// code 3), the digest is refused (code 2); the link and the player's file
// stay as they were.
TEST_F(HeadlessStepsTest, ShotAndDigestNeverWriteThroughALink) {
  testing_support::TempDir outside;
  const fs::path victim = outside.path() / "notes.txt";
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    testing_support::WriteAll(victim, "mine");
    for (const char* name : {"shot.bmp", "digest.txt"}) {
      fs::remove(name);
      if (hard) fs::create_hard_link(victim, name);
      else fs::create_symlink(victim, name);
    }
    Reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run("wait scene title\nshot shot.bmp\n"), 3);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "the frame cannot be written to shot.bmp: it is a link, never written through"),
              std::string::npos);
    EXPECT_TRUE(testing_support::ReadAll(victim) == "mine") << "the shot went through the link";
    EXPECT_TRUE(fs::equivalent("shot.bmp", victim)) << "the link was replaced";

    Reset();
    testing_support::WriteAll("script.txt", "wait scene title\n");
    HeadlessRun run;
    run.bOn = true;
    run.strScript = "script.txt";
    run.strDigest = "digest.txt";
    run.nFrames = 300;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadlessGame(run), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("the digest digest.txt cannot be written"),
              std::string::npos);
    EXPECT_TRUE(testing_support::ReadAll(victim) == "mine") << "the digest went through the link";
  }
}

}  // namespace
