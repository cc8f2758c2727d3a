// The heavy stage frame whole: the heavy stage of bench_stage_frame (hit-check
// level 10, 200 walking and jumping characters, 500 shots in the air) with
// four background layers, a character effect on every character, a screen
// effect and two pictures, played by the whole program started headless.
// Measured per frame as update and draw together (the frame of play, as the
// stage's main state runs it), the update alone and the drawing alone, on
// Direct3D and DirectDraw at 32 bits and DirectDraw at 8 bits. The measured
// loop runs inside the stage's first ready frame; the shots fly on the
// screen, and those that leave are made again outside the timing. The
// counter peak_rss_mb is the peak resident memory of the process so far: run
// one benchmark per process (by --benchmark_filter) to read the heavy stage's
// own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/editor_stage_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "database/flow_cmd.h"
#include "database/fx_params.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "graphics/err_box.h"
#include "objects/fx/chara_effect.h"
#include "objects/cmd/effect_cmds.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/world/object_services.h"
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
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 120, kHeight = 15, kCharas = 200, kShots = 500;
// Character-effect kinds cycled over the characters (those fast on both back
// ends), the screen-effect kind.
constexpr int kCharaFxKinds[] = {1, 2, 3, 4, 5, 6};
constexpr int kScreenFxKind = 4;

enum ePart : int { kWhole = 0, kUpdate = 1, kDraw = 2 };

benchmark::State* g_state = nullptr;
int g_part = kWhole;
bool g_measured = false;


double PeakResidentMb() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_maxrss) / 1024.0;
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
    // On the screen (the hero stands at the stage's left end), where they
    // stay inside the area until they fly out of the sides.
    sp.m_nX = 320 + 16 + (i * 37) % 600;
    sp.m_nY = 320 + 32 + (i * 13) % 256;
    sp.m_dSpeed = 1;
    sp.m_dVelX = i % 2 ? 1 : -1;
    cShot made;
    made.Setup(stage.m_nNextObjId++, &owner, 11, e, sp);
    stage.AddShot(made).Link();
  }
}

cFlowCmd Params(std::initializer_list<std::pair<int, int>> set) {
  cFlowCmd cmd;
  cmd.m_vParam.assign(16, 0);
  for (auto [index, value] : set) cmd.m_vParam[static_cast<size_t>(index)] = value;
  return cmd;
}

// Character effects on every character, the screen effect and two pictures.
void StartPresentation(cStage& stage) {
  int i = 0;
  for (cNpc& c : g_Npcs) {
    const int entry = 1 + i++ % static_cast<int>(std::size(kCharaFxKinds));
    StartCharaEffectByCommand(c, Params({{0, entry}, {1, 0}, {2, 0}}));
  }
  if (g_Heroes.empty()) return;
  cHero& hero = g_Heroes.front();
  StartScreenEffectByCommand(hero, Params({{0, 1}, {1, 0}, {2, 1}}));
  // Pictures 1 and 2 at the screen's centre until the stage ends, at 50 % and 25 %.
  ShowPictureByCommand(hero, Params({{0, 1}, {7, 50}, {8, 1}}));
  ShowPictureByCommand(hero, Params({{0, 2}, {7, 25}, {8, 1}}));
  (void)stage;
}

class cMeasuredStage : public cStage {
 public:
  void Run() override {
    const int state = m_nState;
    cStage::Run();
    if (state != 1 || g_measured) return;
    g_measured = true;
    m_nState = 2;
    AddShots(*this, kShots);
    StartPresentation(*this);
    benchmark::State& st = *g_state;
    for (auto _ : st) {
      switch (g_part) {
        case kWhole: StateMain(); break;
        case kUpdate: StepPlay(); break;
        default: Draw(1, 0, 1, 1); break;
      }
      if (static_cast<int>(m_lShots.size()) < kShots || m_nState != 2) {
        st.PauseTiming();
        AddShots(*this, kShots);
        m_nState = 2;
        st.ResumeTiming();
      }
    }
    st.counters["charas"] = static_cast<double>(g_Npcs.size());
    st.counters["shots"] = static_cast<double>(m_lShots.size());
    st.counters["pictures"] = static_cast<double>(m_lPictures.size());
    st.counters["hero"] = !g_Heroes.empty() && !g_Heroes[0].m_bDead;
    st.counters["peak_rss_mb"] = PeakResidentMb();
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
  cDatabase& db = p.Database();
  db.m_vCharaEffect.assign(1 + std::size(kCharaFxKinds), cCharaEffectDef());
  db.m_vCharaEffect[0].m_nKind = 0;
  for (size_t i = 0; i < std::size(kCharaFxKinds); ++i) {
    cCharaEffectDef& def = db.m_vCharaEffect[i + 1];
    def.m_nKind = kCharaFxKinds[i];
    for (int k = 0; k < kFxParamCount; ++k) def.m_nParam[k] = g_CharaFxParams[def.m_nKind][k].m_nDefault;
    def.m_nParam[0] = 9999;  // runs for the whole measurement
  }
  db.m_vScrEffect.assign(2, cScrEffectDef());
  db.m_vScrEffect[0].m_nKind = 0;
  db.m_vScrEffect[1].m_nKind = kScreenFxKind;
  for (int k = 0; k < kFxParamCount; ++k) db.m_vScrEffect[1].m_nParam[k] = g_ScrFxParams[kScreenFxKind][k].m_nDefault;
  db.m_vScrEffect[1].m_nParam[0] = 9999;
  db.m_vPicture.assign(3, cPictureDef());
  db.m_vPicture[1].m_strFile = builder::kDemoBackgrounds[1];
  db.m_vPicture[2].m_strFile = builder::kDemoBackgrounds[2];

  builder::cStageBuilder& s = builder::AddCrowdStage(p, kWidth, kHeight, 10, kCharas);
  s.Data().m_bStatusWindow = 1;
  // Four background layers: three behind, one in front.
  s.Background(builder::kDemoBackgrounds[0], 0.25, 0.0);
  s.Background(builder::kDemoBackgrounds[1], 0.5, 0.5);
  s.Background(builder::kDemoBackgrounds[2], 1.0, 1.0);
  s.Background(builder::kDemoBackgrounds[1], 1.5, 1.0, true);
  p.Write(root);
  builder::WriteDemoMedia(root);
  // The blend table 8-bit play loads at start (each pair blends to its first colour).
  std::string hbt(65536, '\0');
  for (int i = 0; i < 65536; ++i) hbt[static_cast<size_t>(i)] = static_cast<char>(i >> 8);
  builder::WriteBytes(builder::ProjectPath(root, "bmp\\hbt\\hbt00.dat"), hbt);
  fs::create_directories(root / "user_data");
}

// Arguments: Direct3D (1) or DirectDraw (0); colour depth; the part measured
// (0 update and draw, 1 update, 2 draw).
void BM_HeavyFrame(benchmark::State& state) {
  const int d3d = static_cast<int>(state.range(0)), bpp = static_cast<int>(state.range(1));
  const fs::path root = fs::temp_directory_path() / ("bench-heavy-frame-" + std::to_string(::getpid()));
  fs::remove_all(root);
  WriteProject(root, d3d, bpp);
  g_state = &state;
  g_part = static_cast<int>(state.range(2));
  g_measured = false;
  bench_support::RunEditorStage(root, MakeMeasured);
  if (!g_measured) state.SkipWithError("the stage did not start");
}

}  // namespace

BENCHMARK(BM_HeavyFrame)
    ->ArgNames({"d3d", "bpp", "part"})
    ->ArgsProduct({{1, 0}, {32}, {kWhole, kUpdate, kDraw}})
    ->Args({0, 8, kWhole})
    ->Args({0, 8, kUpdate})
    ->Args({0, 8, kDraw})
    ->Unit(benchmark::kMicrosecond);
