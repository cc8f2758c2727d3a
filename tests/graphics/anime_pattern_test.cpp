/*
 * Plays small step tables through cAnimePattern and checks the frame each call returns. Build
 * takes a null-terminated list of patterns, Step advances one tick and returns the frame now
 * showing, and SetPattern or ChangePattern switches between patterns. Step counts the tick before
 * it picks the frame, so a freshly set pattern shows its first frame for one call fewer than its
 * duration.
 */
#include "graphics/anime/anime_pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "support/temp_dir.h"

namespace {

std::vector<int> Play(cAnimePattern& p, int calls) {
  std::vector<int> frames;
  for (int i = 0; i < calls; ++i) frames.push_back(p.Step());
  return frames;
}

// Each step holds a frame, its duration in ticks and a lock flag. Negative frames are control
// steps: -1 holds the last frame, -2 loops, -3 jumps to the pattern in the second field and -4
// ends.
const AnimeStepSrc kLoop[] = {{0, 5, 0}, {1, 5, 0}, {-2, 0, 0}};
const AnimeStepSrc kHold[] = {{3, 2, 0}, {-1, 0, 0}};
const AnimeStepSrc kJump[] = {{0, 1, 0}, {-3, 1, 0}};
const AnimeStepSrc kLocked[] = {{7, 3, 1}, {8, 3, 0}, {-2, 0, 1}};
const AnimeStepSrc kEnd[] = {{4, 1, 0}, {5, 2, 0}, {-4, 0, 0}, {99, 9, 0}};

}  // namespace

TEST(AnimePattern, LoopHoldAndJump) {
  const AnimeStepSrc* table[] = {kLoop, kHold, kJump, nullptr};
  cAnimePattern p;
  p.Build(table);
  ASSERT_EQ(p.GetPatternCount(), 3);
  EXPECT_EQ(Play(p, 12), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0}));

  ASSERT_EQ(p.SetPattern(1, 0), 1);
  EXPECT_EQ(Play(p, 5), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(p.GetStepIndex(), 0);

  // The jump's first call already shows the target pattern's first frame.
  ASSERT_EQ(p.SetPattern(2, 0), 1);
  EXPECT_EQ(p.Step(), 3);
  EXPECT_EQ(p.GetPatternIndex(), 1);
}

TEST(AnimePattern, OneShotEndsOnItsEndStep) {
  const AnimeStepSrc* table[] = {kEnd, nullptr};
  cAnimePattern p;
  p.Build(table);
  // Build keeps the steps up to and including the first control step only.
  EXPECT_EQ(p.GetFrame(), 4);
  // Frame 4 lasts one tick, so the first call already moves on to 5.
  EXPECT_EQ(Play(p, 3), (std::vector<int>{5, 5, kAnimeEnd}));
  EXPECT_EQ(p.GetStepIndex(), 2);
}

// The second argument forces the switch when it is 1.
TEST(AnimePattern, FlaggedStepRefusesUnforcedSwitch) {
  const AnimeStepSrc* table[] = {kLocked, kLoop, nullptr};
  cAnimePattern p;
  p.Build(table);
  p.Step();
  EXPECT_EQ(p.SetPattern(1, 0), 0);
  EXPECT_EQ(p.ChangePattern(1, 0), 0);
  EXPECT_EQ(p.GetPatternIndex(), 0);
  EXPECT_EQ(p.GetTick(), 1);
  // Asking for the current pattern keeps step and tick.
  EXPECT_EQ(p.ChangePattern(0, 0), 1);
  EXPECT_EQ(p.GetTick(), 1);
  EXPECT_EQ(p.SetPattern(1, 1), 1);
  EXPECT_EQ(p.GetPatternIndex(), 1);
  EXPECT_EQ(p.GetTick(), 0);
  // An unflagged step lets the switch through; setting the current pattern restarts it.
  p.Step();
  EXPECT_EQ(p.SetPattern(1, 0), 1);
  EXPECT_EQ(p.GetTick(), 0);
}

TEST(AnimePattern, EmptyPlayerAndNullTable) {
  cAnimePattern p;
  EXPECT_EQ(p.Step(), 0);
  EXPECT_EQ(p.GetFrame(), 0);
  const AnimeStepSrc* table[] = {kHold, nullptr};
  p.Build(table);
  // A null table leaves the earlier patterns in place.
  p.Build(nullptr);
  EXPECT_EQ(p.GetPatternCount(), 1);
  EXPECT_EQ(p.GetFrame(), 3);
}

TEST(AnimePattern, JumpToMissingPatternIsFatalAndUsesPatternZero) {
  testing_support::TempDir dir;
  ASSERT_EQ(OpenReport((dir.path() / "Report_Game.txt").c_str()), 1);
  bQuit = 0;
  // The jump names pattern 9 of a two-pattern table, so Step falls back to kHold's frame 3.
  const AnimeStepSrc bad[] = {{6, 1, 0}, {-3, 9, 0}};
  const AnimeStepSrc* table[] = {kHold, bad, nullptr};
  cAnimePattern p;
  p.Build(table);
  p.SetPattern(1, 1);
  EXPECT_EQ(p.Step(), 3);
  EXPECT_EQ(bQuit, 1);
  // bQuit is global, so it is cleared again for later tests.
  bQuit = 0;
  TakePendingCloseRequest();
}
