// The demo as a player meets it: the settings its play needs, its challenge
// stage where the challenge list looks for it, and each of its stages played
// headless to their clear by a short key script (hold Right, press Z now and
// then for the sign and the clear, and Up where the way needs a jump).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_state.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "frontend/challenge_scene.h"
#include "platform/input/keyboard.h"
#include "project/player_settings.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "project/system_data.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

// The stage music the window thread was asked to play during a run: the
// music's number and the repeat flag it passes on to the music player.
struct MusicRequest {
  int number, repeat;
};
std::vector<MusicRequest> g_musicRequests;
void (*g_setCurrentMusic)(int) = nullptr;

// Puts the stage's own music hook back.
void StopRecordingStageMusic() {
  if (!g_setCurrentMusic) return;
  ProgramMessageHooks hooks = GetProgramMessageHooks();
  hooks.SetCurrentMusic = g_setCurrentMusic;
  SetProgramMessageHooks(hooks);
  g_setCurrentMusic = nullptr;
}

// Wraps the stage's music hook (installed with the stage services) so that
// each stage-music request of the run is recorded.
void RecordStageMusic() {
  g_musicRequests.clear();
  StopRecordingStageMusic();
  ProgramMessageHooks hooks = GetProgramMessageHooks();
  g_setCurrentMusic = hooks.SetCurrentMusic;
  hooks.SetCurrentMusic = [](int number) {
    g_musicRequests.push_back({number, nStageBgmFlag});
    if (g_setCurrentMusic) g_setCurrentMusic(number);
  };
  SetProgramMessageHooks(hooks);
}

class DemoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
  }
  void TearDown() override {
    StopRecordingStageMusic();
    Reset();
    testing_support::UseTestBackends();
  }
  static void Reset() { ResetForAnotherRun(); }
  static std::vector<std::string> Replays() {
    std::vector<std::string> out;
    if (!fs::is_directory("user_data/rpl4")) return out;
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) out.push_back(e.path().filename().string());
    return out;
  }
  testing_support::TempDir dir_;
};

TEST_F(DemoPlayTest, SettingsThePlayNeeds) {
  cSystemData sys;
  ASSERT_EQ(sys.LoadFile("data\\System.dat"), 1);
  EXPECT_EQ(sys.m_bStorySlots, 1);
  EXPECT_EQ(sys.m_nChallengeStages, 1);
  EXPECT_EQ(sys.m_bReplayOn, 1);
  EXPECT_EQ(sys.m_bReplayKeys, 1);  // F1 and F2 save the play
  EXPECT_EQ(sys.m_bSpacePause, 1);  // SPACE opens the pause menu
  for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(sys.m_vRankSettings.At(mode).m_bRanking, 1) << mode;
  // Every stage lets its play be saved as a replay.
  for (const auto& e : fs::directory_iterator("data/stg4")) {
    if (!e.is_regular_file()) continue;
    cStageData& stage = g_PlayStage;
    ASSERT_EQ(stage.LoadFile(e.path().string()), 1) << e.path();
    EXPECT_EQ(stage.m_bReplaySave, 1) << e.path();
  }
}

TEST_F(DemoPlayTest, TheChallengeListFindsItsOneStage) {
  const std::string file = ChallengeStageFile(1);
  EXPECT_EQ(file, "data\\stg4\\c01-1.stg4");
  // The list plays the newest numbered file of that name.
  std::string found;
  ASSERT_TRUE(FindLastNumbered(found, file, "stg4")) << file;
  cStageData& stage = g_PlayStage;
  ASSERT_EQ(stage.LoadFile(found), 1) << found;
  EXPECT_TRUE(stage.HasHero());
  bool goal = false;
  for (const cCharaDef& c : stage.m_vCharas) goal |= c.m_strName == "goal";
  EXPECT_TRUE(goal);
  EXPECT_FALSE(FindLastNumbered(found, ChallengeStageFile(2), "stg4"));  // one stage only
}

// Hold Right; Z for a few frames every half second answers the sign and its
// reply (a message taking the key) and ends the clear. No key is held through
// a timed wait: the stages have none. Up is pressed for 12 frames on each of
// the given frames, as a player jumps where the way needs it (a gap's edge,
// the foot of a step or a wall, over a shooter): the hero jumps while it walks
// and keeps walking in the air. Play begins on frame 92, after the banners.
std::string ShortScript(const std::vector<int>& jumps = {}) {
  std::string keys = "1 RIGHT 1500\n";
  for (int f = 30; f < 1500; f += 30) keys += std::to_string(f) + " Z 3\n";
  for (int f : jumps) keys += std::to_string(f) + " UP 12\n";
  return keys;
}

// A stage's music plays over and over: every stage asks for its music with
// the repeat flag, when it is played and when its replay is played back.
void ExpectRepeatedStageMusic(const char* run) {
  int requests = 0;
  for (const MusicRequest& r : g_musicRequests) {
    if (r.number == 0) continue;
    ++requests;
    EXPECT_EQ(r.repeat, 1) << run << ": music " << r.number;
  }
  EXPECT_GE(requests, 1) << run;
}

// A stage of the demo and the frames on which its short script jumps.
struct DemoStagePlay {
  const char* stage;
  std::vector<int> jumps;
};

// One test for each stage: a stage's play and its playback are two whole runs,
// and the four stages in one test would take most of a test's time limit on
// a loaded machine.
class DemoStagePlayTest : public DemoPlayTest, public ::testing::WithParamInterface<DemoStagePlay> {};

TEST_P(DemoStagePlayTest, ClearsWithAShortScript) {
  // The player's option: a cleared play is saved as a replay when it ends.
  cOptionData options;
  options.m_nReplayAutoSave = 1;
  ASSERT_EQ(options.SaveFile("user_data\\Option.dat"), 1);
  const DemoStagePlay& play = GetParam();
  testing_support::WriteAll("keys.txt", ShortScript(play.jumps));
  Reset();
  InstallStageServices();
  HeadlessRun run;
  run.bOn = true;
  run.strKeys = "keys.txt";
  run.strStage = std::string("data\\stg4\\") + play.stage + ".stg4";
  run.strDigest = "digest.txt";
  run.nFrames = 1500;  // the clear comes long before
  RecordStageMusic();
  ASSERT_EQ(RunHeadlessGame(run), 0);
  ExpectRepeatedStageMusic("play");
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_NE(replays[0].find(std::string("_") + play.stage + "_CLEAR_"), std::string::npos) << replays[0];

  // The saved play played back (Z answers its messages as a viewer does),
  // frame for frame as it was played.
  Reset();
  InstallStageServices();
  HeadlessRun playback;
  playback.bOn = true;
  playback.strKeys = "keys.txt";
  playback.strReplay = "user_data\\rpl4\\" + replays[0];
  playback.strDigest = "playback.txt";
  playback.nFrames = 1500;
  RecordStageMusic();
  ASSERT_EQ(RunHeadlessGame(playback), 0);
  ExpectRepeatedStageMusic("playback");
  const std::string played = testing_support::ReadAll("digest.txt");
  EXPECT_GT(played.size(), 1000u);
  EXPECT_TRUE(testing_support::ReadAll("playback.txt") == played);
}

// The second stage's two gaps and the third's two walls (up steps) are
// passed only by jumping on the way.
INSTANTIATE_TEST_SUITE_P(EveryStage, DemoStagePlayTest,
                         ::testing::Values(DemoStagePlay{"Stage1", {}}, DemoStagePlay{"c01-1", {}},
                                           DemoStagePlay{"Stage2", {217, 497, 572}},
                                           DemoStagePlay{"Stage3", {272, 327, 517, 572, 627}}),
                         [](const ::testing::TestParamInfo<DemoStagePlay>& info) {
                           std::string name = info.param.stage;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
