// The game's headless run mode: switches and key scripts read, a stage
// entered in free mode with the keys scripted by presented frame and the
// digest written, and a damaged replay file refused before it is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_script.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/input/keyboard.h"
#include "replay_stage_fixture.h"
#include "stage/headless_play.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;

TEST(HeadlessRunSwitchesTest, SwitchesAndTheirFaults) {
  HeadlessRun run;
  std::string error;
  const char* good[] = {"game",    "-headless", "-keys",        "k.txt",   "-stage", "data\\stg4\\T.stg4",
                        "-digest", "d.txt",     "-digest-text", "-frames", "120",   "-no-pixels"};
  ASSERT_TRUE(ParseHeadlessRun(12, good, run, error)) << error;
  EXPECT_TRUE(run.bOn);
  EXPECT_EQ(run.strKeys, "k.txt");
  EXPECT_EQ(run.strStage, "data\\stg4\\T.stg4");
  EXPECT_EQ(run.strDigest, "d.txt");
  EXPECT_TRUE(run.bDigestText);
  EXPECT_EQ(run.nFrames, 120);
  EXPECT_TRUE(run.bNoPixels);
  EXPECT_FALSE(HeadlessRun().bNoPixels);

  const std::vector<std::vector<const char*>> bad = {
      {"game", "-headless", "-stage", "a", "-replay", "b"},  // both
      {"game", "-headless", "-stage", "a", "-frames", "x"},  // a bad number
      {"game", "-headless", "-stage"},                       // a switch without its file
      {"game", "-nosuchswitch", "-headless"},                // a switch it does not know
      {"game", "-script", "s.txt", "a"},                     // a word that is no switch
  };
  for (const auto& args : bad) {
    HeadlessRun r;
    error.clear();
    EXPECT_FALSE(ParseHeadlessRun(int(args.size()), args.data(), r, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
  // The fixed local time, its day of the week worked out; impossible dates refused.
  HeadlessRun clocked;
  const char* clock[] = {"game", "-headless", "-clock", "2024-02-29T23:59:58"};
  ASSERT_TRUE(ParseHeadlessRun(4, clock, clocked, error)) << error;
  EXPECT_TRUE(clocked.bClock);
  EXPECT_EQ(clocked.clock.wYear, 2024);
  EXPECT_EQ(clocked.clock.wMonth, 2);
  EXPECT_EQ(clocked.clock.wDay, 29);
  EXPECT_EQ(clocked.clock.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(clocked.clock.wHour, 23);
  EXPECT_EQ(clocked.clock.wMinute, 59);
  EXPECT_EQ(clocked.clock.wSecond, 58);
  for (const char* t : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01 00:00:00",
                        "2024-1-01T00:00:00", ""}) {
    HeadlessRun r;
    const char* args[] = {"game", "-headless", "-clock", t};
    EXPECT_FALSE(ParseHeadlessRun(4, args, r, error)) << t;
  }
  HeadlessRun title;  // neither: from the title, as a player starts the program
  const char* fromTitle[] = {"game", "-headless", "-script", "s.txt"};
  ASSERT_TRUE(ParseHeadlessRun(4, fromTitle, title, error)) << error;
  EXPECT_TRUE(title.strStage.empty() && title.strReplay.empty());
  EXPECT_EQ(title.strScript, "s.txt");
  HeadlessRun player;
  const char* plain[] = {"game", "-editor", "s.stg4", "-nosuchswitch"};  // a window run's to read or not
  EXPECT_TRUE(ParseHeadlessRun(4, plain, player, error));
  EXPECT_FALSE(player.bOn);
}

TEST(HeadlessRunSwitchesTest, KeyScriptLines) {
  cKeyScript script;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("# a comment\n10 RIGHT 3\n12 z down  # inline\n\n14 Z up\n15 F2 1\n16 0x41 1\n", script, error))
      << error;
  plat::ReleaseAllKeys();
  auto down = [](int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; };
  script.Apply(10);
  EXPECT_TRUE(down(0x27));
  script.Apply(12);
  EXPECT_TRUE(down('Z'));
  script.Apply(13);
  EXPECT_FALSE(down(0x27));
  script.Apply(15);
  EXPECT_FALSE(down('Z'));
  EXPECT_TRUE(down(plat::VK_F2));
  script.Apply(16);
  EXPECT_TRUE(down('A'));
  script.Apply(17);
  EXPECT_TRUE(script.Done());
  plat::ReleaseAllKeys();

  for (const char* line : {"10 RIGHT", "x RIGHT 3", "10 NOSUCHKEY 3", "10 RIGHT 0", "10 RIGHT down extra"}) {
    cKeyScript s;
    error.clear();
    EXPECT_FALSE(ParseKeyScript(line, s, error)) << line;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// The stage scene, watched: the presented frames on which Z was down, and the
// play settings it was entered with.
std::vector<uint32_t> g_zFrames;
int g_gameMode = -1, g_playKind = -1, g_direct = -1;
// The digest's lines found in its file on a presented frame of the run.
uint32_t g_peekAt = 0;
size_t g_peeked = 0;

class cWatchedStage : public cStage {
 public:
  void Run() override {
    cStage::Run();
    if (plat::GetAsyncKeyState('Z') & 0x8000) g_zFrames.push_back(g_SceneMgr.m_nPresented);
    g_gameMode = g_SceneMgr.m_nGameMode;
    g_playKind = g_SceneMgr.m_nPlayKind;
    g_direct = bDirectStage;
    if (g_peekAt && g_SceneMgr.m_nPresented == g_peekAt) {
      const std::string text = testing_support::ReadAll("digest.txt");
      g_peeked = size_t(std::count(text.begin(), text.end(), '\n'));
    }
  }
};

cScene* MakeWatched(iStageLink** link) {
  auto* stage = new cWatchedStage;
  if (link) *link = stage;
  return stage;
}

class HeadlessPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeWatched);
    g_SceneMgr = {};
    g_zFrames.clear();
    g_gameMode = g_playKind = g_direct = -1;
    g_peekAt = 0;
    g_peeked = 0;
    replay_test::WriteReplayProject(fs::current_path());
  }
  void TearDown() override {
    SetSceneFactory(kSceneStage, nullptr);
    plat::ReleaseAllKeys();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
    ResetProgramState();
    g_SceneMgr = {};
    bQuit = 0;
  }
  testing_support::TempDir dir_;
};

TEST_F(HeadlessPlayTest, AStageFileIsPlayedInFreeModeWithScriptedKeysAndADigestPerFrameOfPlay) {
  testing_support::WriteAll("keys.txt", "100 Z 5\n");
  HeadlessRun run;
  run.bOn = true;
  run.strKeys = "keys.txt";
  run.strStage = replay_test::kReplayStageFile;
  run.strDigest = "digest.txt";
  run.nFrames = 150;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_playKind, 2);
  EXPECT_EQ(g_direct, 0);
  EXPECT_EQ(g_zFrames, (std::vector<uint32_t>{99, 100, 101, 102, 103}));  // presented before this frame's present
  const std::vector<std::string> hashed = Lines(testing_support::ReadAll("digest.txt"));
  ASSERT_GT(hashed.size(), 100u);
  EXPECT_LT(hashed.size(), 150u);  // the fade-in is not play
  for (const std::string& line : hashed) ASSERT_EQ(line.size(), line.find(' ') + 17) << line;

  run.bDigestText = true;
  run.strKeys.clear();
  ASSERT_EQ(RunHeadlessGame(run), 0);
  const std::vector<std::string> all = Lines(testing_support::ReadAll("digest.txt"));
  std::vector<std::string> text;
  for (const std::string& line : all)
    if (line.find(" state=main ") != std::string::npos) text.push_back(line);
  ASSERT_EQ(text.size(), hashed.size());
  EXPECT_NE(text[0].find(" heroes=1 x="), std::string::npos) << text[0];
  EXPECT_NE(text[0].find(" charas=6 "), std::string::npos) << text[0];
  EXPECT_NE(text[0].find(" rand="), std::string::npos);
  EXPECT_NE(text[0].find(" lives="), std::string::npos);
  // The readable form also has the frames around play: the fade-in before it
  // (play frame 0), a line per presented frame, and the run's end leaving the stage.
  ASSERT_GT(all.size(), text.size());
  EXPECT_EQ(all[0].rfind("0 heroes=1 ", 0), 0u) << all[0];
  EXPECT_NE(all[0].find(" state=fadein presented="), std::string::npos) << all[0];
  EXPECT_NE(all.back().find(" state=left presented=150"), std::string::npos) << all.back();
  // A line for every presented frame of the stage, in order, up to the last.
  auto presented = [](const std::string& line) { return std::atoi(line.c_str() + line.rfind('=') + 1); };
  for (size_t i = 1; i + 1 < all.size(); ++i) ASSERT_EQ(presented(all[i]), presented(all[i - 1]) + 1) << all[i];
  EXPECT_EQ(presented(all[all.size() - 2]), 150);
}

TEST_F(HeadlessPlayTest, TheFrameLimitEndsARunHeldInAMessage) {
  // Walking right brings the hero to the sign, whose question waits for a
  // key that never comes: the frames go on in the stage's sub-loop.
  testing_support::WriteAll("keys.txt", "60 RIGHT 80\n");
  HeadlessRun run;
  run.bOn = true;
  run.strKeys = "keys.txt";
  run.strStage = replay_test::kReplayStageFile;
  run.strDigest = "digest.txt";
  run.nFrames = 600;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  EXPECT_GE(g_SceneMgr.m_nPresented, 600u);
  EXPECT_LT(g_SceneMgr.m_nPresented, 620u);
  // Play stopped at the question: far fewer frames of play than presented.
  const size_t played = Lines(testing_support::ReadAll("digest.txt")).size();
  EXPECT_GT(played, 60u);
  EXPECT_LT(played, 300u);
}

TEST_F(HeadlessPlayTest, AKeyTappedWithinOneFrameAnswersTheWaitingQuestion) {
  // The hero walks to the sign, whose question waits from about frame 150 of
  // the run. On frame 250 Z goes down and up again before the keys are read
  // (as a quick tap does between two polls): the question takes it as a press
  // and its default answer (the first) is chosen, and play goes on.
  testing_support::WriteAll("keys.txt", "60 RIGHT 80\n250 Z down\n250 Z up\n");
  HeadlessRun run;
  run.bOn = true;
  run.strKeys = "keys.txt";
  run.strStage = replay_test::kReplayStageFile;
  run.strDigest = "digest.txt";
  run.bDigestText = true;
  run.nFrames = 600;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  std::vector<std::string> text = Lines(testing_support::ReadAll("digest.txt"));
  // The question's sub-loop presents its frames while play stands still: they
  // have their lines too, one for every presented frame.
  auto presented = [](const std::string& line) { return std::atoi(line.c_str() + line.rfind('=') + 1); };
  int waits = 0;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    ASSERT_EQ(presented(text[i]), presented(text[i - 1]) + 1) << text[i];
    if (text[i].find(" state=wait ") != std::string::npos) ++waits;
  }
  EXPECT_GT(waits, 50);  // from about frame 150 to the tap on frame 250
  std::erase_if(text, [](const std::string& line) { return line.find(" state=main ") == std::string::npos; });
  ASSERT_GT(text.size(), 300u) << "play stopped at the question";
  const std::string field = " sv" + std::to_string(builder::kReplayChoiceVar) + "=";
  const size_t at = text.back().find(field);
  ASSERT_NE(at, std::string::npos) << text.back();
  EXPECT_EQ(std::atoi(text.back().c_str() + at + field.size()), 1);
}

TEST_F(HeadlessPlayTest, TheDigestIsInItsFileFrameByFrame) {
  g_peekAt = 120;
  HeadlessRun run;
  run.bOn = true;
  run.strStage = replay_test::kReplayStageFile;
  run.strDigest = "digest.txt";
  run.nFrames = 150;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  // A run killed on frame 120 would leave these lines.
  const size_t total = Lines(testing_support::ReadAll("digest.txt")).size();
  EXPECT_GT(g_peeked, 60u);
  EXPECT_LT(g_peeked, total);
  EXPECT_GE(g_peeked + 32, total);
}

TEST_F(HeadlessPlayTest, ADamagedReplayFileIsNotPlayedAndNothingIsSaved) {
  testing_support::WriteAll("bad.rpl4_988", std::string("\xDC\x03\0\0\x05\0\0\0", 8));
  HeadlessRun run;
  run.bOn = true;
  run.strReplay = "bad.rpl4_988";
  run.nFrames = 50;
  RunHeadlessGame(run);
  EXPECT_EQ(g_gameMode, -1);  // no stage ran
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));
}

}  // namespace

TEST_F(HeadlessPlayTest, ARunOnAFolderThatAsksForTheDrawingModeTakesTheStoredMode) {
  // The demo's System.ini asks for the drawing mode at every start until the
  // player says not to; nobody can answer in a headless run.
  fs::remove(fs::path("user_data") / "Boot.dat");
  std::string ini = testing_support::ReadAll("System.ini");
  const size_t at = ini.find("Direct3D=");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, ini.find('\n', at) - at, "Direct3D=2");
  testing_support::WriteAll("System.ini", ini);
  HeadlessRun run;
  run.bOn = true;
  run.strStage = replay_test::kReplayStageFile;
  run.strDigest = "digest.txt";
  run.nFrames = 60;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_FALSE(Lines(testing_support::ReadAll("digest.txt")).empty());
  EXPECT_EQ(bNoDrawModeQuestion, 0);  // a later start in the process asks again
}
