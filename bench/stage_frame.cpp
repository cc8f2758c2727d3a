// One frame of play of the stage scene without its drawing, on stages written
// by the project builder: a heavy one (hit-check level 10, 200 walking and
// jumping characters active everywhere, 500 shots in the air) and a typical
// one (level 1, 30 characters, 50 shots). Shots that leave are made again
// outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/program/program_state.h"
#include "objects/npc.h"
#include "objects/shot.h"
#include "objects/stage_lists.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/crowd_stage.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 120, kHeight = 15;

void WriteStage(const fs::path& root, int level, int charas) {
  builder::cProjectBuilder project;
  builder::AddCrowdStage(project, kWidth, kHeight, level, charas);
  project.Write(root, "data");
}

void AddShots(cStage& stage, int count) {
  if (g_Npcs.empty()) return;
  cChara& owner = g_Npcs.front();
  for (int i = static_cast<int>(stage.m_lShots.size()); i < count; ++i) {
    cEdShot e;
    e.m_cSize = 1;
    e.m_cTrajectory = 0;
    e.m_sSpeed = 10;
    ShotSpawn sp;
    sp.m_nX = 320 + 64 + (i * 37) % (32 * (kWidth - 4));
    sp.m_nY = 320 + 32 + (i * 13) % 256;
    sp.m_dSpeed = 1;
    sp.m_dVelX = i % 2 ? 1 : -1;
    cShot made;
    made.Setup(stage.m_nNextObjId++, &owner, 11, e, sp);
    stage.AddShot(made).Link();
  }
}

// Arguments: hit-check level, characters, shots.
void BM_StageFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int charas = static_cast<int>(state.range(1));
  const int shots = static_cast<int>(state.range(2));
  const fs::path root = fs::temp_directory_path() / ("bench-stage-" + std::to_string(::getpid()));
  fs::remove_all(root);
  WriteStage(root, level, charas);
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  ResetProgramState();
  InstallStageServices();
  if (!LoadStageForPlay("data\\stg4\\B.stg4", 1, nullptr, nullptr)) {
    state.SkipWithError("the stage did not load");
  } else {
    cStage stage;
    stage.SetupStage(0, 0);
    stage.m_nState = 2;
    AddShots(stage, shots);
    const double x0 = g_Npcs.empty() ? 0 : g_Npcs.front().m_rcPos.m_dLeft;
    for (auto _ : state) {
      stage.StepPlay();
      if (static_cast<int>(stage.m_lShots.size()) < shots) {
        state.PauseTiming();
        AddShots(stage, shots);
        state.ResumeTiming();
      }
    }
    state.counters["charas"] = static_cast<double>(g_Npcs.size());
    state.counters["shots"] = static_cast<double>(stage.m_lShots.size());
    state.counters["steps"] = stage.m_nSubStep;
    state.counters["hero"] = !g_Heroes.empty() && !g_Heroes[0].m_bDead;
    state.counters["moved_px"] = g_Npcs.empty() ? 0 : g_Npcs.front().m_rcPos.m_dLeft - x0;
  }
  ResetProgramState();
  fs::current_path(previous);
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_StageFrame)
    ->ArgNames({"level", "charas", "shots"})
    ->Args({10, 200, 500})
    ->Args({1, 30, 50})
    ->Unit(benchmark::kMicrosecond);
