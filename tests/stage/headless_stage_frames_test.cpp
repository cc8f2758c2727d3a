// The whole program run headless on a stage whose first play frame starts a
// blinking screen colour, an effect and a timed message: the readable digest's
// lines of every frame of the stage show what stays on the screen, a retry
// from the pause menu starts the new attempt without the last one's pop-ups
// and effects, each blink takes its duration, and the -stage name is found
// with or without its number and extension.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/headless/headless_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "database/cmd_kinds.h"
#include "database/effect_def.h"
#include "foundation/fatal.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/input/keyboard.h"
#include "stage/headless_play.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/stage_services.h"
#include "support/child_of_test.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/text_parts.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenColorKind = 33;

cFlowCmd BlinkBlue(int tenths, int repeats) {
  cFlowCmd cmd;
  cmd.m_cKind = kScreenColorKind;
  cmd.m_vParam.assign(FindCmdKind(0, kScreenColorKind)->m_nParams, 0);
  // Red, green, blue, level, return, duration, blink, repeats.
  const int32_t p[] = {0, 0, 255, 100, 0, tenths, 1, repeats};
  for (int i = 0; i < 8; ++i) cmd.m_vParam.At(i) = p[i];
  return cmd;
}

cFlowCmd LongEffect() {
  cFlowCmd cmd;
  cmd.m_cKind = CMD_RUN_EFFECT;
  cmd.m_vParam.assign(FindCmdKind(0, CMD_RUN_EFFECT)->m_nParams, 0);
  cmd.m_vParam.At(0) = 1;    // the effect of the database
  cmd.m_vParam.At(7) = 100;  // its own size
  return cmd;
}

// The stage "Frames" (banners on): on its first play frame the sign blinks
// the screen blue three times (a tenth each), starts an effect lasting 60 s
// and shows a message for 10 s without waiting.
void WriteProject() {
  using namespace builder;
  cProjectBuilder p;
  p.System().m_bSpacePause = 1;
  p.System().m_bReplayOn = 1;
  p.System().m_bReplayKeys = 1;
  p.System().m_bFileDialogs = 0;
  cEffectDef effect;
  effect.m_strName = "glow";
  effect.m_vFrame.At(0).m_nTime = 600;
  p.Database().m_vEffect.push_back(effect);
  cStageBuilder& s = p.AddStage("Frames", 30, 15);
  s.Data().m_bStageBanner = 1;
  s.Data().m_bStartBanner = 1;
  s.Data().m_bReplaySave = 1;
  const int ground = s.AddBlock(SolidBlock(kImgGround));
  s.BlockRect(ground, 0, 13, 29, 14);
  s.Hero(s.AddChara(HeroDef(kColHero)), 2, 12);
  cCharaDef sign = EnemyDef("sign", kColSign, 1, 0);
  sign.m_cFaction = 2;
  sign.m_nBodyPower = 0;
  sign.m_cInvincible = 2;
  sign.m_vFlow.push_back(MakeFlow(
      kOnAlways, {Code("S1 = 1"), BlinkBlue(1, 3), LongEffect(), Message("COIN", 100, false)}, {StageVarIs(1, 0)}));
  s.Chara(s.AddChara(sign), 8, 12);
  p.Write(fs::current_path());
  WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
}

using testing_support::Lines;

// The value of a field of a digest line ("name=value"); -99 when missing.
int Field(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? -99 : std::atoi(line.c_str() + at + name.size() + 2);
}
std::string State(const std::string& line) {
  const size_t at = line.find(" state=");
  return at == std::string::npos ? "" : line.substr(at + 7, line.find(' ', at + 7) - at - 7);
}

class HeadlessStageFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    WriteProject();
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  static int Run(HeadlessRun run) {
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    run.bOn = true;
    return RunHeadlessGame(run);
  }
  testing_support::TempDir dir_;
};

// Pause on the tenth play frame and retry: the new attempt's banners show
// nothing of the last one, and its play starts all three again.
constexpr const char* kRetryScript =
    "wait state 2 900\n"
    "wait frames 10\n"
    "press SPACE\n"
    "wait state 3\n"
    "press DOWN\n"
    "press Z\n"
    "wait state 1\n"
    "wait state 2 900\n"
    "wait frames 5\n";

TEST_F(HeadlessStageFramesTest, ARetryStartsWithoutTheLastAttemptsPopupsAndEffects) {
  testing_support::WriteAll("steps.txt", kRetryScript);
  HeadlessRun run;
  run.strScript = "steps.txt";
  run.strStage = "data\\stg4\\Frames.stg4";
  run.strDigest = "digest.txt";
  run.bDigestText = true;
  run.nFrames = 2000;
  ASSERT_EQ(Run(run), 0);
  const std::vector<std::string> lines = Lines(testing_support::ReadAll("digest.txt"));
  size_t i = 0;
  auto skipTo = [&](const char* state) {
    while (i < lines.size() && State(lines[i]) != state) ++i;
    ASSERT_LT(i, lines.size()) << "no " << state << " frame";
  };
  skipTo("main");
  EXPECT_GT(Field(lines[i + 5], "popups"), 0) << lines[i + 5];
  EXPECT_GT(Field(lines[i + 5], "effects"), 0) << lines[i + 5];
  skipTo("pause");
  skipTo("ready");
  int ready = 0;
  for (; i < lines.size() && State(lines[i]) == "ready"; ++i, ++ready) {
    ASSERT_EQ(Field(lines[i], "popups"), 0) << lines[i];
    ASSERT_EQ(Field(lines[i], "effects"), 0) << lines[i];
    ASSERT_EQ(Field(lines[i], "screen"), -1) << lines[i];
  }
  EXPECT_GT(ready, 100);  // both banners
  ASSERT_LT(i + 3, lines.size());
  EXPECT_EQ(State(lines[i + 3]), "main");
  EXPECT_GT(Field(lines[i + 3], "popups"), 0) << lines[i + 3];
  EXPECT_GT(Field(lines[i + 3], "effects"), 0) << lines[i + 3];
}

TEST_F(HeadlessStageFramesTest, EachBlinkOfTheScreenColourTakesItsDuration) {
  HeadlessRun run;
  run.strStage = "data\\stg4\\Frames.stg4";
  run.strDigest = "digest.txt";
  run.bDigestText = true;
  run.nFrames = 400;
  ASSERT_EQ(Run(run), 0);
  std::vector<int> shown;
  for (const std::string& line : Lines(testing_support::ReadAll("digest.txt"))) {
    const int v = Field(line, "screen");
    if (v != -1 || !shown.empty()) shown.push_back(v);
    if (v == -1 && !shown.empty()) break;
  }
  // 255 - frame / 6 x 255 over six frames a blink, 255 on its last.
  const std::vector<int> blinks = {255, 212, 170, 127, 85, 42, 255, 212, 170, 127,
                                   85,  42,  255, 212, 170, 127, 85, 42, -1};
  EXPECT_EQ(shown, blinks);
}

TEST_F(HeadlessStageFramesTest, AStageNameIsFoundWithoutItsNumberOrExtensionAndAMissingOneFails) {
  const struct {
    const char* name;
    int code;
  } kNames[] = {
      {"data\\stg4\\Frames.stg4_000", 0},
      {"data\\stg4\\Frames.stg4", 0},
      {"data\\stg4\\Frames", 0},
      {"data\\stg4\\Nothing", 2},
      {"data\\stg4\\Nothing.stg4", 2},
  };
  for (const auto& n : kNames) {
    SCOPED_TRACE(n.name);
    fs::remove("digest.txt");
    HeadlessRun run;
    run.strStage = n.name;
    run.strDigest = "digest.txt";
    run.bDigestText = true;
    run.nFrames = 200;
    EXPECT_EQ(Run(run), n.code);
    const std::vector<std::string> lines = Lines(testing_support::ReadAll("digest.txt"));
    if (n.code == 0) {
      EXPECT_GT(lines.size(), 150u);
    } else {
      EXPECT_TRUE(lines.empty());
      EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find(std::string("the stage file ") + n.name),
                std::string::npos);
    }
  }
}

// SIGTERM reaches a headless run that has no end of its own (no frame limit,
// nothing ending the stage) and closes it in order: exit code 0, the player's
// files saved.
TEST_F(HeadlessStageFramesTest, TheTerminationSignalEndsARunInOrder) {
  fs::remove("user_data/Free.dat");
  const pid_t child = testing_support::ForkGameChildOfTest();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HeadlessRun run;
    run.strStage = "data\\stg4\\Frames.stg4";
    run.strDigest = "digest.txt";
    const int code = Run(run);
    ::_exit(code == 0 && fs::exists("user_data/Free.dat") ? 0 : 1);
  }
  // Frames of play are being written: the run is under way.
  auto playing = [] { return Lines(testing_support::ReadAll("digest.txt")).size() > 20; };
  for (int i = 0; i < 1500 && !(fs::exists("digest.txt") && playing()); ++i) ::usleep(20000);
  const bool running = fs::exists("digest.txt") && playing();
  ::kill(child, SIGTERM);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 1500 && !ended; ++i) {  // 30 s at most on a loaded machine
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) ::usleep(20000);
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ASSERT_TRUE(running) << "the run never played";
  ASSERT_TRUE(ended) << "the run did not end on SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// F1 opens the replay-save dialog, in a run of keys alone and in a script
// whose next step waits for frames: no step acts on it, so the run cancels it
// at once (nothing is saved, no dialog is left unanswered) and plays on to the
// end of its script or its frame limit.
TEST_F(HeadlessStageFramesTest, ADialogNoStepActsOnIsCancelledAndTheRunGoesOn) {
  testing_support::WriteAll("keys.txt", "300 F1 3\n");
  testing_support::WriteAll("steps.txt", "wait state 2 900\nwait frames 100\npress F1 3\nwait frames 30\n");
  for (const bool script : {false, true}) {
    SCOPED_TRACE(script ? "script" : "keys");
    plat::TakeUnansweredDialogs();
    HeadlessRun run;
    (script ? run.strScript : run.strKeys) = script ? "steps.txt" : "keys.txt";
    run.strStage = "data\\stg4\\Frames.stg4";
    run.nFrames = script ? 2000 : 400;
    ASSERT_EQ(Run(run), 0);
    EXPECT_EQ(plat::TakeUnansweredDialogs(), 0);
    if (!script) { EXPECT_EQ(g_SceneMgr.m_nPresented, 400u); }
    EXPECT_TRUE(!fs::exists("user_data/rpl4") || fs::is_empty("user_data/rpl4"));
  }
}

// A dialog a step keeps open (it waits for another dialog) holds the frames
// still: its passes count toward the frame limit, which ends the run inside it.
TEST_F(HeadlessStageFramesTest, TheFrameLimitEndsARunHeldInADialog) {
  testing_support::WriteAll("steps.txt", "wait state 2 900\npress F1 3\nwait dialog 105\nwait dialog 102 100000\n");
  HeadlessRun run;
  run.strScript = "steps.txt";
  run.strStage = "data\\stg4\\Frames.stg4";
  run.nFrames = 600;
  EXPECT_EQ(Run(run), 3);  // the last step was left waiting
  EXPECT_LT(g_SceneMgr.m_nPresented, 600u);
  EXPECT_GT(g_SceneMgr.m_nPresented, 150u);
}

// -clock fixes the local time the run reads: a replay saved through F1's
// dialog is named by it, so a run's file names are the same every time.
TEST_F(HeadlessStageFramesTest, TheClockSwitchNamesTheSavedReplay) {
  testing_support::WriteAll("steps.txt",
                            "wait state 2 900\nwait frames 20\npress F1 3\nwait dialog 105\nclick 1002\nwait frames 5\n");
  const char* args[] = {"game", "-headless", "-script", "steps.txt", "-stage", "data\\stg4\\Frames.stg4",
                        "-frames", "2000", "-clock", "2024-02-29T23:59:58"};
  HeadlessRun run;
  std::string error;
  ASSERT_TRUE(ParseHeadlessRun(10, args, run, error)) << error;
  ASSERT_EQ(Run(run), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("user_data/rpl4")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"2024_0229_235958_Frames.rpl4_988"});
}

}  // namespace
