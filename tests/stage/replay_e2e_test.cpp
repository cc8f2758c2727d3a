// A whole play replays identically: the stage is played headless in free mode
// with scripted keys to its clear (the second answer of the message chosen),
// the automatic save leaves one replay file, and a second run of the program
// (in this process, its state reset as at start) plays that file back with the
// same digest, frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/input/keyboard.h"
#include "replay_stage_fixture.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Walks right in spurts with a jump between (over the walkers and the lift);
// at the sign's question DOWN moves to the second answer before Z takes it.
std::string PlayKeys() {
  std::string keys;
  for (int f = 60; f < 2400; f += 50) keys += std::to_string(f) + " RIGHT 38\n" + std::to_string(f + 39) + " UP 10\n";
  for (int f = 70; f < 2400; f += 40) keys += std::to_string(f) + " DOWN 1\n" + std::to_string(f + 15) + " Z 1\n";
  return keys;
}

class ReplayEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    replay_test::WriteReplayProject(fs::current_path());
  }
  void TearDown() override {
    Reset();
    testing_support::UseTestBackends();
  }
  static void Reset() {
    plat::ReleaseAllKeys();
    ResetProgramState();
    ResetReplaySaveState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    g_SceneMgr = {};
    bQuit = 0;
  }
  static int Run(HeadlessRun run) {
    Reset();
    InstallStageServices();
    run.bOn = true;
    run.bDigestText = true;
    run.nFrames = 3000;
    return RunHeadlessGame(run);
  }
  static std::vector<std::string> Replays() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) out.push_back(e.path().filename().string());
    return out;
  }
  testing_support::TempDir dir_;
};

TEST_F(ReplayEndToEndTest, AClearedPlayReplaysFrameForFrame) {
  testing_support::WriteAll("keys.txt", PlayKeys());
  HeadlessRun play;
  play.strKeys = "keys.txt";
  play.strStage = replay_test::kReplayStageFile;
  play.strDigest = "played.txt";
  ASSERT_EQ(Run(play), 0);
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_NE(replays[0].find("_Replay_CLEAR_.rpl4_988"), std::string::npos) << replays[0];
  const std::vector<std::string> played = Lines(testing_support::ReadAll("played.txt"));
  ASSERT_GT(played.size(), 300u);

  HeadlessRun back;
  back.strReplay = "user_data\\rpl4\\" + replays[0];
  back.strDigest = "replayed.txt";
  ASSERT_EQ(Run(back), 0);
  const std::vector<std::string> replayed = Lines(testing_support::ReadAll("replayed.txt"));
  for (size_t i = 0; i < std::min(played.size(), replayed.size()); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i;
  EXPECT_EQ(replayed.size(), played.size());
  EXPECT_EQ(Replays().size(), 1u);  // playback saves nothing
}

}  // namespace
