// The code command's expression language on typical lines: a status
// assignment through a target prefix, a rand call, a group. The aim is 1,000
// evaluations well inside one frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "objects/chara/npc.h"
#include "objects/expr/expression.h"
#include "objects/testkit/test_world.h"
#include "project/progress_globals.h"

namespace {

void BM_ExecExpression(benchmark::State& state) {
  static const char* const kLines[] = {
      "tg.hp = tg.hp - 3",
      "C1 = rand(1, 6) + C2",
      "S3 = (C1 + 4) * 2 - (fA % 3)",
      "my.v2 = my.v2 + 1",
  };
  const std::string line = kLines[state.range(0)];
  g_Progress.m_vVars.assign(1000, 0);
  testkit::cWorldPlan plan;
  plan.rows.assign(10, std::string(20, '.'));
  testkit::cTestWorld world(plan);
  cCharaDef def = builder::EnemyDef("c", 1, 1000000, 0);
  def.m_cFlying = 1;
  cNpc& self = world.AddNpc(def, 2, 2);
  cNpc& target = world.AddNpc(def, 6, 2);
  self.SetTarget(0, &target, 1);
  int32_t flowVars[2] = {7, 0};
  world.m_pCurVars = flowVars;
  int failed = 0;
  for (auto _ : state) {
    target.m_nHp = 1000000;
    failed += ExecExpression(line, &self) == 0;
  }
  state.counters["failed"] = failed;
  state.SetLabel(line);
}

}  // namespace

BENCHMARK(BM_ExecExpression)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
