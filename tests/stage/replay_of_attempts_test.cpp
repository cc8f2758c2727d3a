// Every attempt at a stage saved as a replay (System.ini's
// "Replay_AutomaticSave=2") and each replay played back by the game program
// itself (`game -headless -replay … -digest-text`), its frames of play
// compared with the attempt it recorded: the story's scripts of
// tests/data/story play the attempts. A retried attempt's replay starts with
// the lives that attempt started with, whether the story carries its lives
// from stage to stage or not, and a playback ends with its key log, also at
// the death it ended with; a frame limit ends the run wherever it stands,
// also in the message just before the clear. Each program run is guarded by
// a wall time: a run that never ends fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/digest_text.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::PlayAttempts;
using testing_support::PlayFrames;
using testing_support::ReadAll;

// The local time every run reads: the replays' names follow from it.
constexpr const char* kClock = "2024-01-01T00:00:00";
// The wall time a run may take on a loaded machine (a playback takes seconds).
constexpr int kScriptSeconds = 240;
constexpr int kPlaybackSeconds = 90;

// The name of the nth replay (from 1) saved of a stage at kClock.
std::string ReplayName(const std::string& stage, int n, bool cleared) {
  std::string name = "2024_0101_000000_" + stage + (cleared ? "_CLEAR_" : "");
  if (n > 1) name += " (" + std::to_string(n) + ")";
  return name + ".rpl4_988";
}

// A number a readable digest's line shows after the field's name.
int FieldOf(const std::string& line, const std::string& field) {
  const size_t at = line.find(" " + field + "=");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + field.size() + 2);
}

class ReplayOfAttemptsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  // The demo with its options, every play saved as a replay and a playback's
  // messages going on by themselves after a second.
  static void WriteDemo(const builder::DemoOptions& options) {
    testing_support::WriteDemoPlayFolderWith(options);
    testing_support::TurnOffFrameRateText();
    testing_support::SetSystemIniValues({{"Replay_AutomaticSave", "2"}, {"Replay_AutomaticMessageProgress", "2"}});
  }
  // One of the story's scripts played by the program from its title, with
  // the digest its digest steps name.
  static void PlayScript(const char* script) {
    fs::copy_file(fs::path(GAME_TEST_DATA) / "story" / script, script);
    const testing_support::GameProgramResult run = testing_support::RunGameProgram(
        {"-headless", "-script", script, "-digest-text", "-clock", kClock}, {}, kScriptSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }
  // The replay played back into the digest, at most the frames: the exit
  // code (-1 when the run did not end within its wall time).
  static int PlayBack(const std::string& name, const std::string& digest, int frames) {
    const testing_support::GameProgramResult run =
        testing_support::RunGameProgram({"-headless", "-replay", "user_data\\rpl4\\" + name, "-digest", digest,
                                         "-digest-text", "-frames", std::to_string(frames)},
                                        {}, kPlaybackSeconds);
    EXPECT_EQ(run.exitCode, 0) << name << (run.exitCode == -1 ? ": the run did not end" : "") << "\n" << run.errors;
    return run.exitCode;
  }
  // The replay's playback has the attempt's frames of play, line for line
  // (the lives among the fields), and no more: it ended with its key log,
  // long before the frame limit.
  static void ExpectPlaysBackAs(const std::string& name, const std::vector<std::string>& attempt) {
    SCOPED_TRACE(name);
    const int frames = 3000;
    if (PlayBack(name, "playback.txt", frames) != 0) return;
    const std::vector<std::string> lines = Lines(ReadAll("playback.txt"));
    const std::vector<std::string> played = PlayFrames(lines);
    for (size_t i = 0; i < std::min(played.size(), attempt.size()); ++i)
      ASSERT_EQ(played[i], attempt[i]) << "frame of play " << i;
    EXPECT_EQ(played.size(), attempt.size()) << "the playback went on after its key log";
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(FieldOf(lines.back(), "presented"), frames / 2);
  }
  testing_support::TempDir dir_;
};

struct Story {
  const char* name;
  int lives;
  bool carried;
  // The lives each of the four attempts at the second stage starts with.
  int startLives[4];
};

void PrintTo(const Story& story, std::ostream* out) { *out << story.name; }

class RetriedAttemptTest : public ReplayOfAttemptsTest, public ::testing::WithParamInterface<Story> {};

// retry.txt loses the second stage four times: back to the map after the
// first death, then two retries from the retry menu, and game over at the
// fourth. With lives carried (4 lives: 3 left when the second stage is
// entered) and not (3 lives, each stage entered with 2 left), the attempts
// start with 3, 2, 1, 0 and with 2, 2, 1, 0 lives. Each attempt's replay
// plays it back line for line and ends at its death.
TEST_P(RetriedAttemptTest, EachAttemptPlaysBackLineForLineFromItsLivesAndEndsAtItsDeath) {
  const Story& story = GetParam();
  builder::DemoOptions options;
  options.storyLives = story.lives;
  options.carryLives = story.carried;
  WriteDemo(options);
  ASSERT_NO_FATAL_FAILURE(PlayScript("retry.txt"));
  const std::vector<std::vector<std::string>> attempts = PlayAttempts(Lines(ReadAll("retry_digest.txt")));
  ASSERT_EQ(attempts.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    const std::vector<std::string>& attempt = attempts[size_t(n - 1)];
    ASSERT_GT(attempt.size(), 100u);
    EXPECT_EQ(FieldOf(attempt.front(), "lives"), story.startLives[n - 1]) << "attempt " << n;
    const std::string name = ReplayName("Stage2", n, false);
    ASSERT_TRUE(fs::is_regular_file("user_data/rpl4/" + name)) << name;
    ExpectPlaysBackAs(name, attempt);
  }
}

const Story kStories[] = {
    {"LivesCarried", 4, true, {3, 2, 1, 0}},
    {"LivesNotCarried", 3, false, {2, 2, 1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Stories, RetriedAttemptTest, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

// The whole story (whole.txt): each stage's clear plays back line for line
// and ends with its key log. Played back without the messages going on by
// themselves, the last stage's replay waits at the flag's message, just
// before the clear: a frame limit that ends inside the message ends the run
// there (exit code 0), its last frames the message's.
TEST_F(ReplayOfAttemptsTest, TheStorysClearsPlayBackAndAFrameLimitInsideTheLastMessageEndsTheRun) {
  WriteDemo({});
  ASSERT_NO_FATAL_FAILURE(PlayScript("whole.txt"));
  for (int stage = 1; stage <= 3; ++stage) {
    const std::vector<std::vector<std::string>> attempt =
        PlayAttempts(Lines(ReadAll("stage" + std::to_string(stage) + ".txt")));
    ASSERT_EQ(attempt.size(), 1u);
    ExpectPlaysBackAs(ReplayName("Stage" + std::to_string(stage), 1, true), attempt[0]);
  }

  testing_support::SetSystemIniValues({{"Replay_AutomaticMessageProgress", ""}});
  // The message opens after some 1,060 frames (the fade-in, the banner and
  // the walk) and waits.
  const int frames = 1500;
  ASSERT_EQ(PlayBack(ReplayName("Stage3", 1, true), "limited.txt", frames), 0);
  const std::vector<std::string> lines = Lines(ReadAll("limited.txt"));
  ASSERT_GE(lines.size(), 2u);
  const std::string& last = lines[lines.size() - 2];  // the line before the one on leaving the stage
  EXPECT_NE(last.find(" state=wait "), std::string::npos) << last;
  EXPECT_GE(FieldOf(last, "presented"), frames - 1);
  EXPECT_LE(FieldOf(last, "presented"), frames + 1);
}

}  // namespace
