/*
 * Turns the hero's finished death into the next stage state: DrawHero calls EndHeroDeath once the
 * vanishing ends, the calls in g_DeathSteps do the work, and the returned 1 makes DrawObjectLayers
 * look up its objects again.
 */
#include "stage/stage_death.h"

#include "app/scene/scene_mgr.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/play_flags.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

cDeathSteps DefaultDeathSteps() {
  return {
      [](cStage& s) { s.StepReplay(0, 0); },
      [] { return AutoSaveReplay(); },
      [](cStage& s) { return s.LoseLife(); },
      [](cStage& s, int restore, int fresh) { s.SetupStage(restore, fresh); },
  };
}
cDeathSteps g_DeathSteps = DefaultDeathSteps();

int cStage::EndHeroDeath() {
  if (m_bDeathEnded) return 0;
  // Set first: the set-up that follows clears it for the next attempt.
  m_bDeathEnded = 1;
  if (IsReplayPlayback()) {
    g_DeathSteps.stepReplay(*this);
    g_DeathSteps.setupStage(*this, 1, 1);
    m_nState = kStageStateReady;
    return 1;
  }
  // Saved before the life is taken, so a run that ends in game over is saved as well.
  g_DeathSteps.autoSaveReplay();
  if (!g_DeathSteps.loseLife(*this)) {
    m_nState = kStageStateGameOver;
    return 1;
  }
  if (g_PlayStage.m_bTakeCarryOver) g_Progress.ClearCarryFlags();
  g_Progress.RestoreStageStart(0, g_SceneMgr.m_nPlayKind);
  if (IsStoryMode() && g_SystemData.m_bRetryMenu) {
    m_nPhase = 0;
    m_nState = kStageStateRetry;
    return 1;
  }
  g_DeathSteps.setupStage(*this, 1, 0);
  // Set after the set-up, so ready stands whatever state the set-up left.
  m_nState = kStageStateReady;
  return 1;
}
