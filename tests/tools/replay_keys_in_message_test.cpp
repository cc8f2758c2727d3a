// F1 while a stage message waits: the message's sub-loop offers the replay
// save, and the run goes on once the offer is answered. The game runs in a
// process of its own (a run that never ends is killed there and fails the
// test): headless under a key script, and in a real window on an X server of
// the test's own, where the dialog waits for a user's key sent through XTest,
// or for the run's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>

#include "app/headless/headless_run.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/game_process.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameProcess;

// The demo's first stage entered directly; its sign's message opens on the
// way right and waits for the decide key (Z), then a second message does.
void WriteDemo() {
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
}

int RunGame(HeadlessRun run) {
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  run.bOn = true;
  return RunHeadlessGame(run);
}

// The readable digest's lines of a state, by their presented frame.
struct DigestLine {
  int playFrame;
  std::string state;
  int presented;
};
std::vector<DigestLine> ReadDigest(const std::string& file) {
  std::vector<DigestLine> lines;
  std::istringstream in(testing_support::ReadAll(file));
  for (std::string line; std::getline(in, line);) {
    const size_t state = line.find(" state="), presented = line.find(" presented=");
    if (state == std::string::npos || presented == std::string::npos) continue;
    lines.push_back({std::atoi(line.c_str()), line.substr(state + 7, line.find(' ', state + 7) - state - 7),
                     std::atoi(line.c_str() + presented + 11)});
  }
  return lines;
}

class ReplayKeysInMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  // Each run plays in a folder of its own (the demo written anew).
  void EnterFreshFolder(const std::string& name) {
    fs::create_directory(dir_.path() / name);
    fs::current_path(dir_.path() / name);
  }
  testing_support::TempDir dir_;
};

// F1 held two frames while the sign's message waits (the message opens near
// frame 100). The replay save is offered twice, as F1 is still down when the
// first offer is answered, and no more: the steps answer two offers by their
// close box (as a headless run answers a dialog no step acts on) and wait
// for a third, which the run's frames end first (its step fails: exit code 3).
TEST_F(ReplayKeysInMessageTest, HeadlessTheSaveIsOfferedTwiceAndTheRunEndsWithinItsFrames) {
  const std::string offers =
      "wait dialog 105\nclose\n"
      "wait dialog 105\nclose\n"
      "wait dialog 105 1000\n";
  const struct {
    const char* name;
    const char* keys;
    int frames;
    int thirdOffer;  // the line of the step that waits for a third offer
  } cases[] = {
      {"the run's frames run out in the message", "60 RIGHT 200\n220 F1 2\n", 300, 7},
      {"Z closes both messages after the offer", "60 RIGHT 200\n220 F1 2\n240 Z 2\n260 Z 2\n", 400, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterFreshFolder(std::to_string(c.frames));
    // Headless: no display.
    GameProcess game("", [&] {
      WriteDemo();
      testing_support::WriteAll("s.txt", c.keys + offers);
      HeadlessRun run;
      run.strStage = "data\\stg4\\Stage1.stg4";
      run.strScript = "s.txt";
      run.nFrames = c.frames;
      run.strDigest = "digest.txt";
      run.bDigestText = true;
      return RunGame(run);
    });
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForEnd(120)) << "the run did not end";
    EXPECT_EQ(game.ExitCode(), 3);
    // The report's line of the failed step (CP932, CR LF).
    const std::string report = testing_support::ReadAll("Report_Game.txt");
    const std::regex failed("script step line " + std::to_string(c.thirdOffer) +
                            " \\(wait dialog 105 1000\\) failed at frame [0-9]+: the run ended before it was done\r\n");
    EXPECT_TRUE(std::regex_search(report, failed)) << report;
    const std::vector<DigestLine> lines = ReadDigest("digest.txt");
    ASSERT_FALSE(lines.empty());
    // The message still waited after F1, and the run ended at its frame limit.
    int lastWait = 0;
    for (const DigestLine& l : lines)
      if (l.state == "wait") lastWait = l.presented;
    EXPECT_GT(lastWait, 222);
    EXPECT_LE(lines.back().presented, c.frames + 2);
    EXPECT_GE(lines.back().presented, c.frames);
    if (c.frames == 400) {
      // Play went on after the messages: frames of play past the message's.
      const DigestLine& end = lines[lines.size() - 2];
      EXPECT_EQ(end.state, "main");
      EXPECT_GT(end.playFrame, 100);
    }
  }
}

// The same in a real window: the script walks into the message and presses
// F1; the replay-save dialog opens over the message.
constexpr const char* kWindowScript = R"(
wait scene stage
wait state 2
hold RIGHT
wait message
press F1
wait dialog 105
shot offer.bmp
wait frames 30
release RIGHT
press Z
wait message
press Z
wait state 2
wait frames 20
)";

class ReplayKeysInMessageWindowTest : public ReplayKeysInMessageTest {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ReplayKeysInMessageTest::SetUp();
  }
  GameProcess Start(int frames) {
    return GameProcess(server_.Display(), [frames] {
      WriteDemo();
      testing_support::WriteAll("script.txt", kWindowScript);
      HeadlessRun run;
      run.bWindow = true;
      run.strStage = "data\\stg4\\Stage1.stg4";
      run.strScript = "script.txt";
      run.nFrames = frames;
      return RunGame(run);
    });
  }
  testing_support::OwnXServer server_{800, 600};
};

TEST_F(ReplayKeysInMessageWindowTest, EscapeClosesTheOfferAndTheMessageAndPlayGoOn) {
  testing_support::XInput user(server_.Display());
  ASSERT_TRUE(user.Ok()) << "no XTest on " << server_.Display();
  GameProcess game = Start(3000);
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.WaitFor(120, [] { return fs::exists("offer.bmp"); })) << "F1 in the message offered nothing";
  ASSERT_TRUE(user.Key("Escape", 60));
  // The rest of the script: the message waits on, Z closes it and the next
  // one, and play runs 20 frames; then the run ends in order.
  ASSERT_TRUE(game.WaitForEnd(120)) << "the run did not end after the offer was cancelled";
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_FALSE(fs::exists("user_data/rpl4") && !fs::is_empty("user_data/rpl4"));  // nothing saved
}

// An offer nobody answers holds the run no longer than its frames, or than
// the system's request to close. Each ending is a game start of its own.
struct Ending {
  const char* name;
  int signal;  // 0: the run's frames
};
const Ending kEndings[] = {{"TheFrames", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};

class UnansweredOfferTest : public ReplayKeysInMessageWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(UnansweredOfferTest, AnUnansweredOfferEndsWithTheFramesOrTheCloseRequest) {
  const Ending& e = GetParam();
  if (!e.signal) {
    // The offer opens near frame 120: the run's frames end with it open for
    // as many again.
    GameProcess game = Start(240);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor(120, [] { return fs::exists("offer.bmp"); }));
    EXPECT_TRUE(game.WaitForEnd(120)) << "the frame limit did not end the run";
    EXPECT_EQ(game.ExitCode(), 3);  // the steps after the offer were left
    return;
  }
  GameProcess game = Start(20000);
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.WaitFor(120, [] { return fs::exists("offer.bmp"); }));
  ::kill(game.Pid(), e.signal);
  EXPECT_TRUE(game.WaitForEnd(60)) << "the close request did not end the run";
  // Closed in order, the player's files saved (the window's place is saved
  // at the close), with the steps after the offer left: a failed run.
  EXPECT_EQ(game.ExitCode(), 3);
  EXPECT_TRUE(fs::exists("user_data/Window.dat"));
}

INSTANTIATE_TEST_SUITE_P(Endings, UnansweredOfferTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
