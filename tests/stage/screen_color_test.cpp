// The screen colour's overlay value frame by frame, worked out by hand from
// e = frame / duration x level x 2.55 (255 leaves the frame unchanged).
#include <gtest/gtest.h>

#include <vector>

#include "database/flow_cmd.h"
#include "stage/stage.h"

namespace {

// Red, green, blue, level, return, duration in tenths, blink, repeats.
cFlowCmd Cmd(std::vector<int32_t> p) {
  cFlowCmd cmd;
  cmd.m_vParam.assign(p.begin(), p.end());
  return cmd;
}

std::vector<int> Frames(cStage& stage, int n, int hold = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(StepScreenColor(stage.m_ScreenColor, hold));
  return v;
}

TEST(ScreenColor, PlainGrowsToItsLevelAndStaysOrEndsAtLevelZero) {
  cStage stage;
  stage.SetScreenColor(Cmd({255, 0, 0, 100, 0, 1, 0, 0}));
  EXPECT_EQ(Frames(stage, 9), (std::vector<int>{255, 212, 170, 127, 85, 42, 0, 0, 0}));
  EXPECT_EQ(stage.m_ScreenColor.m_bActive, 1);

  stage.SetScreenColor(Cmd({255, 0, 0, 50, 0, 0, 0, 0}));  // no duration: the end value at once
  EXPECT_EQ(Frames(stage, 2), (std::vector<int>{127, 127}));

  stage.SetScreenColor(Cmd({0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(Frames(stage, 8), (std::vector<int>{255, 255, 255, 255, 255, 255, 255, -1}));
}

TEST(ScreenColor, BlinkRestartsForItsRepeatsThenEnds) {
  cStage stage;
  stage.SetScreenColor(Cmd({0, 0, 255, 100, 0, 1, 1, 2}));
  EXPECT_EQ(Frames(stage, 15),
            (std::vector<int>{255, 212, 170, 127, 85, 42, 255, 212, 170, 127, 85, 42, 255, -1, -1}));
}

TEST(ScreenColor, ReturnRunsBackFromThePreviousValueAndIsIgnoredBeforeAnyColour) {
  cStage stage;
  stage.SetScreenColor(Cmd({1, 2, 3, 100, 1, 1, 0, 0}));
  EXPECT_EQ(stage.m_ScreenColor.m_bActive, 0);
  EXPECT_EQ(StepScreenColor(stage.m_ScreenColor, 0), -1);

  stage.SetScreenColor(Cmd({10, 20, 30, 100, 0, 0, 0, 0}));
  EXPECT_EQ(Frames(stage, 1), (std::vector<int>{0}));
  stage.SetScreenColor(Cmd({99, 99, 99, 0, 1, 1, 0, 0}));
  EXPECT_EQ(stage.m_ScreenColor.m_acColour[0], 10);  // the colour returned from
  EXPECT_EQ(Frames(stage, 8), (std::vector<int>{0, 42, 85, 127, 170, 212, 255, -1}));
}

TEST(ScreenColor, HoldFreezesTheCounter) {
  cStage stage;
  stage.SetScreenColor(Cmd({255, 0, 0, 100, 0, 1, 0, 0}));
  EXPECT_EQ(Frames(stage, 2), (std::vector<int>{255, 212}));
  EXPECT_EQ(Frames(stage, 3, 1), (std::vector<int>{170, 170, 170}));
  EXPECT_EQ(Frames(stage, 1), (std::vector<int>{170}));
  EXPECT_EQ(Frames(stage, 1), (std::vector<int>{127}));
}

}  // namespace
