// One frame of flows in the test world at level 1: 200 characters, each with
// trigger-0 flows that test common, stage and character variables, a
// distance to the hero and a three-step key sequence, one of them running a
// long command.
#include <benchmark/benchmark.h>

#include <string>

#include "app/input/key_states.h"
#include "objects/testkit/test_world.h"
#include "project/progress_globals.h"
#include "tools/builder/project/flow_builder.h"

namespace {

cCond Var(int kind, int number, int value, int op) { return builder::VarCompares(kind, number, value, op); }

cByteVecRec Held(int slot) {
  cByteVecRec s;
  s.m_vKey[slot] = KEY_HELD;
  s.m_cAnyHold = 1;
  return s;
}

cCharaDef FlowChara(int i) {
  cCharaDef def = builder::EnemyDef("c", 1, 10, 0);
  def.m_cFlying = 1;
  def.m_cActArea = 3;  // runs wherever it is
  // Runs one long wait, tested on variables of all three kinds.
  def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {builder::Wait(600)},
                                          {Var(1, 3, 0, 0), Var(2, 4, 0, 2), Var(3, 1, 0, 3)}));
  // Never starts: the hero is never that close, and the keys never match.
  cFlow near = builder::MakeFlow(builder::kOnAlways, {builder::Wait(1)}, {builder::HeroWithin(1 + i % 3, builder::kCircle)});
  cFlow keys = builder::MakeFlow(builder::kOnAlways, {builder::Wait(1)}, {Var(1, 5, 1, 1)});
  for (int slot : {4, 3, 2}) keys.m_vKeyStep.push_back(Held(slot));
  keys.m_cKeyLeeway = 3;
  def.m_vFlow.push_back(near);
  def.m_vFlow.push_back(keys);
  return def;
}

void BM_FlowFrame(benchmark::State& state) {
  cVector<cKeyState> savedKeys = g_KeyStates;
  g_KeyStates.assign(1, cKeyState{});
  cKeyState& k = g_KeyStates[0];
  k.m_vDirLogs.assign(kDirRunLogs, cRunLog{{1, 2}, {0, 2}, {1, 3}, {0, 2}, {1, 4}, {0, 50}});
  k.m_vButtonLogs.assign(kButtonRunLogs, cRunLog{{0, 100}});
  g_Progress.m_vVars.assign(1000, 0);

  testkit::cWorldPlan plan;
  plan.hitLevel = static_cast<int>(state.range(0));
  plan.rows.assign(14, std::string(60, '.'));
  plan.rows[13] = std::string(60, '#');
  testkit::cTestWorld world(plan);
  world.AddPlayer(builder::HeroDef(), 1, 0);
  for (int i = 0; i < 200; ++i) world.AddNpc(FlowChara(i), 10 + (i * 7) % 47, (i * 3) % 11);
  for (auto _ : state) world.StepFrame();
  int running = 0;
  for (cNpc& c : g_Npcs) running += c.m_vFlowStates[0].m_bRunning;
  state.counters["running"] = running;
  g_KeyStates = savedKeys;
}

}  // namespace

BENCHMARK(BM_FlowFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
