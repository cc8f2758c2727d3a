// The command animations a flow schedules ahead of its commands: the timers
// of both forms, their start on the flow's frame count, skip and hold, and
// paused flows.
#include "database/database.h"
#include "foundation/fatal.h"
#include "flow_fixture.h"

using namespace objects_test;
using namespace flow_test;

namespace {

// Animation 1: images 10..13, times 2, 1, 1, 1 tenths; the third frame loops.
class ScopedAnimes {
 public:
  ScopedAnimes() : m_vSaved(g_Database.m_vAnime) {
    g_Database.m_vAnime.assign(2, cAnime{});
    cAnime& a = g_Database.m_vAnime[1];
    a.m_vFrame.assign(4, cAnimeFrame{});
    const int times[] = {2, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      a.m_vFrame[i].m_nImage = 10 + i;
      a.m_vFrame[i].m_nTime = times[i];
    }
    a.m_vFrame[2].m_nLock = 1;
    g_Database.BuildAnimeFrameTables(vAnimeSteps);
  }
  ~ScopedAnimes() {
    g_Database.m_vAnime = m_vSaved;
    g_Database.BuildAnimeFrameTables(vAnimeSteps);
  }

 private:
  cVector<cAnime> m_vSaved;
};

cFlowCmd Animated(int kind, int tenths) {
  cFlowCmd c = Cmd(kind, tenths);
  c.m_sAnime = 1;
  return c;
}

}  // namespace

TEST(FlowAnime, TimersStartTheLeadInBeforeTheirCommand) {
  ScopedAnimes animes;
  testkit::cTestWorld world(FloorPlan(2));
  // Lead-in: (2 + 1) x 6 = 18 frames, 36 sub-steps at level 2.
  cFlowCmd moving = builder::Walk(0, 10, 1);
  moving.m_sAnime = 1;  // uses the moving animation: no timer
  std::vector<cFlow> flows = {
      // Earlier commands cover 24 sub-steps only: the animation starts with
      // the flow, 12 sub-steps (6 frames) of it skipped.
      FlowOf(7, {Cmd(1, 2), Cmd(1, 5, 1), Animated(1, 3)}),
      // 48 sub-steps before: it starts 36 sub-steps ahead of its command.
      FlowOf(7, {Cmd(1, 4), Animated(CMD_SWORD, 3), moving}),
  };
  cNpc& c = AddAwake(world, WithFlows(Walker(), flows), 3, 3);
  const cVector<cAnimeTimer>& a = c.m_vFlowStates[0].m_vAnimeTimers;
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ(a[0].m_nStart, 0);
  EXPECT_EQ(a[0].m_nSkip, 6);
  EXPECT_EQ(a[0].m_nLeadIn, 12);
  EXPECT_EQ(a[0].m_nDuration, 18);
  EXPECT_EQ(a[0].m_bHold, 1);
  EXPECT_EQ(a[0].m_nAnime, 1);
  const cVector<cAnimeTimer>& b = c.m_vFlowStates[1].m_vAnimeTimers;
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(b[0].m_nStart, 12);
  EXPECT_EQ(b[0].m_nStartCopy, 12);
  EXPECT_EQ(b[0].m_nSkip, 0);
  EXPECT_EQ(b[0].m_nLeadIn, 18);
  EXPECT_EQ(b[0].m_bHold, 0);
}

TEST(FlowAnime, ScheduledAnimationsStartOnTheirFrameUnlessPaused) {
  ScopedAnimes animes;
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c = AddAwake(world, 
      WithFlows(Walker(), {FlowOf(7, {Cmd(1, 1), Animated(1, 3)}), FlowOf(8, {Animated(1, 3)})}), 3, 8);
  // Flow 0: 6 frames before, lead-in 18: it starts at once with the 12
  // frames that remain skipped.
  c.FireTrigger(7);
  world.StepFrame();
  ASSERT_EQ(c.m_lAnimeRuns.Count(), 1);
  cAnimeRun& run = c.m_lAnimeRuns.front();
  EXPECT_EQ(run.m_nFlowId, c.m_vFlowStates[0].m_nFlowId);
  EXPECT_EQ(run.m_nCounter, 6);
  EXPECT_EQ(run.m_nSecond, 18);
  EXPECT_EQ(run.m_Player.GetStepIndex(), 1);
  EXPECT_EQ(run.m_Player.GetFrame(), 11);
  // The looping frame is held for 18 repetitions of its 6 ticks.
  cAnimePattern p = run.m_Player;
  for (int i = 0; i < 6; ++i) p.Step();
  EXPECT_EQ(p.GetFrame(), 12);
  for (int i = 0; i < 18 * 6 - 1; ++i) p.Step();
  EXPECT_EQ(p.GetFrame(), 12);
  EXPECT_EQ(p.Step(), 13);
  world.StepFrames(3);
  EXPECT_EQ(c.m_lAnimeRuns.Count(), 1);

  // A paused flow keeps its frame count and starts nothing.
  c.m_lAnimeRuns.clear();
  c.FireTrigger(8);
  cFlowState& fs = c.m_vFlowStates[1];
  fs.m_vAnimeTimers[0].m_nStart = 2;
  fs.m_vAnimeTimers[0].m_nSkip = 0;
  world.StepFrames(2);
  fs.Pause();
  world.StepFrames(4);
  EXPECT_EQ(fs.m_nFrames, 2);
  EXPECT_TRUE(c.m_lAnimeRuns.empty());
  fs.Resume();
  world.StepFrame();
  EXPECT_EQ(c.m_lAnimeRuns.Count(), 1);
}

TEST(FlowAnime, ALeadInSkippedToItsEndLeavesNoRun) {
  // Without a looping frame the lead-in is the whole animation: a first
  // command skips all of it, so its run has ended before it starts.
  ScopedAnimes animes;
  g_Database.m_vAnime[1].m_vFrame[2].m_nLock = 0;
  g_Database.BuildAnimeFrameTables(vAnimeSteps);
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c = AddAwake(world, WithFlows(Walker(), {FlowOf(7, {Animated(1, 3), Cmd(1, 1)})}), 3, 8);
  ASSERT_EQ(c.m_vFlowStates[0].m_vAnimeTimers[0].m_nSkip, 30);
  c.FireTrigger(7);
  world.StepFrames(3);
  EXPECT_TRUE(c.m_lAnimeRuns.empty());
  EXPECT_EQ(bQuit, 0);  // no step was read past the list's end
}
