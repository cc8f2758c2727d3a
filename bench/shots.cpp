// One frame of 500 shots in the test world (straight, aimed once, homing on
// the hero and waving, a quarter each) at hit-check levels 1 and 10: update,
// trajectory, gravity, moves, the area test and the block test of each.
#include <benchmark/benchmark.h>

#include <string>

#include "objects/shot/shot.h"
#include "objects/testkit/test_world.h"

namespace {

constexpr int kShots = 500;

testkit::cWorldPlan Plan(int level) {
  testkit::cWorldPlan plan;
  plan.hitLevel = level;
  plan.rows.assign(14, std::string(60, '.'));
  plan.rows[13] = std::string(60, '#');
  return plan;
}

void AddShots(testkit::cTestWorld& world, cChara& owner) {
  static const int kinds[] = {0, 1, 4, 8};
  for (int i = static_cast<int>(world.m_lShots.size()); i < kShots; ++i) {
    cEdShot e;
    e.m_cSize = 1;
    e.m_cTrajectory = static_cast<int8_t>(kinds[i % 4]);
    e.m_sTrajParam[0] = 1;
    e.m_sTrajParam[1] = e.m_cTrajectory == 8 ? 4 : 40;
    e.m_sSpeed = 10;
    ShotSpawn sp;
    sp.m_nX = 320 + 32 + (i * 37) % 1700;
    sp.m_nY = 320 + 32 + (i * 13) % 320;
    sp.m_dSpeed = 1;
    sp.m_dVelX = i % 2 ? 1 : -1;
    cShot made;
    made.Setup(world.m_nNextObjId++, &owner, 11, e, sp);
    world.AddShot(made).Link();
  }
}

void BM_ShotFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  testkit::cTestWorld world(Plan(level));
  cHero& hero = world.AddPlayer(builder::HeroDef(), 30, 5);
  hero.m_bFlying = 1;
  cCharaDef def = builder::EnemyDef("owner", 1, 10, 0);
  def.m_cActArea = 3;
  cNpc& owner = world.AddNpc(def, 2, 2);
  AddShots(world, owner);
  for (auto _ : state) {
    world.StepFrame();
    if (static_cast<int>(world.m_lShots.size()) < kShots) {
      state.PauseTiming();
      AddShots(world, owner);
      state.ResumeTiming();
    }
  }
  state.counters["shots"] = static_cast<double>(world.m_lShots.size());
}

}  // namespace

BENCHMARK(BM_ShotFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
