// Stepping run-time flows through their commands with test executors in the
// empty slots of the executor table: waiting and no-wait commands, the
// frontier, aborted steps, repeats of trigger-0 flows, stage-start flows,
// stopping, pausing and the command totals and timing of the build.
#include <climits>

#include "flow_fixture.h"
#include "objects/flow/trigger_kinds.h"

using namespace objects_test;
using namespace flow_test;

namespace {

struct FlowWorld {
  explicit FlowWorld(int level, std::vector<cFlow> flows, bool onHero = false)
      : world(FloorPlan(level)),
        hero(AddCellHero(world, onHero ? WithFlows(builder::HeroDef(), flows) : builder::HeroDef(), 0, 8)),
        chara(onHero ? static_cast<cChara&>(hero) : AddAwake(world, WithFlows(Walker(), flows), 5, 8)) {}
  testkit::cTestWorld world;
  cHero& hero;
  cChara& chara;
};

}  // namespace

TEST(FlowStep, TriggerZeroFlowRepeatsOncePerFrameAtEveryLevel) {
  CountingSlots slots;
  // A flow of one command of time 0 ends in the frame it starts; the latch
  // keeps it from starting again in the later sub-steps of that frame.
  for (int level : {1, 3}) {
    Log() = ExecLog{};
    FlowWorld w(level, {FlowOf(0, {Cmd(2, 0)})});
    w.world.StepFrames(5);
    EXPECT_EQ(Log().count[2], 5) << "level " << level;
    const std::vector<int> want = level == 1 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 4, 7, 10, 13};
    EXPECT_EQ(Log().at[2], want) << "level " << level;
  }
}

TEST(FlowStep, LastingFlowRestartsOnTheFrameAfterItEnded) {
  CountingSlots slots;
  // Time 1 lasts 6 x n sub-steps: the flow runs frames 1-6 and starts again on 7.
  for (int level : {1, 2}) {
    Log() = ExecLog{};
    FlowWorld w(level, {FlowOf(0, {Cmd(2, 1)})});
    w.world.StepFrames(7);
    ASSERT_EQ(Log().count[2], 7 * level) << "level " << level;
    EXPECT_EQ(Log().at[2][6 * level], 6 * level + 1) << "level " << level;
  }
}

TEST(FlowStep, NoWaitChainStartsTogetherAndIsCutWhenTheLastEnds) {
  CountingSlots slots;
  FlowWorld w(1, {FlowOf(7, {Cmd(2, 2, 1), Cmd(3, 2, 1), Cmd(4, 2, 1), Cmd(5, 1)})});
  w.chara.FireTrigger(7);
  ASSERT_TRUE(w.chara.m_vFlowStates[0].m_bRunning);
  w.world.StepFrame();
  for (int k : {2, 3, 4, 5}) EXPECT_EQ(Log().count[k], 1) << k;
  w.world.StepFrames(5);
  // The waiting command lasted 6 executions; the chain of 12 was cut at 6.
  for (int k : {2, 3, 4, 5}) EXPECT_EQ(Log().count[k], 6) << k;
  EXPECT_FALSE(w.chara.m_vFlowStates[0].m_bRunning);
  for (const cCmdState& c : w.chara.m_vFlowStates[0].m_vCmds) EXPECT_EQ(c.m_nLeft, 0);
}

TEST(FlowStep, WaitingCommandHoldsTheFrontier) {
  CountingSlots slots;
  FlowWorld w(3, {FlowOf(7, {Cmd(2, 2), Cmd(3, 0)})});
  w.chara.FireTrigger(7);
  w.world.StepFrames(12);
  // Time 2 at level 3: 2 x 6 x 3 = 36 executions, then the next command on
  // the following sub-step.
  EXPECT_EQ(Log().count[2], 36);
  EXPECT_EQ(Log().count[3], 0);
  EXPECT_EQ(w.chara.m_vFlowStates[0].m_nFrontier, 1);
  w.world.StepFrame();
  EXPECT_EQ(Log().count[3], 1);
  EXPECT_EQ(Log().at[3][0], 37);
  EXPECT_FALSE(w.chara.m_vFlowStates[0].m_bRunning);
  EXPECT_EQ(w.chara.m_vFlowStates[0].m_nFrames, 36);
}

TEST(FlowStep, AbortEndsTheStepAfterTheFrontierMoved) {
  CountingSlots slots;
  // Kind 11 holds the aborting executor: the waiting command after it runs
  // from the next sub-step on.
  FlowWorld w(1, {FlowOf(7, {Cmd(11, 0, 1), Cmd(2, 0)})});
  w.chara.FireTrigger(7);
  w.world.StepFrame();
  EXPECT_EQ(Log().count[11], 1);
  EXPECT_EQ(Log().count[2], 0);
  EXPECT_EQ(w.chara.m_vFlowStates[0].m_nFrontier, 1);
  w.world.StepFrame();
  EXPECT_EQ(Log().count[11], 1);
  EXPECT_EQ(Log().count[2], 1);
  EXPECT_FALSE(w.chara.m_vFlowStates[0].m_bRunning);

  // An aborting waiting command that goes on ends the step before the rest.
  Log() = ExecLog{};
  FlowWorld w2(1, {FlowOf(7, {Cmd(3, 0, 1), Cmd(11, 1), Cmd(2, 0)})});
  w2.chara.FireTrigger(7);
  w2.world.StepFrames(3);
  EXPECT_EQ(Log().count[3], 1);
  EXPECT_EQ(Log().count[11], 3);
  EXPECT_EQ(Log().count[2], 0);
}

TEST(FlowStep, EmptySlotsAndKindsOutsideTheTableDoNothing) {
  Log() = ExecLog{};
  // Kinds 0 and 1, unfilled slots and kinds outside the table: the commands
  // simply last their time (1 + 6 + 3 frames).
  FlowWorld w(1, {FlowOf(7, {Cmd(0, 0), Cmd(1, 1), Cmd(20, 0), Cmd(90, 0), Cmd(-3, 0)})});
  w.chara.FireTrigger(7);
  w.world.StepFrames(9);
  EXPECT_TRUE(w.chara.m_vFlowStates[0].m_bRunning);
  w.world.StepFrames(2);
  EXPECT_TRUE(Log().count.empty());
  EXPECT_FALSE(w.chara.m_vFlowStates[0].m_bRunning);
  // The empty command, the wait and the loop never get an executor here.
  for (int k : {-1, 0, 1, 39, 40}) EXPECT_EQ(GetCmdExecutor(k), nullptr) << k;
  EXPECT_EQ(SetCmdExecutor(40, CountExec), nullptr);
  EXPECT_EQ(GetCmdExecutor(40), nullptr);
}

TEST(FlowStep, StageStartFlowRunsItsChainedLaterKindsOnce) {
  CountingSlots slots;
  ScopedExecutor lasting(18, LastingExec);
  // Kinds below 16 and waiting commands are passed over; a chained command
  // that would go on is shown in the debug box and counted done.
  FlowWorld w(1, {FlowOf(25, {Cmd(2, 5, 1), Cmd(16, 5, 1), Cmd(18, 0, 1), Cmd(17, 0), Cmd(16, 0, 1)})});
  cChara& c = w.chara;
  c.FireTrigger(TRIGGER_STAGE_START);
  EXPECT_EQ(Log().count[2], 0);
  EXPECT_EQ(Log().count[16], 2);
  EXPECT_EQ(Log().count[18], 1);
  EXPECT_EQ(Log().count[17], 0);
  const cFlowState& fs = c.m_vFlowStates[0];
  EXPECT_FALSE(fs.m_bRunning);
  EXPECT_TRUE(fs.m_vCmds[2].m_bDone);
  EXPECT_EQ(fs.m_vCmds[2].m_nLeft, 0);
  EXPECT_FALSE(fs.m_vCmds[0].m_bDone);
  w.world.StepFrames(3);
  EXPECT_EQ(Log().count[16], 2);

  // An abort in the chain leaves the rest.
  Log() = ExecLog{};
  ScopedExecutor abort(16, AbortExec);
  FlowWorld w2(1, {FlowOf(25, {Cmd(16, 0, 1), Cmd(17, 0, 1)})});
  w2.chara.FireTrigger(TRIGGER_STAGE_START);
  EXPECT_EQ(Log().count[16], 1);
  EXPECT_EQ(Log().count[17], 0);
  EXPECT_FALSE(w2.chara.m_vFlowStates[0].m_vCmds[0].m_bDone);
}

TEST(FlowStep, FlowWithoutCommandsIsStoppedWhenStepped) {
  FlowWorld w(1, {FlowOf(7, {})});
  w.chara.FireTrigger(7);
  EXPECT_TRUE(w.chara.m_vFlowStates[0].m_bRunning);
  w.world.StepFrame();
  EXPECT_FALSE(w.chara.m_vFlowStates[0].m_bRunning);
}

TEST(FlowStep, StopClearsTheKeyEdgeOfTriggeredFlowsUnlessOldSwitch) {
  struct Case {
    int trigger, compat, keyWasTrue;
  } cases[] = {{6, 0, 0}, {0, 0, 1}, {6, 1, 1}};
  for (const Case& k : cases) {
    ScopedSwitch sw(g_SystemData.Compat875, k.compat);
    FlowWorld w(1, {FlowOf(k.trigger, {Cmd(1, 1)})});
    cFlowState& fs = w.chara.m_vFlowStates[0];
    fs.m_bKeyWasTrue = 1;
    fs.Start();
    fs.Stop(w.chara);
    EXPECT_EQ(fs.m_bKeyWasTrue, k.keyWasTrue) << k.trigger << " " << k.compat;
  }
}

TEST(FlowStep, PausedAndHaltedFlowsAreNotStepped) {
  CountingSlots slots;
  FlowWorld w(1, {FlowOf(7, {Cmd(2, 1)})});
  cFlowState& fs = w.chara.m_vFlowStates[0];
  w.chara.FireTrigger(7);
  w.world.StepFrames(2);
  fs.Pause();
  w.world.StepFrames(3);
  EXPECT_EQ(Log().count[2], 2);
  EXPECT_EQ(fs.m_nFrames, 2);
  fs.Resume();
  w.world.StepFrame();
  EXPECT_EQ(Log().count[2], 3);
  fs.Interrupt(w.chara);
  w.world.StepFrames(2);
  EXPECT_EQ(Log().count[2], 3);
  EXPECT_TRUE(fs.m_bRunning);
  EXPECT_EQ(fs.m_vCmds[0].m_nLeft, 0);
  // A halted flow never starts again.
  w.chara.FireTrigger(7);
  EXPECT_EQ(fs.m_nFrames, 3);
}

TEST(FlowBuild, CommandTotalsAndSpeedsFollowTheCloneValueAndLevel) {
  testkit::cTestWorld world(FloorPlan(2));
  cNpc& c = AddAwake(world, Walker(), 3, 3);
  c.m_nPlaceParam = 3;
  cFlowCmd move = builder::Walk(0, 10, 2);
  move.m_sTimeStep = 1;
  move.m_spMove->m_sSpeedStep = 2;
  move.m_spMove->m_cInertia = 1;
  move.m_spMove->m_sMaxSpeed = 40;
  cFlowCmd huge = Cmd(1, 32767);
  huge.m_sTimeStep = 32767;
  c.m_vFlows = {FlowOf(0, {move, huge})};
  c.m_nPlaceParam = 32767;
  EXPECT_EQ(BuildFlowState(c, c.m_vFlows, 0, -1), 1);
  // Held inside the int range.
  EXPECT_EQ(c.m_vFlowStates[0].m_vCmds[1].m_nTotal, INT_MAX);
  c.m_nPlaceParam = 3;
  BuildFlowState(c, c.m_vFlows, 0, -1);
  const cCmdState& s = c.m_vFlowStates[0].m_vCmds[0];
  EXPECT_EQ(s.m_nTotal, (2 + 3) * 6 * 2);
  EXPECT_DOUBLE_EQ(s.m_dSpeed, (10 + 2 * 3) * 0.1 / 2);
  EXPECT_DOUBLE_EQ(s.m_dSpeed2, 40 * 0.1 / 2);
  EXPECT_EQ(s.m_pCmd, &c.m_vFlows[0].m_vCmd[0]);
}

TEST(FlowBuild, SolveMoveTimingWithBothMends) {
  ScopedSwitch off(g_SystemData.Compat695, 0);
  struct Case {
    int timing, dist, distStep, unit, total;
    double speed;
    int wantTotal;
    double wantSpeed;
  } cases[] = {
      {1, 4, 0, 0, 16, 0, 16, 4.0},               // 4 half blocks over 16 sub-steps
      {1, 10, 2, 1, 7, 0, 7, 16.0 / 7},           // dots with the clone term (3)
      {1, 4, 0, 0, 0, 0, 0, 64.0},                // total 0: one execution covers it
      {2, 4, 0, 0, 99, 2.0, 32, 2.0},             // 64 / 2
      {2, -4, 0, 0, 99, 3.0, 21, 3.0},            // negative made positive
      {2, 4, 0, 0, 99, 0.0, INT_MAX, 0.0},        // no speed: never ends by itself
      {2, 4, 0, 0, 99, 1e-12, INT_MAX, 1e-12},    // beyond the int range
      {0, 4, 0, 0, 99, 2.0, 99, 2.0},             // mode 0 leaves both
  };
  for (const Case& k : cases) {
    cFlowCmd cmd = builder::Walk(0, 10, 2);
    cmd.m_spMove->m_cTiming = static_cast<int8_t>(k.timing);
    cmd.m_spMove->m_sDist = static_cast<int16_t>(k.dist);
    cmd.m_spMove->m_sDistStep = static_cast<int16_t>(k.distStep);
    cmd.m_spMove->m_cDistUnit = static_cast<int8_t>(k.unit);
    cCmdState s;
    s.m_nTotal = k.total;
    s.m_dSpeed = k.speed;
    s.SolveMoveTiming(cmd, 3);
    EXPECT_EQ(s.m_nTotal, k.wantTotal) << k.timing << " " << k.dist;
    EXPECT_DOUBLE_EQ(s.m_dSpeed, k.wantSpeed) << k.timing << " " << k.dist;
  }
  ScopedSwitch on(g_SystemData.Compat695, 1);
  cFlowCmd cmd = builder::Walk(0, 10, 2);
  cmd.m_spMove->m_cTiming = 2;
  cmd.m_spMove->m_sDist = -4;
  cCmdState s;
  s.m_dSpeed = 3.0;
  s.SolveMoveTiming(cmd, 0);
  EXPECT_EQ(s.m_nTotal, -21);
}

TEST(FlowBuild, AppendedFlowsAreInsertedRelinkedAndWaitForARelease) {
  testkit::cTestWorld world(FloorPlan(1));
  cNpc& c = AddAwake(world, WithFlows(Walker(), {FlowOf(0, {Cmd(1, 1)}), FlowOf(6, {Cmd(1, 2)})}), 3, 3);
  ASSERT_EQ(c.m_vFlowStates.Count(), 2);
  EXPECT_EQ(c.m_vFlowStates[1].m_nFlowId, 1);
  cFlowVector extra = {FlowOf(7, {Cmd(2, 1), Cmd(39, 0)}), FlowOf(8, {})};
  extra[0].m_cKeyRepeat = 0;
  extra[1].m_cKeyRepeat = 1;
  extra[0].m_vCmd[1].m_vParam = {2, 1};  // loop of 2 over 1 command
  EXPECT_EQ(BuildFlowState(c, extra, 1, 1), 2);
  ASSERT_EQ(c.m_vFlows.Count(), 4);
  ASSERT_EQ(c.m_vFlowStates.Count(), 4);
  const int triggers[] = {0, 7, 8, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.m_vFlowStates[i].m_nIndex, i);
    EXPECT_EQ(c.m_vFlowStates[i].m_pFlow, &c.m_vFlows[i]);
    EXPECT_EQ(c.m_vFlows[i].m_cTrigger, triggers[i]);
    for (int k = 0; k < c.m_vFlowStates[i].m_vCmds.Count(); ++k)
      EXPECT_EQ(c.m_vFlowStates[i].m_vCmds[k].m_pCmd, &c.m_vFlows[i].m_vCmd[k]);
  }
  EXPECT_EQ(c.m_vFlowStates[1].m_nFlowId, 2);
  EXPECT_EQ(c.m_vFlowStates[2].m_nFlowId, 3);
  EXPECT_EQ(c.m_vFlowStates[1].m_bKeyWasTrue, 1);
  EXPECT_EQ(c.m_vFlowStates[2].m_bKeyWasTrue, 0);
  EXPECT_EQ(c.m_vFlowStates[3].m_bKeyWasTrue, 0);
  // Position beyond the end appends.
  EXPECT_EQ(BuildFlowState(c, extra, 1, 99), 2);
  EXPECT_EQ(c.m_vFlows.Count(), 6);
  EXPECT_EQ(c.m_vFlows[5].m_cTrigger, 8);
}

TEST(FlowRemove, RemovalRelinksAndTakesTheAnimationsOfTheFlow) {
  testkit::cTestWorld world(FloorPlan(1));
  cFlow a = builder::MakeFlowWithId(1, builder::kOnBlockHit, {Cmd(1, 1)});
  cFlow b = builder::MakeFlowWithId(2, builder::kOnBlockHit, {Cmd(1, 1), Cmd(1, 1)});
  cFlow d = builder::MakeFlowWithId(1, builder::kOnBlockHit, {Cmd(1, 1)});
  cNpc& c = AddAwake(world, WithFlows(Walker(), {a, b, d}), 3, 3);
  c.m_lAnimeRuns.push_back(cAnimeRun{});
  c.m_lAnimeRuns.back().m_nFlowId = c.m_vFlowStates[0].m_nFlowId;
  c.m_lAnimeRuns.push_back(cAnimeRun{});
  c.m_lAnimeRuns.back().m_nFlowId = c.m_vFlowStates[1].m_nFlowId;
  c.m_vFlowStates[0].m_nVars[0] = 10;
  c.m_vFlowStates[1].m_nVars[0] = 20;
  c.m_vFlowStates[2].m_nVars[0] = 30;
  c.FireTrigger(TRIGGER_HIT_BLOCK);
  c.RemoveFlowAt(0);
  ASSERT_EQ(c.m_vFlowStates.Count(), 2);
  ASSERT_EQ(c.m_lAnimeRuns.Count(), 1);
  EXPECT_EQ(c.m_vFlowStates[0].m_nVars[0], 20);
  EXPECT_EQ(c.m_vFlowStates[0].m_nIndex, 0);
  EXPECT_EQ(c.m_vFlowStates[0].m_pFlow, &c.m_vFlows[0]);
  EXPECT_EQ(c.m_vFlowStates[0].m_vCmds[1].m_pCmd, &c.m_vFlows[0].m_vCmd[1]);
  EXPECT_EQ(c.m_vFlowStates[1].m_nVars[0], 30);
  EXPECT_EQ(c.RemoveFlowsById(1), 1);
  EXPECT_EQ(c.RemoveFlowsById(1), -1);
  ASSERT_EQ(c.m_vFlows.Count(), 1);
  EXPECT_EQ(c.m_vFlows[0].m_cId, 2);
  EXPECT_EQ(c.RemoveFlowsById(0), 0);
  EXPECT_TRUE(c.m_vFlows.empty());
  EXPECT_TRUE(c.m_vFlowStates.empty());
  EXPECT_TRUE(c.m_lAnimeRuns.empty());
}

TEST(FlowRemove, MarkedFlowsGoAfterTheStepWithoutSkipping) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c =
      AddAwake(world, WithFlows(Walker(), {FlowOf(7, {Cmd(1, 1)}), FlowOf(7, {Cmd(1, 1)}), FlowOf(8, {Cmd(1, 1)})}), 3, 3);
  c.FireTrigger(7);
  ASSERT_TRUE(c.m_vFlowStates[0].m_bRunning);
  c.m_vFlowStates[0].m_bDeleteMark = 1;
  c.m_vFlowStates[1].m_bDeleteMark = 1;
  c.m_bFlowRemovePending = 1;
  world.StepFrame();
  ASSERT_EQ(c.m_vFlowStates.Count(), 1);
  EXPECT_EQ(c.m_vFlows[0].m_cTrigger, 8);
  EXPECT_EQ(c.m_bFlowRemovePending, 0);
}

namespace {
// Fires a trigger of its character from inside a command, as a landing does.
void FiringExec(cChara& c, cCmdState& cmd) {
  CountExec(c, cmd);
  c.FireTrigger(TRIGGER_HIT_BLOCK);
}
}  // namespace

TEST(FlowStep, TriggerFiredByACommandClearsTheCurrentPointersButLaterFlowsStillStep) {
  CountingSlots slots;
  ScopedExecutor firing(13, FiringExec);
  FlowWorld w(1, {FlowOf(7, {Cmd(13, 1)}), FlowOf(11, {Cmd(2, 1)}), FlowOf(7, {Cmd(3, 1)})});
  w.chara.FireTrigger(7);
  w.world.StepFrame();
  EXPECT_EQ(Log().count[13], 1);
  EXPECT_TRUE(w.chara.m_vFlowStates[1].m_bRunning);
  EXPECT_EQ(Log().count[2], 1);
  EXPECT_EQ(Log().count[3], 1);
}
