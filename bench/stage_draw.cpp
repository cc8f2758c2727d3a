// One frame of the stage drawn on the back buffer: a builder stage of two
// background layers, a screen of blocks, 30 characters, 50 shots and the
// head-up display, on Direct3D and DirectDraw at 32 bits and DirectDraw at 8
// bits; and each screen-effect kind drawn over the finished frame on its own.
// The whole program is started headless into the stage from the editor's
// command line; the measured loop runs inside the stage's first ready frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/editor_stage_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "graphics/err_box.h"
#include "objects/chara/npc.h"
#include "objects/world/object_services.h"
#include "objects/fx/screen_effect.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "platform/audio/audio.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/crowd_stage.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/media/files.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShots = 50, kCharas = 30;

benchmark::State* g_state = nullptr;
int g_effectKind = -1;  // -1: the whole frame
bool g_measured = false;


void AddShots(cStage& stage) {
  if (g_Npcs.empty()) return;
  cNpc& owner = g_Npcs.front();
  for (int i = 0; i < kShots; ++i) {
    cEdShot e;
    e.m_cSize = 1;
    e.m_sSpeed = 10;
    ShotSpawn sp;
    sp.m_nX = 320 + 16 + (i * 47) % 600;
    sp.m_nY = 320 + 16 + (i * 29) % 400;
    sp.m_dSpeed = 1;
    sp.m_dVelX = i % 2 ? 1 : -1;
    cShot made;
    made.Setup(stage.m_nNextObjId++, &owner, 11, e, sp);
    stage.AddShot(made).Link();
  }
}

// Mid-way values of each kind (duration 1 s; parameters as the kind reads them).
cScreenEffect EffectOfKind(int kind) {
  static const int params[14][4] = {
      {0, 0, 0, 0},     {0, 0, 120, 80},  {8, 4, 0, 0},     {8, 4, 0, 0},    {0, 40, 8, 0},
      {0, 40, 8, 0},    {0, 16, 4, 8},    {0, 16, 4, 10},   {3, 0, 0, 0},    {0, 90, 0, 0},
      {400, 40, 8, 0},  {640, 1280, 0, 0}, {10, 100, 0, 0}, {1, 16, 0, 0},
  };
  cScreenEffect fx;
  fx.m_nIndex = 1;
  fx.m_nKind = kind;
  fx.m_nParam[0] = fx.m_nTime = 10;
  for (int i = 0; i < 4; ++i) fx.m_nParam[i + 1] = params[kind][i];
  fx.m_nStart = params[kind][0];
  fx.m_nEnd = params[kind][1];
  fx.m_dValue = cScreenEffect::KindCountsTime(kind) ? 5.0 : (fx.m_nStart + fx.m_nEnd) / 2.0;
  fx.m_dStep = 1.0 / 6.0;
  return fx;
}

class cMeasuredStage : public cStage {
 public:
  void Run() override {
    const int state = m_nState;
    cStage::Run();
    if (state != 1 || g_measured) return;
    g_measured = true;
    AddShots(*this);
    g_state->counters["charas"] = static_cast<double>(g_Npcs.size());
    g_state->counters["shots"] = static_cast<double>(m_lShots.size());
    if (g_effectKind < 0) {
      for (auto _ : *g_state) Draw(1, 0, 1, 1);
    } else {
      Draw(1, 0, 1, 1);
      m_ScreenEffect = EffectOfKind(g_effectKind);
      for (auto _ : *g_state) DrawScreenEffect(1);
    }
    RequestWindowClose(nullptr);
  }
};

cScene* MakeMeasured(iStageLink** link) {
  auto* stage = new cMeasuredStage;
  if (link) *link = stage;
  return stage;
}

void WriteProject(const fs::path& root, int d3d, int bpp) {
  builder::cProjectBuilder p;
  builder::SetDrawingMode(p, d3d, bpp);
  builder::cStageBuilder& s = p.AddStage("B", 40, 15);
  const int ground = s.AddBlock(builder::SolidBlock(1));
  const int brick = s.AddBlock(builder::SolidBlock(2));
  s.BlockRect(ground, 0, 11, 39, 14);
  for (int y = 0; y < 11; ++y)
    for (int x = (y % 2); x < 40; x += 2) s.Block(brick, x, y);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 10);
  const int enemy = s.AddChara(builder::EnemyDef("E", 1, 10, 100));
  for (int i = 0; i < kCharas; ++i) s.Chara(enemy, 1 + (i * 7) % 19, 1 + (i * 3) % 10);
  s.Background(builder::kDemoBackgrounds[0], 0.5, 0.5);
  s.Background(builder::kDemoBackgrounds[1], 1.0, 1.0, true);
  s.Data().m_bStatusWindow = 1;
  p.Write(root);
  builder::WriteDemoMedia(root);
  // The blend table 8-bit play loads at start (each pair blends to its first colour).
  std::string hbt(65536, '\0');
  for (int i = 0; i < 65536; ++i) hbt[static_cast<size_t>(i)] = static_cast<char>(i >> 8);
  builder::WriteBytes(builder::ProjectPath(root, "bmp\\hbt\\hbt00.dat"), hbt);
  fs::create_directories(root / "user_data");
}

// Starts the program into the stage with the measured loop in its first frame.
void RunStage(benchmark::State& state, int d3d, int bpp, int effectKind) {
  const fs::path root = fs::temp_directory_path() / ("bench-stage-draw-" + std::to_string(d3d) + std::to_string(bpp));
  fs::remove_all(root);
  WriteProject(root, d3d, bpp);
  g_state = &state;
  g_effectKind = effectKind;
  g_measured = false;
  bench_support::RunEditorStage(root, MakeMeasured);
  if (!g_measured) state.SkipWithError("the stage did not start");
}

// Arguments: Direct3D (1) or DirectDraw (0); colour depth.
void BM_StageFrame(benchmark::State& state) {
  RunStage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), -1);
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"d3d", "bpp"})
    ->Args({1, 32})
    ->Args({0, 32})
    ->Args({0, 8})
    ->Unit(benchmark::kMicrosecond);

// Arguments: Direct3D (1) or DirectDraw (0); the screen-effect kind 1..13.
void BM_ScreenEffect(benchmark::State& state) {
  RunStage(state, static_cast<int>(state.range(0)), 32, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ScreenEffect)
    ->ArgNames({"d3d", "kind"})
    ->ArgsProduct({{1, 0}, benchmark::CreateDenseRange(1, 13, 1)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
