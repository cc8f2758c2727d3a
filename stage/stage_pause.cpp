// The pause menu (state 3): seven entries rebuilt every frame from the system
// texts, those the play mode and the switches do not allow hidden, and the
// action of each.
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/saturating.h"
#include "graphics/dd_context.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "stage/cmd_window.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_menu.h"

namespace {

// The values index the entry list and, added to kFirstPauseText, number the captions, so their
// order must match that of the system texts.
enum ePauseEntry : int {
  kPauseQuit = 0,
  kPauseContinue = 1,
  kPauseRetry = 2,
  kPauseToMap = 3,
  kPauseNextReplay = 4,
  kPausePrevReplay = 5,
  kPauseReplayList = 6,
  kPauseEntries = 7
};
constexpr int kFirstPauseText = 19;
constexpr int kMenuCentreX = 320;

// The current story stage's clear flag; a flag number outside the list counts
// as not cleared.
bool CurrentStageCleared() {
  const cSaveData& p = g_Progress;
  return p.m_nClearFlag >= 0 && p.m_nClearFlag < p.m_vClearFlags.Count() && p.m_vClearFlags[p.m_nClearFlag] != 0;
}

// The current challenge (numbered from 1) was cleared before; a number
// outside the list counts as not cleared.
bool CurrentChallengeCleared() {
  const cSaveData& p = g_Progress;
  // Challenge 1 is index 0. Saturating keeps a flag at the bottom of the int range negative, so it
  // fails the range check instead of overflowing.
  const int i = SaturatingSub(p.m_nClearFlag, 1);
  return i >= 0 && i < p.m_vChallenges.Count() && p.m_vChallenges[i].m_nFirst != 0;
}

// Enables everything first and lets the mode switch off what it does not allow. No mode touches
// Quit or Continue, so those two are on in each of them.
void BuildPauseEntries(cVector<cCmd>& cmds) {
  cmds.resize(kPauseEntries);
  for (int i = 0; i < kPauseEntries; ++i) {
    cmds[i].m_nEnable = 1;
    cmds[i].m_strCaption = g_SystemData.m_vSysTexts.At(kFirstPauseText + i);
  }
  auto enable = [&](int entry, bool on) { cmds[entry].m_nEnable = on ? 1 : 0; };
  const cSystemData& sys = g_SystemData;
  switch (g_SceneMgr.m_nGameMode) {
    case 0:
    case 1:
      enable(kPauseRetry, sys.m_bStoryRetry && CurrentStageCleared());
      enable(kPauseToMap, sys.m_bStoryToMap && CurrentStageCleared());
      for (int e = kPauseNextReplay; e <= kPauseReplayList; ++e) enable(e, false);
      break;
    case 2:
      enable(kPauseRetry, sys.m_bChallengeRetry && CurrentChallengeCleared());
      for (int e = kPauseToMap; e <= kPauseReplayList; ++e) enable(e, false);
      break;
    case 4:
      enable(kPauseToMap, false);
      for (int e = kPauseNextReplay; e <= kPauseReplayList; ++e) enable(e, StageReplayCount() > 0);
      break;
    default:  // free play
      for (int e = kPauseToMap; e <= kPauseReplayList; ++e) enable(e, false);
      break;
  }
}

}  // namespace

// Runs one frame of the menu. Phase 0 places the cursor and goes straight on into phase 1; a
// choice or a cancel returns without drawing the menu.
void cStage::StatePause() {
  if (CheckReplaySaveKeys()) return;
  // Must come before the layout below, since both the centred x and the cursor's row count depend
  // on which entries are enabled.
  BuildPauseEntries(m_vPauseCmds);
  if (m_nPhase == 0) {
    // Quit and Continue are never hidden, so row 1 is Continue.
    g_Cursor.Current().nRow = 1;
    m_nPhase = 1;
  }
  if (m_nPhase != 1) return;

  const cMenuKeys keys = ReadMenuKeys();
  g_PauseMenuLayout.x = CenterCmdWindowX(kMenuCentreX, m_vPauseCmds);
  g_Cursor.MoveGrid(keys.wDir, g_PauseMenuLayout.x, g_PauseMenuLayout.y, 0, kMenuRowHeight, 1,
                    GetCmdCount(m_vPauseCmds));
  PlayMenuMoveSound(keys.wDir);

  if (keys.wButtons & kMenuDecide) {
    // Hidden entries take no row, so the row is turned into an entry number: with Retry hidden and
    // the map entry shown, row 2 is entry 3.
    const int entry = cCmd::GetCmdNum(g_Cursor.Current().nRow, m_vPauseCmds);
    PlaySysSound(kMenuSoundDecide);
    switch (entry) {
      case kPauseQuit:
        m_nState = kStageEndState;
        AutoSaveReplay();
        if (IsTestPlay()) {
          RequestWindowClose(hMainWnd.load());
        } else {
          g_SceneMgr.m_nReqScene = kSceneTitle;
          // Puts the title's cursor on the row with the current mode's number, as DecideNext does.
          g_Cursor.Current().nRow = g_SceneMgr.m_nGameMode;
          m_nPhase = 0;
        }
        break;
      case kPauseContinue:
        m_bButtonsHeld = 1;
        // State and phase go back as a pair; m_nPhase counts the pause menu's own steps until
        // here.
        m_nState = m_nSavedState;
        m_nPhase = m_nSavedPhase;
        break;
      case kPauseRetry:
        m_bButtonsHeld = 1;
        // The replay is saved while progress still stands as the run left it; only then is the
        // stage start restored and the stage set up from it.
        AutoSaveReplay();
        g_Progress.RestoreStageStart(1, g_SceneMgr.m_nPlayKind);
        SetupStage(1, 0);
        m_nState = kStageReadyState;
        m_nPhase = 0;
        break;
      case kPauseToMap:
        m_bButtonsHeld = 1;
        AutoSaveReplay();
        g_Progress.RestoreStageStart(0, g_SceneMgr.m_nPlayKind);
        g_Progress.m_bBackToMap = 1;
        g_SceneMgr.m_nReqScene = kSceneWorldMap;
        m_nPhase = 0;
        m_nState = kStageEndState;
        break;
      case kPauseNextReplay:
      case kPausePrevReplay:
        m_bButtonsHeld = 1;
        // The step wraps round at both ends of the list and passes over replays that are gone or
        // refused. If none can be chosen, StepReplay asks for the window to close, and the setup
        // below still runs.
        StepReplay(1, entry == kPauseNextReplay ? 1 : -1);
        SetupStage(1, 1);
        m_nState = kStageReadyState;
        m_nPhase = 0;
        break;
      case kPauseReplayList:
        m_bButtonsHeld = 1;
        g_SceneMgr.m_nReqScene = kSceneReplayList;
        m_nPhase = 0;
        m_nState = kStageEndState;
        break;
    }
    return;
  }
  // Reached only without a decide press, so decide wins when both buttons come in one frame.
  if (keys.wButtons & kMenuCancel) {
    PlaySysSound(kMenuSoundCancel);
    m_bButtonsHeld = 1;
    m_nState = m_nSavedState;
    m_nPhase = m_nSavedPhase;
    return;
  }
  // Drawn from back to front: the stage, the window over it, then the cursor.
  Draw(0, 1, 0, 1);
  DrawCmdWindow(&BackBuffer, g_PauseMenuLayout.x, g_PauseMenuLayout.y, m_vPauseCmds);
  DrawMenuCursor();
}
