/*
 * Resets the progress record, loads the stage, then sets clear flag, stage number, lives and
 * current stage, in that order.
 */
#include "stage/play_stage_file.h"

#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "graphics/err_box.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/play_flags.h"

namespace {
constexpr size_t kPathBuffer = 260;
constexpr int kFreePlayMode = 2;
}  // namespace

int PlayStageFile(const char* path, int numbered) {
  const std::string name = path ? path : "";
  // Leaves room for a terminator: 259 bytes pass, 260 fail, with the progress still untouched.
  if (name.size() >= kPathBuffer) {
    ErrBoxF("ステージファイル %s の読み込みに失敗しました！", ShownPath(name).c_str());
    return 0;
  }
  cSaveData& p = g_Progress;
  // Precedes the load, so a failed load leaves the progress already reset.
  p.ResetProgress(g_SystemData.m_nChallengeStages);
  if (!LoadStageForPlay(name, numbered, &g_SpareStage, &g_CharaDefWork)) {
    FatalQuit();
    return 0;
  }
  p.m_nClearFlag = 1;
  p.m_nStageNo = 1;
  p.BeginLivesOfMode(kFreePlayMode, IsTestPlay());
  std::string relative = name;
  ToRelativePath(relative, 1);
  p.SetCurrentStage(relative, 0, 0, 0);
  return 1;
}
