// Firing triggers: the once-per-frame latch under the three switch rules,
// exclusion groups, the flow-ID filter, taking the other party with the slot
// restored, and the direction held at the start.
#include "app/input/key_states.h"
#include "flow_fixture.h"
#include "objects/flow/trigger_kinds.h"

using namespace objects_test;
using namespace flow_test;

namespace {

cCond StageVar(int number, int value) { return builder::StageVarIs(number, value); }

cFlow Conditional(int trigger, int var) {
  cFlow f = FlowOf(trigger, {Cmd(1, 0)});
  f.m_vCond.push_back(StageVar(var, 1));
  return f;
}

}  // namespace

TEST(FlowFire, TriggerFiredTwiceStartsOnceAndRetriesByTheSwitches) {
  // Switches (Compat744, Compat525, Compat861) and whether the flow whose
  // conditions failed at the first firing starts at the second.
  struct Case {
    int c744, c525, c861;
    bool retried;
  } cases[] = {{0, 0, 0, true}, {0, 0, 1, false}, {1, 0, 0, false}, {1, 1, 0, true}, {0, 1, 0, true}};
  for (const Case& k : cases) {
    ScopedSwitch a(g_SystemData.Compat744, k.c744), b(g_SystemData.Compat525, k.c525), c(g_SystemData.Compat861, k.c861);
    testkit::cTestWorld world(FloorPlan(1));
    cNpc& ch = AddAwake(world, WithFlows(Walker(), {Conditional(11, 5)}), 3, 3);
    ch.ClearFrameFlags();
    ch.FireTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_FALSE(ch.m_vFlowStates[0].m_bRunning);
    world.m_vStageVars[5] = 1;
    ch.FireTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_EQ(ch.m_vFlowStates[0].m_bRunning != 0, k.retried) << k.c744 << k.c525 << k.c861;
    // Once started and finished, no second start in the same frame; with
    // Compat525 alone the latch is never tested, but the start flag holds.
    ch.m_vFlowStates[0].Stop(ch);
    ch.FireTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_FALSE(ch.m_vFlowStates[0].m_bRunning);
    ch.ClearFrameFlags();
    ch.FireTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_TRUE(ch.m_vFlowStates[0].m_bRunning);
  }
}

TEST(FlowFire, OneFlowOfAGroupRunsAndTheNextStartsAfterItEnded) {
  CountingSlots slots;
  cFlow first = FlowOf(0, {Cmd(2, 1)});
  cFlow second = FlowOf(0, {Cmd(3, 0)});
  first.m_cSwitch = second.m_cSwitch = 3;
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& ch = AddAwake(world, WithFlows(Walker(), {first, second}), 3, 8);
  world.StepFrame();
  EXPECT_TRUE(ch.m_vFlowStates[0].m_bRunning);
  EXPECT_EQ(ch.m_vGroupBusy[3], 1);
  world.StepFrames(5);
  // The first ended in frame 6; the group frees after the step, and the
  // first (earlier in the list) takes it again on frame 7.
  EXPECT_EQ(Log().count[2], 6);
  EXPECT_EQ(ch.m_vGroupBusy[3], 0);
  EXPECT_EQ(Log().count[3], 0);
  // A group letter outside A..Z is no group.
  cFlow odd = FlowOf(0, {Cmd(4, 0)});
  odd.m_cSwitch = 40;
  cFlow odd2 = odd;
  cNpc& ch2 = AddAwake(world, WithFlows(Walker(), {odd, odd2}), 6, 8);
  world.StepFrame();
  EXPECT_EQ(Log().count[4], 2);
  EXPECT_EQ(ch2.m_vFlowStates[0].Group(), 0);
}

TEST(FlowFire, TriggerKindsAndFlowIdsFilter) {
  testkit::cTestWorld world(FloorPlan(1));
  cFlow a = builder::MakeFlowWithId(2, builder::kOnBlockHit, {Cmd(1, 1)});
  cFlow b = builder::MakeFlowWithId(3, builder::kOnBlockHit, {Cmd(1, 1)});
  a.m_cTrigger = b.m_cTrigger = 20;
  cNpc& ch = AddAwake(world, WithFlows(Walker(), {a, b}), 3, 3);
  ch.RunFlowsByTrigger(20, nullptr, 3);
  EXPECT_FALSE(ch.m_vFlowStates[0].m_bRunning);
  EXPECT_TRUE(ch.m_vFlowStates[1].m_bRunning);
  ch.RunFlowsByTrigger(20, nullptr, 0);
  EXPECT_TRUE(ch.m_vFlowStates[0].m_bRunning);
  cFlow odd = FlowOf(7, {Cmd(1, 1)});
  odd.m_cTrigger = 27;
  cNpc& ch2 = AddAwake(world, WithFlows(Walker(), {odd}), 5, 3);
  for (int bad : {-1, 27, 100}) ch2.RunFlowsByTrigger(bad, nullptr, 0);
  EXPECT_FALSE(ch2.m_vFlowStates[0].m_bRunning);
  EXPECT_EQ(world.m_pCurChara, nullptr);
  EXPECT_EQ(world.m_pCurFlow, nullptr);
}

TEST(FlowFire, OtherPartyStaysWhenTheFlowStartsAndLeavesWhenItDoesNot) {
  testkit::cTestWorld world(FloorPlan(1));
  cFlow f = FlowOf(6, {Cmd(1, 1)});
  f.m_cSetPartner = 1;
  f.m_cPartnerSlot = 2;
  cCond c;
  c.m_cKind = COND_STATUS3;
  c.m_cSubject = 3;  // target 3
  c.m_cItem = 1;     // faces right
  f.m_vCond.push_back(c);
  cNpc& ch = AddAwake(world, WithFlows(Walker(), {f}), 3, 3);
  cNpc& old = AddAwake(world, Walker(), 6, 3);
  cNpc& other = AddAwake(world, Walker(), 9, 3);
  ch.SetTarget(2, &old, 1);
  other.m_nFacing = 0;
  ch.FireTrigger(6, &other);
  EXPECT_FALSE(ch.m_vFlowStates[0].m_bRunning);
  EXPECT_EQ(ch.m_vTargets[2], &old);
  EXPECT_TRUE(cChara::IsLinked(old.m_vLinks, {&ch, 2}));
  EXPECT_FALSE(cChara::IsLinked(other.m_vLinks, {&ch, 2}));
  other.m_nFacing = 1;
  ch.ClearFrameFlags();
  ch.FireTrigger(6, &other);
  EXPECT_TRUE(ch.m_vFlowStates[0].m_bRunning);
  EXPECT_EQ(ch.m_vTargets[2], &other);
  EXPECT_FALSE(cChara::IsLinked(old.m_vLinks, {&ch, 2}));
  EXPECT_TRUE(cChara::IsLinked(other.m_vLinks, {&ch, 2}));
  // Without clear-first a none leaves the slot; with it the slot empties.
  ch.SetTarget(2, nullptr, 0);
  EXPECT_EQ(ch.m_vTargets[2], &other);
  ch.SetTarget(2, nullptr, 1);
  EXPECT_EQ(ch.m_vTargets[2], nullptr);
  EXPECT_FALSE(cChara::IsLinked(other.m_vLinks, {&ch, 2}));
}

TEST(FlowFire, StartRecordsTheDirectionOfThePlayersKeys) {
  cVector<cKeyState> saved = g_KeyStates;
  g_KeyStates.assign(2, cKeyState{});
  for (cKeyState& k : g_KeyStates) {
    k.m_vDirLogs.assign(kDirRunLogs, cRunLog{{0, 5}});
    k.m_vButtonLogs.assign(kButtonRunLogs, cRunLog{{0, 5}});
  }
  g_KeyStates[0].m_vDirLogs[2][0].m_nState = 1;  // player 1 holds right
  g_KeyStates[1].m_vDirLogs[3][0].m_nState = 1;  // player 2 holds up
  g_KeyStates[1].m_vDirLogs[9][0].m_nState = 1;
  testkit::cTestWorld world(FloorPlan(1));
  cCharaDef heroDef = WithFlows(builder::HeroDef(), {FlowOf(7, {Cmd(1, 1)})});
  cHero& hero = AddCellHero(world, heroDef, 0, 3);
  cNpc& ch = AddAwake(world, WithFlows(Walker(), {FlowOf(7, {Cmd(1, 1)})}), 3, 3);
  hero.m_nKindB = 1;
  hero.FireTrigger(7);
  ch.FireTrigger(7);
  EXPECT_EQ(hero.m_vFlowStates[0].m_nStartDir, 3);
  EXPECT_EQ(ch.m_vFlowStates[0].m_nStartDir, 2);
  g_KeyStates = saved;
}
