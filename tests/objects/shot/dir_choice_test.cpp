// DirChoiceToCode: the input direction of "入力方向", outside and inside replay playback.
#include <gtest/gtest.h>

#include "app/scene/scene_mgr.h"
#include "database/flow_services.h"
#include "objects/shot/dir_choice.h"

namespace {

int g_replayVersion = 988;

class DirChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nSavedMode = g_SceneMgr.m_nGameMode;
    g_FlowServices.ReplayDataVersion = [] { return g_replayVersion; };
    g_SceneMgr.m_nGameMode = 0;
    g_replayVersion = 988;
  }
  void TearDown() override {
    g_FlowServices = cFlowServices{};
    g_SceneMgr.m_nGameMode = m_nSavedMode;
  }
  int m_nSavedMode = 0;
};

TEST_F(DirChoiceTest, DirectionsOutsideReplay) {
  const int expected[10] = {3, 2, 3, 6, 7, 8, 9, 10, 11, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DirChoiceToCode(i, 1, 1), expected[i]) << i;
  EXPECT_EQ(DirChoiceToCode(0, 1, 0), 2);  // forward facing left
  EXPECT_EQ(DirChoiceToCode(9, 0, 1), 3);  // nine as forward
  EXPECT_EQ(DirChoiceToCode(9, 0, 0), 2);
  EXPECT_EQ(DirChoiceToCode(5, 0, 0), 8);
  EXPECT_EQ(DirChoiceToCode(-1, 1, 1), 0);  // outside the table
  EXPECT_EQ(DirChoiceToCode(10, 0, 1), 0);
}

TEST_F(DirChoiceTest, ReplayVersionDecidesForOldReplays) {
  g_SceneMgr.m_nGameMode = GAME_MODE_REPLAY;
  struct Case {
    int version, plain, expected;
  } cases[] = {
      {777, 0, 0}, {777, 1, 0},  // plain whatever the flag
      {778, 1, 3}, {779, 1, 3},  // nine as forward whatever the flag
      {779, 0, 3}, {780, 1, 0},  // from 780 on the flag decides
      {780, 0, 3}, {988, 1, 0},
  };
  for (const Case& c : cases) {
    g_replayVersion = c.version;
    EXPECT_EQ(DirChoiceToCode(9, c.plain, 1), c.expected) << c.version << " plain " << c.plain;
  }
  // Another game mode ignores the replay's version.
  g_SceneMgr.m_nGameMode = 1;
  g_replayVersion = 777;
  EXPECT_EQ(DirChoiceToCode(9, 0, 1), 3);
}

TEST_F(DirChoiceTest, WithoutHooksTheFlagDecides) {
  g_FlowServices = cFlowServices{};
  g_SceneMgr.m_nGameMode = GAME_MODE_REPLAY;  // no replay code: the current version
  EXPECT_EQ(DirChoiceToCode(9, 1, 1), 0);
  EXPECT_EQ(DirChoiceToCode(9, 0, 1), 3);
}

}  // namespace
