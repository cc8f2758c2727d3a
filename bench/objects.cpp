// One frame of the objects' movement in the test world: 200 characters with
// gravity, knock-back, the speed limit, the clamps and the block probes, at
// hit-check levels 1 (one sub-step) and 10 (ten sub-steps).
#include <benchmark/benchmark.h>

#include <string>

#include "objects/testkit/test_world.h"

namespace {

// Fourteen rows of 60 cells: two rows of platforms, and a solid floor under a row with posts at
// columns 0 and 59 and between.
testkit::cWorldPlan Plan(int level) {
  testkit::cWorldPlan plan;
  plan.hitLevel = level;
  plan.gravity = 0.8;
  plan.rows.assign(14, std::string(60, '.'));
  plan.rows[4] = "....######..........######..........######..........######..";
  plan.rows[9] = "..........######..........######..........######............";
  plan.rows[13] = std::string(60, '#');
  plan.rows[12] = "#..........#..........#..........#..........#..........#...#";
  return plan;
}

void BM_Frame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  testkit::cTestWorld world(Plan(level));
  world.AddPlayer(builder::HeroDef(), 1, 0);
  for (int i = 0; i < 200; ++i) {
    cCharaDef def = builder::EnemyDef("c", 1, 10, 0);
    def.m_cFlying = i % 4 == 0 ? 2 : 0;
    def.m_cActArea = 3;
    cNpc& c = world.AddNpc(def, 1 + (i * 7) % 57, (i * 3) % 11);
    // Dividing by the level makes this a speed per sub-step, so the starting distance per frame
    // matches at both levels: for i = 3, 1.4 at level 1 and 0.14 at level 10.
    c.m_dSpeedX = (i % 2 ? 1.0 : -1.0) * (0.5 + (i % 5) * 0.3) / level;
    c.m_dKnockY = i % 9 == 0 ? -0.5 : 0;
    c.m_dImpactX = i % 7 == 0 ? 0.4 : 0;
    c.m_bDecayImpactX = 1;
    c.m_dDecel = 0.002;
  }
  for (auto _ : state) {
    world.StepFrame();
    // This loop is timed too, so its rectangle updates and corner probes count towards the frame.
    for (cNpc& c : g_Npcs) {
      c.UpdateScreenRect();
      // Restarts characters that have stopped, leftwards after block side 1 and otherwise
      // rightwards, so the load does not fade over many iterations.
      if (c.m_dSpeedX == 0) c.m_dSpeedX = c.m_nLastBlockSide == 1 ? -0.7 : 0.7;
      if (c.m_bFlying && c.HitsBlockAtCorners()) c.m_dSpeedY = -c.m_dSpeedY;
    }
  }
  state.counters["substeps"] = world.m_nSubStepCount / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
