// A frame of play, drawing included, of a stage whose 40 characters repeat
// "アニメの実行" every few frames, after a number of frames already played:
// the animations the flows start must end, so that the cost of a frame does
// not grow with the time played. The same stage without the command is the
// baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/editor_stage_run.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"
#include "tools/builder/demo/crowd_stage.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharas = 40, kWidth = 40, kHeight = 15;

benchmark::State* g_state = nullptr;
int g_played = 0;
bool g_measured = false;

class cMeasuredStage : public cStage {
 public:
  void Run() override {
    cStage::Run();
    if (m_nState != 2 || g_measured) return;
    g_measured = true;
    for (int i = 0; i < g_played; ++i) StateMain();
    benchmark::State& st = *g_state;
    for (auto _ : st) StateMain();
    size_t runs = 0;
    for (const cNpc& c : g_Npcs) runs += c.m_lAnimeRuns.size();
    st.counters["charas"] = static_cast<double>(g_Npcs.size());
    st.counters["anime_runs"] = static_cast<double>(runs);
    RequestWindowClose(nullptr);
  }
};

cScene* MakeMeasured(iStageLink** link) {
  auto* stage = new cMeasuredStage;
  if (link) *link = stage;
  return stage;
}

// The characters stand in a row on the floor; with the command each runs
// animation 1 (two frames of a tenth of a second) and waits a tenth.
void WriteProject(const fs::path& root, bool command) {
  builder::cProjectBuilder p;
  builder::SetDrawingMode(p, 1, 32);
  cAnime& anime = p.Database().m_vAnime.At(1);
  anime.m_vFrame.assign(2, cAnimeFrame{});
  for (int i = 0; i < 2; ++i) {
    anime.m_vFrame[i].m_nImage = builder::kFrameHurt + i;
    anime.m_vFrame[i].m_nTime = 1;
  }
  builder::cStageBuilder& s = p.AddStage("B", kWidth, kHeight);
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  s.BlockRow(s.AddBlock(builder::SolidBlock(builder::kImgGround)), 0, kWidth - 1, kHeight - 1);
  s.Hero(s.AddChara(builder::HeroDef(builder::kColHero)), 1, kHeight - 2);
  cCharaDef def = builder::EnemyDef("caller", builder::kColSign, 1, 0);
  def.m_cFaction = 2;
  def.m_nBodyPower = 0;
  def.m_cInvincible = 2;
  def.m_cActArea = 3;
  if (command) def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {builder::RunAnime(1), builder::Wait(1)}));
  const int chara = s.AddChara(def);
  for (int i = 0; i < kCharas; ++i) s.Chara(chara, 3 + i % (kWidth - 4), kHeight - 2 - i / (kWidth - 4));
  p.Write(root);
  builder::WriteDemoMedia(root);
  fs::create_directories(root / "user_data");
}

// Arguments: the command on (1) or off (0); frames played before measuring.
void BM_AnimatedFlowFrame(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("bench-flow-anime-" + std::to_string(::getpid()));
  fs::remove_all(root);
  WriteProject(root, state.range(0) != 0);
  g_state = &state;
  g_played = static_cast<int>(state.range(1));
  g_measured = false;
  bench_support::RunEditorStage(root, MakeMeasured);
  if (!g_measured) state.SkipWithError("the stage did not start");
}

}  // namespace

BENCHMARK(BM_AnimatedFlowFrame)
    ->ArgNames({"command", "played"})
    ->ArgsProduct({{0, 1}, {0, 2400, 6000}})
    ->Unit(benchmark::kMicrosecond);
