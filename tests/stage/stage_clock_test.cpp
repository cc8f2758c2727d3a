// The play time and the stage's count-down of a frame of play.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/timer.h"
#include "stage/stage.h"

namespace {

TEST(StageClock, StageTimeFallsOncePerSixtyFramesAndEndsAtZero) {
  cStage stage;
  CountCycle(0, 0);
  stage.m_bTimeStopped = 0;
  stage.m_nStageTime = 2;
  int timeUpAt = 0;
  for (int frame = 1; frame <= 130 && !timeUpAt; ++frame) {
    if (stage.TickStageTime(-1)) timeUpAt = frame;
    if (frame == 59) { EXPECT_EQ(stage.m_nStageTime, 2); }
    if (frame == 60) { EXPECT_EQ(stage.m_nStageTime, 1); }
  }
  EXPECT_EQ(timeUpAt, 120);
  EXPECT_EQ(stage.m_nStageTime, 0);
  // Never above 999; a stopped timer does not move.
  CountCycle(0, 0);
  stage.m_nStageTime = 1200;
  for (int i = 0; i < 60; ++i) EXPECT_EQ(stage.TickStageTime(-1), 0);
  EXPECT_EQ(stage.m_nStageTime, 999);
  stage.m_bTimeStopped = 1;
  for (int i = 0; i < 120; ++i) EXPECT_EQ(stage.TickStageTime(-1), 0);
  EXPECT_EQ(stage.m_nStageTime, 999);
}

// A time carried over in a progress file may be any int: the lowest runs out
// at the next tick, as any time at or below zero does.
TEST(StageClock, AStageTimeAtTheBottomOfTheRangeRunsOut) {
  cStage stage;
  CountCycle(0, 0);
  stage.m_bTimeStopped = 0;
  stage.m_nStageTime = INT32_MIN;
  int timeUpAt = 0;
  for (int frame = 1; frame <= 60 && !timeUpAt; ++frame)
    if (stage.TickStageTime(-1)) timeUpAt = frame;
  EXPECT_EQ(timeUpAt, 60);
  EXPECT_EQ(stage.m_nStageTime, 0);
}

TEST(StageClock, PlayTimeCountsHundredthsAndStopsAtItsLimit) {
  cStage stage;
  const struct {
    int framesBefore, timeBefore, framesAfter, timeAfter;
  } cases[] = {
      {0, 0, 1, 1},                   // 100 / 60
      {5, 8, 6, 10},
      {359998, 599996, 359999, 599998},
      {359999, 599998, 360000, 599999},  // the limit
      {360000, 599999, 360000, 599999},  // stopped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.framesBefore);
    stage.m_nPlayFrames = c.framesBefore;
    stage.m_nPlayTime = c.timeBefore;
    stage.TickPlayTime();
    EXPECT_EQ(stage.m_nPlayFrames, c.framesAfter);
    EXPECT_EQ(stage.m_nPlayTime, c.timeAfter);
  }
}

}  // namespace
