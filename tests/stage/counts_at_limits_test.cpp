// Lives and totals of a player's files at the ends of the int range, played
// by the game program itself (`game -headless -script … -digest-text`, and
// `-replay` for a replay) in the sanitized build, where a sum that runs past
// the range ends the run with a report. The values are taken as stored; a
// death, a bonus life and a clear that adds to stored totals stop at the
// ends of the range. The demo's story is written with 37 lives carried from
// stage to stage and a life for every 10 points; its first stage cleared
// gives 50 points (five coins), so five bonus lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/demo_scripts.h"
#include "support/digest_text.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

using testing_support::Lines;
using testing_support::ReadAll;
using testing_support::StatesWithLives;
using testing_support::WriteAll;

constexpr int32_t kTop = INT32_MAX, kBottom = INT32_MIN;
constexpr int kStoryLives = 37;
constexpr const char* kClock = "2024-01-01T00:00:00";
constexpr int kRunSeconds = 240;

// A new story in the first slot, its first stage played to the clear and
// back on the map, where the slot is saved; every play is kept as a replay.
const std::string kFirstStage = std::string("wait scene title\n") + testing_support::kNewStoryIntoTheFirstStage +
                               testing_support::kFirstStageToItsClear + testing_support::kClearToTheMap;

// The story continued from the first slot: its first stage (where the map
// left the hero) played again to the clear, back on the map, then the second
// stage entered and lost in its first gap.
const std::string kContinued = std::string(R"(wait scene title
press DOWN
press Z
wait frames 10
press Z
wait scene map 900
wait frames 10
press Z
wait frames 30
press UP
press Z
wait scene stage 900
)") + testing_support::kFirstStageToItsClear +
                              testing_support::kClearToTheMap + R"(press RIGHT
wait frames 10
press RIGHT
wait frames 10
press RIGHT
wait frames 10
press RIGHT
wait frames 10
press RIGHT
wait frames 30
press UP
press Z
wait scene stage 900
wait state 2
hold RIGHT
)";
// The death with lives left: the retry menu's second row, back to the map.
constexpr const char* kBackToTheMap = R"(wait state 5 900
release RIGHT
wait frames 30
press DOWN
wait frames 10
press Z
wait scene map 900
)";
// The death with none: game over, whose Z goes to the title.
constexpr const char* kGameOver = R"(wait state 6 900
release RIGHT
wait frames 30
press Z
wait scene title 900
)";

std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i) & 0xFF);
  return s;
}

// The list of a slot's best stage scores: its count, then for each record its
// four blocks (three variation values and the best score) and its two strings
// (the stage's path without its extension, and with the variation's suffix,
// here none), each its length with the zero, the text and the zero.
struct StageScore {
  const char* stage;
  int32_t best;
};
std::string StageScoreList(const std::vector<StageScore>& records) {
  std::string bytes = I32(static_cast<int32_t>(records.size()));
  for (const StageScore& r : records) {
    bytes += I32(4) + I32(0) + I32(0) + I32(0) + I32(r.best) + I32(2);
    const std::string path = std::string("data\\stg4\\") + r.stage + ".";
    for (int i = 0; i < 2; ++i) bytes += I32(static_cast<int32_t>(path.size() + 1)) + path + '\0';
  }
  return bytes;
}

// The int at a place of the bytes.
int32_t IntAt(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return static_cast<int32_t>(v);
}

class CountsAtLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    builder::DemoOptions options;
    options.storyLives = kStoryLives;
    options.carryLives = true;
    options.bonusLifeScore = 10;
    testing_support::WriteDemoPlayFolderWith(options);
    testing_support::TurnOffFrameRateText();
    testing_support::SetSystemIniValues({{"Replay_AutomaticSave", "2"}, {"Replay_AutomaticMessageProgress", "2"}});
  }
  // The program run with the arguments and the readable digest: its exit code
  // (-1 when it did not end), its error output told on failure.
  static int Run(std::vector<std::string> args, const std::string& digest) {
    for (const char* a : {"-headless", "-digest-text", "-digest"}) args.push_back(a);
    args.push_back(digest);
    const testing_support::GameProgramResult run = testing_support::RunGameProgram(args, {}, kRunSeconds);
    EXPECT_EQ(run.exitCode, 0) << (run.exitCode == -1 ? "the run did not end\n" : "") << run.errors;
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
    return run.exitCode;
  }
  static int RunScript(const std::string& steps, const std::string& digest) {
    WriteAll("steps.txt", steps);
    return Run({"-script", "steps.txt", "-clock", kClock}, digest);
  }
  testing_support::TempDir dir_;
};

// The head of a story slot: the data version and the count of its blocks,
// then the blocks of four bytes: block 12 the lives, 15 the sum of the best
// stage scores.
constexpr size_t kSlotLives = 8 + 4 * 12, kSlotTotal = 8 + 4 * 15;

struct SlotCase {
  const char* name;
  int32_t lives;
  const char* ending;
  std::vector<std::string> states;
  int32_t livesAfter;
};

void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }

class SlotAtTheLimitsTest : public CountsAtLimitsTest, public ::testing::WithParamInterface<SlotCase> {};

// A slot whose lives sit at an end of the range and whose best stage scores
// are two of the highest and the lowest (the first stage's), continued: the
// map sums the bests (the highest less one) and enters the first stage with
// the lives carried (one more as the stage's start, held at the top); its
// clear adds its 50 points over the lowest best to that sum, which stops at
// the top, and gives five bonus lives (lives + 1, at most 99: a count at the
// top comes down to 99, one at the bottom goes up by five); the second
// stage's death takes a life from what is left, or with none is game over.
// The slot keeps the sum at the top and the lives as the play left them.
TEST_P(SlotAtTheLimitsTest, IsContinuedThroughAClearItsBonusLivesAndADeath) {
  const SlotCase& c = GetParam();
  ASSERT_EQ(RunScript(kFirstStage, "first.txt"), 0);
  const std::string slotFile = "user_data/story/Story01.dat";
  std::string slot = ReadAll(slotFile);
  ASSERT_EQ(slot.substr(0, 8), I32(988) + I32(40));
  ASSERT_EQ(IntAt(slot, kSlotLives), kStoryLives - 1 + 5);  // 36 in play, five bonus lives
  const std::string cleared = StageScoreList({{"Stage1", 50}});
  const size_t at = slot.find(cleared);
  ASSERT_NE(at, std::string::npos);
  slot.replace(at, cleared.size(), StageScoreList({{"Stage2", kTop}, {"Stage3", kTop}, {"Stage1", kBottom}}));
  slot.replace(kSlotLives, 4, I32(c.lives));
  WriteAll(slotFile, slot);

  if (RunScript(kContinued + c.ending, "continued.txt") != 0) return;
  EXPECT_EQ(StatesWithLives(ReadAll("continued.txt")), c.states);
  slot = ReadAll(slotFile);
  EXPECT_EQ(IntAt(slot, kSlotLives), c.livesAfter);
  EXPECT_EQ(IntAt(slot, kSlotTotal), kTop);
  EXPECT_NE(slot.find(StageScoreList({{"Stage2", kTop}, {"Stage3", kTop}, {"Stage1", 50}})), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Lives, SlotAtTheLimitsTest,
    ::testing::Values(SlotCase{"Top",
                               kTop,
                               kBackToTheMap,
                               {"fadein 2147483646", "ready 2147483646", "main 2147483646", "wait 2147483646",
                                "main 2147483646", "wait 99", "clear 99", "end 99", "left 99", "fadein 99", "ready 99",
                                "main 99", "retry 98", "end 98", "left 98"},
                               98},
                      SlotCase{"Bottom",
                               kBottom,
                               kGameOver,
                               {"fadein -2147483647", "ready -2147483647", "main -2147483647", "wait -2147483647",
                                "main -2147483647", "wait -2147483646", "wait -2147483645", "wait -2147483644",
                                "wait -2147483643", "wait -2147483642", "clear -2147483642", "end -2147483642",
                                "left -2147483642", "fadein -2147483641", "ready -2147483641", "main -2147483641",
                                "gameover -2147483641", "end -2147483641", "left -2147483641"},
                               -2147483642}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// The first stage's replay, its progress changed as a damaged or edited file
// may hold it: the lives as each case gives, the total score 48 below the top
// (the clear's 50 points stop there, passing five multiples of 10) and the
// four result sums at the top. It plays back as it was played, from the
// lives as stored, and its clear gives five bonus lives by the same rule
// (none to the unlimited mark).
TEST_F(CountsAtLimitsTest, AReplayPlaysBackFromLivesAndTotalsAtTheLimits) {
  ASSERT_EQ(RunScript(kFirstStage, "first.txt"), 0);
  const std::string recorded = ReadAll("user_data/rpl4/2024_0101_000000_Stage1_CLEAR_.rpl4_988");
  // The progress's blocks from the clear-flag number on, as the first stage
  // started: clear flag 1, stage 1, 37 lives at the start and 36 in play, then
  // the stage score, the total score, the sum of the bests and the four
  // result sums, all 0. Found once in the file.
  std::string start = I32(1) + I32(1) + I32(kStoryLives) + I32(kStoryLives - 1);
  for (int i = 0; i < 7; ++i) start += I32(0);
  const size_t at = recorded.find(start);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(recorded.find(start, at + 1), std::string::npos);
  struct Case {
    int32_t lives, after;
  } const cases[] = {{kTop, 99}, {kBottom, kBottom + 5}, {999999, 999999}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    std::string replay = recorded;
    replay.replace(at + 12, 4, I32(c.lives));
    replay.replace(at + 20, 4, I32(kTop - 48));
    for (int i = 0; i < 4; ++i) replay.replace(at + 28 + 4 * i, 4, I32(kTop));
    WriteAll("user_data/rpl4/limits.rpl4_988", replay);
    if (Run({"-replay", "user_data\\rpl4\\limits.rpl4_988", "-frames", "3000"}, "playback.txt") != 0) continue;
    const std::string digest = ReadAll("playback.txt");
    const std::vector<std::string> states = StatesWithLives(digest);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[2], "main " + std::to_string(c.lives));
    EXPECT_EQ(states.back(), "left " + std::to_string(c.after));
    const std::vector<std::string> lines = Lines(digest);
    EXPECT_NE(lines.back().find(" score=50 total=2147483647 lives=" + std::to_string(c.after) + " state=left"),
              std::string::npos)
        << lines.back();
  }
}

}  // namespace
