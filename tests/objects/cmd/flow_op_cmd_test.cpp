// The flow operation (kind 16): each operation on this flow, the others and
// the flows of an ID of the character or a target; its conditions; ending
// and restarting the running flow while it steps; deleting flows of the
// character itself through a target slot.
#include <algorithm>
#include <string>

#include "database/flow_cmd.h"
#include "flow_fixture.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/world/stage_lists.h"

using namespace objects_test;
using namespace flow_test;

namespace {

constexpr int kTrigger = 7;

cFlowCmd FlowOp(int op, int which, int id = 0, int owner = 0, int report = 0) {
  cFlowCmd c = Cmd(16, 0);
  c.m_vParam[0] = op;
  c.m_vParam[1] = which;
  c.m_vParam[2] = id;
  c.m_vParam[3] = owner;
  c.m_vParam[4] = report;
  return c;
}

// R running, P paused, S stopped, H halted for good, D marked for deletion.
char StateOf(const cFlowState& fs) {
  if (fs.m_bDeleteMark) return 'D';
  if (fs.m_bHalted) return 'H';
  if (!fs.m_bRunning) return 'S';
  return fs.m_bPaused ? 'P' : 'R';
}

std::string States(const cChara& c) {
  std::string s;
  for (const cFlowState& fs : c.m_vFlowStates) s += StateOf(fs);
  return s;
}

// Three flows (IDs 1, 2, 2) of a lasting command each, all started.
cCharaDef ThreeFlows() {
  cCharaDef def = Walker();
  def.m_vFlow.push_back(builder::MakeFlowWithId(1, static_cast<builder::eTrigger>(kTrigger), {Cmd(3, 5)}));
  def.m_vFlow.push_back(builder::MakeFlowWithId(2, static_cast<builder::eTrigger>(kTrigger), {Cmd(3, 5)}));
  def.m_vFlow.push_back(builder::MakeFlowWithId(2, static_cast<builder::eTrigger>(kTrigger), {Cmd(3, 5)}));
  return def;
}

}  // namespace

TEST(FlowOpCmd, OperationsOnWhichFlowsOfWhichOwner) {
  ScopedExecutor lasting(3, LastingExec);
  struct Case {
    int op, which, id, owner;
    const char* before;  // P: paused first, S: stopped first
    const char* self;    // the character's flows after
    const char* other;   // the flows of the other character (target 2) after
  } cases[] = {
      {FLOWOP_START, FLOWOP_THIS, 0, 0, "SSS", "RSS", "RRR"},
      {FLOWOP_START, FLOWOP_OTHERS, 0, 0, "SSS", "SRR", "RRR"},
      {FLOWOP_START, FLOWOP_BY_ID, 2, 0, "SSS", "SRR", "RRR"},
      {FLOWOP_END, FLOWOP_THIS, 0, 0, "RRR", "SRR", "RRR"},
      {FLOWOP_END, FLOWOP_OTHERS, 0, 0, "RRR", "RSS", "RRR"},
      {FLOWOP_END, FLOWOP_BY_ID, 2, 0, "RRR", "RSS", "RRR"},
      {FLOWOP_END, FLOWOP_BY_ID, 0, 0, "RRR", "RRR", "RRR"},  // ID 0 names no flow
      {FLOWOP_PAUSE, FLOWOP_THIS, 0, 0, "RRR", "PRR", "RRR"},
      {FLOWOP_PAUSE, FLOWOP_BY_ID, 2, 0, "RRR", "RPP", "RRR"},
      {FLOWOP_RESUME, FLOWOP_OTHERS, 0, 0, "PPP", "PRR", "RRR"},
      {FLOWOP_RESUME, FLOWOP_BY_ID, 1, 0, "PPP", "RPP", "RRR"},
      {FLOWOP_HALT, FLOWOP_BY_ID, 2, 0, "RRR", "RHH", "RRR"},
      {FLOWOP_DELETE, FLOWOP_THIS, 0, 0, "RRR", "DRR", "RRR"},
      {FLOWOP_DELETE, FLOWOP_OTHERS, 0, 0, "RRR", "RDD", "RRR"},
      // A target slot holding the character itself: marked as its own.
      {FLOWOP_DELETE, FLOWOP_BY_ID, 2, 1, "RRR", "RDD", "RRR"},
      // Another character's flows go at once; "others" stays with the character.
      {FLOWOP_DELETE, FLOWOP_BY_ID, 2, 2, "RRR", "RRR", "R"},
      {FLOWOP_DELETE, FLOWOP_OTHERS, 0, 2, "RRR", "RDD", "RRR"},
      {FLOWOP_END, FLOWOP_BY_ID, 1, 2, "RRR", "RRR", "SRR"},
  };
  for (const Case& k : cases) {
    testkit::cTestWorld world(FloorPlan(1));
    cNpc& c = AddAwake(world, ThreeFlows(), 3, 8);
    cNpc& other = AddAwake(world, ThreeFlows(), 8, 8);
    c.SetTarget(0, &c, 1);
    c.SetTarget(1, &other, 1);
    for (cChara* x : {static_cast<cChara*>(&c), static_cast<cChara*>(&other)}) x->FireTrigger(kTrigger);
    for (int i = 0; i < 3; ++i) {
      if (k.before[i] == 'P') c.m_vFlowStates[i].Pause();
      if (k.before[i] == 'S') c.m_vFlowStates[i].Stop(c);
    }
    world.m_pCurChara = &c;
    world.m_pCurFlow = &c.m_vFlowStates[0];
    world.m_pCurVars = c.m_vFlowStates[0].m_nVars;
    EXPECT_EQ(RunFlowOp(c, FlowOp(k.op, k.which, k.id, k.owner)), 1);
    const std::string what = std::to_string(k.op) + "/" + std::to_string(k.which) + "/" + std::to_string(k.owner);
    EXPECT_EQ(States(c), k.self) << what;
    EXPECT_EQ(States(other), k.other) << what;
    // Marked flows go when the character's flows have stepped.
    const std::string self = k.self;
    const int marked = static_cast<int>(std::count(self.begin(), self.end(), 'D'));
    if (marked > 0) {
      world.m_pCurChara = nullptr;
      c.RunFlows(0);
      EXPECT_EQ(c.m_vFlowStates.Count(), 3 - marked) << what;
      EXPECT_EQ(c.m_vFlowStates[0].m_pFlow->m_cId, k.which == FLOWOP_THIS ? 2 : 1) << what;
    }
  }
}

TEST(FlowOpCmd, FailingConditionsOrAnEmptyOwnerReportTwo) {
  ScopedExecutor lasting(3, LastingExec);
  testkit::cTestWorld world(FloorPlan(1));
  cNpc& c = AddAwake(world, ThreeFlows(), 3, 8);
  c.FireTrigger(kTrigger);
  cFlowState& fs = c.m_vFlowStates[0];
  world.m_pCurChara = &c;
  world.m_pCurFlow = &fs;
  world.m_pCurVars = fs.m_nVars;
  cFlowCmd failing = FlowOp(FLOWOP_END, FLOWOP_BY_ID, 2, 0, 1);
  MakeCondList(failing.m_spCond);
  failing.m_spCond->m_cSwitch = 1;
  failing.m_spCond->m_vCond.push_back(builder::FlowVarIs(1, 5));  // A is 0
  cCmdState state;
  state.m_pCmd = &failing;
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat981, compat);
    fs.m_nVars[1] = 9;
    CmdFlowOp(c, state);
    EXPECT_EQ(fs.m_nVars[0], 2);
    EXPECT_EQ(fs.m_nVars[1], compat ? 0 : 9);
    fs.m_nVars[0] = 0;
  }
  EXPECT_EQ(States(c), "RRR");
  // The same list switched off applies; slot 3 is empty.
  failing.m_spCond->m_cSwitch = 0;
  CmdFlowOp(c, state);
  EXPECT_EQ(fs.m_nVars[0], 1);
  EXPECT_EQ(States(c), "RSS");
  EXPECT_EQ(RunFlowOp(c, FlowOp(FLOWOP_END, FLOWOP_BY_ID, 1, 3)), 2);
  EXPECT_EQ(States(c), "RSS");
}

TEST(FlowOpCmd, EndingTheRunningFlowSkipsTheRestOfItsStep) {
  ScopedExecutor count(2, CountExec);
  Log() = ExecLog{};
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cCharaDef def = Walker();
  // Chained: the next command would start in the same frame.
  def.m_vFlow.push_back(builder::MakeFlow(static_cast<builder::eTrigger>(kTrigger),
                                          {FlowOp(FLOWOP_END, FLOWOP_THIS), Cmd(2, 0)}));
  def.m_vFlow.back().m_vCmd[0].m_cParallel = 1;
  cNpc& c = AddAwake(world, def, 3, 8);
  c.FireTrigger(kTrigger);
  world.StepFrames(3);
  EXPECT_EQ(Log().count[2], 0);
  EXPECT_FALSE(c.m_vFlowStates[0].m_bRunning);
}

TEST(FlowOpCmd, RestartingTheRunningFlowFromItsLastCommandLoopsIt) {
  ScopedExecutor count(2, CountExec);
  Log() = ExecLog{};
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cCharaDef def = Walker();
  def.m_vFlow.push_back(
      builder::MakeFlow(static_cast<builder::eTrigger>(kTrigger), {Cmd(2, 0), FlowOp(FLOWOP_START, FLOWOP_THIS)}));
  cNpc& c = AddAwake(world, def, 3, 8);
  c.FireTrigger(kTrigger);
  // One frame for each command: the counted one runs every other frame.
  world.StepFrames(6);
  EXPECT_EQ(Log().count[2], 3);
  EXPECT_TRUE(c.m_vFlowStates[0].m_bRunning);
}

TEST(FlowOpCmd, DeletingOwnFlowsThroughATargetSlotWaitsForTheStep) {
  ScopedExecutor lasting(3, LastingExec);
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cCharaDef def = ThreeFlows();
  def.m_vFlow.push_back(builder::MakeFlowWithId(3, static_cast<builder::eTrigger>(kTrigger),
                                                {FlowOp(FLOWOP_DELETE, FLOWOP_BY_ID, 2, 1), Cmd(3, 5)}));
  cNpc& c = AddAwake(world, def, 3, 8);
  c.SetTarget(0, &c, 1);
  c.FireTrigger(kTrigger);
  world.StepFrame();
  ASSERT_EQ(c.m_vFlowStates.Count(), 2);
  EXPECT_EQ(c.m_vFlowStates[0].m_pFlow->m_cId, 1);
  EXPECT_EQ(c.m_vFlowStates[1].m_pFlow->m_cId, 3);
  EXPECT_TRUE(c.m_vFlowStates[1].m_bRunning);
}
