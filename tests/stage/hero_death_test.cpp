// What follows the hero's death effect, case by case: the calls into the rest
// of play are doubles that record themselves, so each outcome is seen alone.
#include <gtest/gtest.h>

#include "app/scene/scene_mgr.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/progress_rules.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "stage/stage_death.h"

namespace {

// Counts start at 0, while restore and fresh start at -1, so a row expecting -1 proves that no
// setup call passed them.
struct Calls {
  int stepReplay = 0, autoSave = 0, loseLife = 0, setups = 0, restore = -1, fresh = -1;
};
Calls g_calls;
// What the loseLife double returns; 0 drives the game-over row.
int g_lifeLeft = 1;

class HeroDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = Calls{};
    // The doubles capture nothing and record into g_calls, which is why that is a global.
    g_DeathSteps = {
        [](cStage&) { ++g_calls.stepReplay; },
        [] { return ++g_calls.autoSave, 1; },
        [](cStage&) { return ++g_calls.loseLife, g_lifeLeft; },
        [](cStage&, int restore, int fresh) { ++g_calls.setups, g_calls.restore = restore, g_calls.fresh = fresh; },
    };
    // Only item 3 is flagged, so a drop must clear it and leave its neighbour, item 4, alone.
    g_SystemData.m_vCarryFlags2.assign(kCarryItems, 0);
    g_SystemData.m_vCarryFlags2[3] = 1;
  }
  // These globals outlive the fixture; left as they are, the doubles and modes would reach later
  // tests in the same process.
  void TearDown() override {
    g_DeathSteps = DefaultDeathSteps();
    g_SceneMgr.m_nGameMode = g_SceneMgr.m_nPlayKind = 0;
    g_SystemData.m_bRetryMenu = 0;
    g_SystemData.m_vCarryFlags2.clear();
    g_PlayStage.m_bTakeCarryOver = 0;
    g_Progress = cSaveData{};
  }
};

TEST_F(HeroDeathTest, ReplayGameOverRetryMenuOrRestartByModeLivesAndOptions) {
  // The first six numbers are inputs, the rest expected results. A phase of 7 means the starting
  // phase was left alone; only the retry menu row expects 0.
  struct Case {
    const char* what;
    int gameMode, playKind, retryMenu, carry, lifeLeft;
    int state, phase, stepReplay, autoSave, loseLife, setups, restore, fresh;
    bool scoreRestored, carryCleared;
  } cases[] = {
      {"replay playback: the next replay", 4, 3, 1, 1, 1, 1, 7, 1, 0, 0, 1, 1, 1, false, false},
      {"story, retry menu", 0, 0, 1, 0, 1, 5, 0, 0, 1, 1, 0, -1, -1, true, false},
      {"continued story, no retry menu: restart", 1, 0, 0, 0, 1, 1, 7, 0, 1, 1, 1, 1, 0, true, false},
      {"free play ignores the retry menu", 3, 2, 1, 0, 1, 1, 7, 0, 1, 1, 1, 1, 0, true, false},
      {"challenge with carried items dropped", 2, 1, 0, 1, 1, 1, 7, 0, 1, 1, 1, 1, 0, true, true},
      {"no life left: game over and nothing more", 0, 0, 1, 1, 0, 6, 7, 0, 1, 1, 0, -1, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called again for each row, since gtest runs it once per test and the counts would otherwise
    // add up across rows.
    SetUp();
    g_SceneMgr.m_nGameMode = c.gameMode;
    g_SceneMgr.m_nPlayKind = c.playKind;
    g_SystemData.m_bRetryMenu = c.retryMenu;
    g_PlayStage.m_bTakeCarryOver = c.carry;
    g_lifeLeft = c.lifeLeft;
    // Total and mark differ so that a restore shows: 500 falls back to 100, or stays 500 in
    // playback and at game over.
    g_Progress.m_nTotalScore = 500;
    g_Progress.m_nMarkScore = 100;
    g_Progress.m_vCarriedItems.assign(kCarryItems, 1);
    cStage stage;
    stage.m_nState = 2;
    stage.m_nPhase = 7;
    stage.EndHeroDeath();
    EXPECT_EQ(stage.m_nState, c.state);
    EXPECT_EQ(stage.m_nPhase, c.phase);
    EXPECT_EQ(g_calls.stepReplay, c.stepReplay);
    EXPECT_EQ(g_calls.autoSave, c.autoSave);
    EXPECT_EQ(g_calls.loseLife, c.loseLife);
    EXPECT_EQ(g_calls.setups, c.setups);
    EXPECT_EQ(g_calls.restore, c.restore);
    EXPECT_EQ(g_calls.fresh, c.fresh);
    EXPECT_EQ(g_Progress.m_nTotalScore, c.scoreRestored ? 100 : 500);
    // Carry is also on in the playback and game-over rows, yet item 3 must survive there; only the
    // challenge restart clears it.
    EXPECT_EQ(g_Progress.m_vCarriedItems[3], c.carryCleared ? 0 : 1);
    EXPECT_EQ(g_Progress.m_vCarriedItems[4], 1);
  }
}

}  // namespace
