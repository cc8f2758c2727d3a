// What follows a lost life: the retry menu (state 5) of the story modes and
// the game-over banner (state 6).
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/menu_windows.h"
#include "app/scene/scene_mgr.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_menu.h"

namespace {

constexpr int kWordSurface = 52;
constexpr int kRetryText = 26, kRetryTexts = 2;
constexpr int kMenuCentreX = 320;
// The row of text 26; the other row, text 27, leads back to the map.
constexpr int kRowRetry = 0;
constexpr int kGameOverX = 248, kGameOverY = 224, kGameOverW = 144, kGameOverH = 32, kGameOverSrcX = 0,
              kGameOverSrcY = 96;

}  // namespace

// Works frame by frame like StatePause, but with two fixed rows and no cancel: the menu stays
// until a row is chosen.
void cStage::StateRetry() {
  if (CheckReplaySaveKeys()) return;
  if (m_nPhase == 0) {
    g_Cursor.Current().nRow = 0;
    m_nPhase = 1;
  }
  if (m_nPhase != 1) return;

  const cMenuKeys keys = ReadMenuKeys();
  g_RetryMenuLayout.x = g_SystemData.CenterMenuX(kMenuCentreX, kRetryText, kRetryTexts, 1);
  g_Cursor.MoveGrid(keys.wDir, g_RetryMenuLayout.x, g_RetryMenuLayout.y, 0, kMenuRowHeight, 1, kRetryTexts);
  PlayMenuMoveSound(keys.wDir);
  if (keys.wButtons & kMenuDecide) {
    PlaySysSound(kMenuSoundDecide);
    if (g_Cursor.Current().nRow == kRowRetry) {
      // Unlike Retry in the pause menu, this makes no RestoreStageStart call of its own before the
      // setup.
      SetupStage(1, 1);
      m_nState = kStageReadyState;
    } else {
      g_Progress.m_bBackToMap = 1;
      g_SceneMgr.m_nReqScene = kSceneWorldMap;
      m_nState = kStageEndState;
    }
    // Both choices reset the phase, so that the next state begins at its first step.
    m_nPhase = 0;
    return;
  }
  Draw(0, 1, 0, 1);
  DrawTextWindow(g_RetryMenuLayout.x, g_RetryMenuLayout.y, kRetryText, kRetryTexts, 1);
  DrawMenuCursor();
}

void cStage::StateGameOver() {
  // Tested before the other keys. Phase 0 makes StatePause place its cursor anew.
  if (CheckPauseKey()) {
    m_nPhase = 0;
    m_nState = kStagePauseState;
    return;
  }
  if (CheckReplaySaveKeys()) return;
  // Reads the button word without applying key repeat or the press latch here.
  if (MenuButtonsNow() & kMenuDecide) {
    PlaySysSound(kMenuSoundDecide);
    g_SceneMgr.m_nReqScene = kSceneTitle;
    m_nPhase = 0;
    m_nState = kStageEndState;
    return;
  }
  Draw(0, 1, 0, 1);
  // Without the banner the state still runs and waits for the decide button.
  if (g_PlayStage.m_bGameOverBanner)
    DDBlt(&BackBuffer, kGameOverX, kGameOverY, kGameOverW, kGameOverH, &g_Surfaces[kWordSurface], kGameOverSrcX,
          kGameOverSrcY, 1);
}
