/*
 * Connects the stage to the layers that must reach it without calling it directly, by handing them
 * function pointers and lambdas for creating a stage, playing a stage file, testing block
 * conditions and finding the live rank name.
 */
#include "stage/stage_services.h"

#include "app/main_wnd/program_hooks.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/start_state.h"
#include "database/play_stage_view.h"
#include "objects/world/object_services.h"
#include "project/progress_globals.h"
#include "stage/front_link.h"
#include "stage/play_stage_file.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

bool StageBlockConditionsHold(const cBlockDef& block);

namespace {

cScene* MakeStage(iStageLink** link) {
  cStage* stage = new cStage;
  if (link) *link = stage;
  return stage;
}

std::string* LiveRankName() {
  cStage* stage = LiveStage();
  return stage ? &stage->m_strRankName : nullptr;
}

}  // namespace

void InstallStageServices() {
  InstallObjectServices();
  SetSceneFactory(kSceneStage, MakeStage);
  g_StartupServices.PlayStageFile = [](const char* name, int direct) { return PlayStageFile(name, direct) != 0; };
  // The hooks are read, changed in two places and written back whole, so entries set earlier by
  // others stay in force.
  ProgramMessageHooks hooks = GetProgramMessageHooks();
  hooks.PlayStageFile = PlayStageFile;
  hooks.SetCurrentMusic = [](int number) { g_Progress.m_nBgmNow = number; };
  SetProgramMessageHooks(hooks);
  g_PlayStageView.BlockConditionsHold = StageBlockConditionsHold;
  SetStageRankNameSource(LiveRankName);
  InstallReplayServices();
}
