// One frame of play of the stage scene without its drawing, on stages written
// by the project builder: a heavy one (hit-check level 10, 200 walking and
// jumping characters active everywhere, 500 shots in the air) and a typical
// one (level 1, 30 characters, 50 shots). Shots that leave are made again
// outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/editor_stage_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/crowd_stage.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 120, kHeight = 15;

void WriteStage(const fs::path& root, int level, int charas) {
  builder::cProjectBuilder project;
  builder::AddCrowdStage(project, kWidth, kHeight, level, charas);
  project.Write(root, "data");
}

// Straight shots of the power made up to `count`, taken in turn by the
// owners, spread over `xSpan` pixels from x 384 and `ySpan` pixels from y, and
// flying left and right in turn.
void FillShots(cStage& stage, int count, const std::vector<cChara*>& owners, int xSpan, int y, int ySpan, int power) {
  for (int i = static_cast<int>(stage.m_lShots.size()); i < count; ++i) {
    cEdShot e;
    e.m_cSize = 1;
    e.m_cTrajectory = 0;
    e.m_sSpeed = 10;
    e.m_nPower = power;
    ShotSpawn sp;
    sp.m_nX = 320 + 64 + (i * 37) % xSpan;
    sp.m_nY = y + (i * 13) % ySpan;
    sp.m_dSpeed = 1;
    sp.m_dVelX = i % 2 ? 1 : -1;
    cShot made;
    made.Setup(stage.m_nNextObjId++, owners[static_cast<size_t>(i) % owners.size()], 11, e, sp);
    stage.AddShot(made).Link();
  }
}

void AddShots(cStage& stage, int count) {
  if (g_Npcs.empty()) return;
  FillShots(stage, count, {&g_Npcs.front()}, 32 * (kWidth - 4), 320 + 32, 256, 0);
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

namespace {

// The series: stages of n characters (factions 1 and 2 in turn, on a stage
// that grows with n so that the crowd keeps its density) and n shots (half
// the hero's, half a faction-1 walker's, flying along the ground where the
// walkers are), at hit-check level 1, played by the whole program started
// headless. The update and the drawing of a frame are measured apart; the
// counter per_object is the time per character and shot, which stays flat
// while no step of the frame is quadratic in the number of objects. The
// characters outlive every hit; shots spent on hits are made again outside
// the timing.
constexpr int kSeriesHeight = 15;
enum eSeriesPart : int { kSeriesUpdate = 1, kSeriesDraw = 2 };

benchmark::State* g_seriesState = nullptr;
int g_seriesCount = 0, g_seriesPart = kSeriesUpdate;
bool g_seriesMeasured = false;

int SeriesWidth(int count) { return std::max(32, count / 2); }

void AddSeriesShots(cStage& stage, int count) {
  if (g_Npcs.empty() || g_Heroes.empty()) return;
  FillShots(stage, count, {&g_Heroes.front(), &g_Npcs.front()}, 32 * (SeriesWidth(count) - 4),
            320 + 32 * (kSeriesHeight - 5), 96, 1);
}

class cSeriesStage : public cStage {
 public:
  void Run() override {
    const int state = m_nState;
    cStage::Run();
    if (state != 1 || g_seriesMeasured) return;
    g_seriesMeasured = true;
    m_nState = 2;
    // A few frames first, so that the crowd stands on the ground.
    for (int i = 0; i < 30; ++i) StepPlay();
    AddSeriesShots(*this, g_seriesCount);
    benchmark::State& st = *g_seriesState;
    for (auto _ : st) {
      if (g_seriesPart == kSeriesUpdate)
        StepPlay();
      else
        Draw(1, 0, 1, 1);
      if (static_cast<int>(m_lShots.size()) < g_seriesCount || m_nState != 2) {
        st.PauseTiming();
        AddSeriesShots(*this, g_seriesCount);
        m_nState = 2;
        st.ResumeTiming();
      }
    }
    const double objects = static_cast<double>(g_Npcs.size() + m_lShots.size());
    st.counters["charas"] = static_cast<double>(g_Npcs.size());
    st.counters["shots"] = static_cast<double>(m_lShots.size());
    st.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["hero"] = !g_Heroes.empty() && !g_Heroes[0].m_bDead;
    RequestWindowClose(nullptr);
  }
};

cScene* MakeSeriesStage(iStageLink** link) {
  auto* stage = new cSeriesStage;
  if (link) *link = stage;
  return stage;
}

// Arguments: characters (and shots); the part measured (1 update, 2 draw).
void BM_StageSeries(benchmark::State& state) {
  g_seriesCount = static_cast<int>(state.range(0));
  g_seriesPart = static_cast<int>(state.range(1));
  const fs::path root = fs::temp_directory_path() / ("bench-stage-series-" + std::to_string(::getpid()));
  fs::remove_all(root);
  builder::cProjectBuilder project;
  builder::SetDrawingMode(project, 1, 32);
  builder::AddTwoFactionCrowdStage(project, SeriesWidth(g_seriesCount), kSeriesHeight, 1, g_seriesCount);
  project.Write(root);
  builder::WriteDemoMedia(root);
  fs::create_directories(root / "user_data");
  g_seriesState = &state;
  g_seriesMeasured = false;
  bench_support::RunEditorStage(root, MakeSeriesStage);
  if (!g_seriesMeasured) state.SkipWithError("the stage did not start");
}

}  // namespace

BENCHMARK(BM_StageSeries)
    ->ArgNames({"objects", "part"})
    ->ArgsProduct({{10, 100, 1000, 5000}, {kSeriesUpdate, kSeriesDraw}})
    ->Unit(benchmark::kMicrosecond);
