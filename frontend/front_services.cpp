/*
 * Connects the front end to the shell and the stage by handing over functions rather than calling
 * into scenes directly. Scene factories are stored by scene kind, and beside them go the release
 * of the scene surfaces, the ranking hooks, the dialog templates and the dialog hooks for window
 * messages. No scene is built and no dialog opened here: that happens when a stored function is
 * called.
 */
#include "frontend/front_services.h"

#include "app/main_wnd/program_hooks.h"
#include "app/scene/scene_mgr.h"
#include "frontend/challenge_scene.h"
#include "frontend/file_sel_dlg.h"
#include "frontend/free_play_scene.h"
#include "frontend/map_menu_scene.h"
#include "frontend/name_dlg.h"
#include "frontend/option_scene.h"
#include "frontend/rank_draw.h"
#include "frontend/rankings.h"
#include "frontend/replay_list.h"
#include "frontend/replay_list_scene.h"
#include "frontend/replay_save_dlg.h"
#include "frontend/scene_surfaces.h"
#include "frontend/title_scene.h"
#include "frontend/world_map_scene.h"
#include "resources/file_sel_dialog.h"
#include "resources/name_dialog.h"
#include "resources/replay_save_dialog.h"
#include "stage/front_link.h"

namespace {

// The factory signature carries the stage link, but these scenes don't take it: each is
// default-constructed, and the caller receives the new object.
template <typename Scene>
cScene* MakeScene(iStageLink**) {
  return new Scene;
}

// The stage's rankings are those of the global set.
const StageRankingHooks kStageRankings = {
    [](int mode, const std::string& name, int a, int b, int c) { return LoadUserFile(g_RankSet, mode, name, a, b, c); },
    [](int table, int value) { return g_RankSet.m_vTables.At(table).FindPos(value); },
    [](int table, const std::string& name, int value) { g_RankSet.m_vTables.At(table).Add(name, value); },
    [](int mode, const std::string& name, int a, int b, int c) { return SaveUserFile(g_RankSet, mode, name, a, b, c); },
    DrawResultBox,
    [](DDSURFACEDATA* target, int x, int y, int kind, int row) {
      // Binds the global set here, so the stage passes only the target, place, kind and row.
      return DrawRanking(g_RankSet, target, x, y, kind, row);
    },
};

}  // namespace

void InstallFrontEndServices() {
  SetSceneFactory(kSceneTitle, MakeScene<cTitleScene>);
  SetSceneFactory(kSceneFreePlay, MakeScene<cFreePlayScene>);
  SetSceneFactory(kSceneReplayList, MakeScene<cReplayListScene>);
  SetSceneFactory(kSceneOption, MakeScene<cOptionScene>);
  SetSceneFactory(kSceneWorldMap, MakeScene<cWorldMapScene>);
  SetSceneFactory(kSceneMapMenu, MakeScene<cMapMenuScene>);
  SetSceneFactory(kSceneChallenge, MakeScene<cChallengeScene>);
  SetSceneSurfaceRelease(ReleaseSceneSurfaces);
  SetStageRankingHooks(kStageRankings);
  InstallReplayListLink();
  RegisterNameDialogTemplate();
  RegisterFileSelDialogTemplate();
  RegisterReplaySaveDialogTemplate();
  // The current hooks are read first and written back whole, so members not set below keep their
  // values.
  ProgramMessageHooks hooks = GetProgramMessageHooks();
  hooks.RunNameDialog = [](plat::HWND owner) { RunNameDialog(owner); };
  hooks.SetNameDialogDone = SetNameDialogDone;
  hooks.RunFileSelDialog = RunFileSelDialog;
  hooks.RunReplaySaveDialog = RunReplaySaveDialog;
  SetProgramMessageHooks(hooks);
}
