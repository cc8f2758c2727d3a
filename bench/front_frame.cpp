// One frame of a typical front-end scene: the world map of the bundled demo game
// with its ranking panel shown, the scene's own work (input, state, drawing into
// the back buffer) without the wait for the next frame. The program is the
// game's own, started headless: its first title frame starts a new story and
// goes to the world map; once the map has faded in, the measured loop runs the
// map's frame inside the program.
//
// BM_RankingPanel draws the map's ranking panel alone, its first line's name
// holding the given number of bytes (3 as the game registers names; more as a
// damaged or edited ranking file holds): its time stays that of the panel's
// width, whatever the name's length.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "frontend/rankings.h"
#include "frontend/story_start.h"
#include "frontend/world_map_scene.h"
#include "objects/world/object_services.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/video/presenter.h"
#include "project/progress_globals.h"
#include "project/global_records.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFadeFrames = 90;  // the map is shown whole after these

benchmark::State* g_state = nullptr;
uint32_t g_mapFrames = 0;
bool g_measured = false, g_closing = false;
bool g_panelOnly = false;  // the measured loop draws the ranking panel alone
size_t g_nameBytes = 0;    // the panel's first line's name, as a ranking file gives it

bool AnswerYes(plat::HWND, const char*, const char*) { return true; }

void AfterFrame() {
  const bool onTitle = g_SceneMgr.m_nScene == kSceneTitle && g_SceneMgr.Slot(kSceneTitle);
  if (g_measured) {
    // Back on the title, the program closes as a player closes it there.
    if (onTitle && !g_closing) {
      g_closing = true;
      plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
    }
    return;
  }
  if (onTitle) {
    StartNewStory();
    g_SceneMgr.m_nGameMode = 0;
    g_SystemData.m_vRankSettings.At(0).m_bRanking = 1;
    g_Progress.m_bShowRanking = 1;
    g_SceneMgr.m_nScene = kSceneWorldMap;
    return;
  }
  cScene* map = g_SceneMgr.m_nScene == kSceneWorldMap ? g_SceneMgr.Slot(kSceneWorldMap) : nullptr;
  if (!map || ++g_mapFrames < kFadeFrames) return;
  if (g_panelOnly) {
    g_RankSet.Reset();
    g_Progress.m_nRankTable = 0;
    g_RankSet.m_vTables.At(0).Add(std::string(g_nameBytes, 'W'), 1000);
    auto* worldMap = static_cast<cWorldMapScene*>(map);
    for (auto _ : *g_state) worldMap->RenderRankingPanel();
  } else {
    for (auto _ : *g_state) map->Run();
  }
  g_measured = true;
  g_SceneMgr.m_nScene = kSceneTitle;
}

void RunMeasured(benchmark::State& state, bool panelOnly, size_t nameBytes) {
  // Each repetition starts the program again from its title.
  g_mapFrames = 0;
  g_measured = g_closing = false;
  g_panelOnly = panelOnly;
  const fs::path root = fs::temp_directory_path() / "bench-front-frame";
  fs::remove_all(root);
  builder::WriteDemoGame(root);
  fs::copy(root / "default", root / "data", fs::copy_options::recursive);
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  g_nameBytes = nameBytes;
  plat::AudioOpen(plat::AudioBackend::Null);
  plat::SetPresenter(std::make_shared<plat::NullPresenter>());
  SetQuestionBoxHook(AnswerYes);
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  bNoDrawModeQuestion = 1;
  FrameObservers observers;
  observers.After = AfterFrame;
  SetFrameObservers(observers);
  g_state = &state;
  const char* argv[] = {"game"};
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  AppMain(1, argv, options);
  if (!g_measured) state.SkipWithError("the world map was not reached");
  SetFrameObservers({});
  ResetProgramState();
  plat::AudioClose();
  plat::SetPresenter(nullptr);
  SetQuestionBoxHook(nullptr);
  fs::current_path(previous);
  fs::remove_all(root);
}
void BM_WorldMapFrame(benchmark::State& state) { RunMeasured(state, false, 0); }
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_RankingPanel(benchmark::State& state) { RunMeasured(state, true, size_t(state.range(0))); }
BENCHMARK(BM_RankingPanel)->Arg(3)->Arg(1 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
