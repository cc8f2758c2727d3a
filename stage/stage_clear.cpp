// The stage clear (state 4): the clear counter with its banner, registration
// on F3 or on decide, the end of the clear with the next-stage decision, and
// the result box once the banner is done.
#include <algorithm>

#include "app/program/program_objects.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/text.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/surface_table.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_menu.h"

namespace {

constexpr int kWordSurface = 52;
// The counter the clear waits for; the banner moves in 4 a frame and stops
// its stripes at 100.
constexpr int kClearDone = 200;
constexpr int kBannerStep = 4;
constexpr int kStripesEnd = 100;
constexpr int kBannerX = 256, kBannerY = 192, kBannerW = 128, kBannerH = 32, kBannerSrcX = 0, kBannerSrcY = 64;
constexpr int kStripeBand = 4;
constexpr int kF3Text = 31, kF3TextY = 456, kCentreX = 320, kCharWidth = 16;
constexpr int kResultX = 336, kResultY = 224;

// Registration by name on F3 (0 with name input, 1 with the fixed name), or
// at the end of the clear (2 and 3).
bool RegistersOnF3() { return g_OptionData.m_nRankMode == 0 || g_OptionData.m_nRankMode == 1; }
bool RegistersOnDecide() { return g_OptionData.m_nRankMode == 2 || g_OptionData.m_nRankMode == 3; }

bool F3Held() { return (plat::GetAsyncKeyState(plat::VK_F3) & 0x8000) != 0; }

}  // namespace

void cStage::StateClear() {
  const bool autoEnd = g_PlayStage.m_bClearAutoEnd != 0;
  if (!autoEnd) {
    if (CheckPauseKey()) {
      m_nPhase = 0;
      m_nState = kStagePauseState;
      return;
    }
    CheckReplaySaveKeys();
    if (RegistersOnF3() && F3Held()) RegisterRanking();
  }
  if (m_nPhase == 0) {
    m_nReadyCount = 0;
    AutoSaveReplay();
    m_nPhase = 1;
  }
  if (m_nPhase != 1) return;
  const cMenuKeys keys = ReadMenuKeys();

  if (m_nReadyCount >= kClearDone && (autoEnd || (keys.wButtons & kMenuDecide))) {
    if (!autoEnd) {
      if (m_bRanking && !m_bRegistered && RegistersOnDecide())
        RegisterRanking();
      else
        PlaySysSound(kMenuSoundDecide);
    }
    g_SceneMgr.m_nReqScene = DecideNext();
    m_nReadyCount = 0;
    m_nPhase = 0;
    m_nState = kStageEndState;
    return;
  }

  const bool f3Caption = !IsTestPlay() && !autoEnd && !m_bRegistered && m_bRanking && RegistersOnF3();
  Draw(0, 1, 0, f3Caption ? 0 : 1);
  if (f3Caption) {
    const char* text = g_SystemData.m_vSysTexts.At(kF3Text).c_str();
    g_Fonts[1].DrawText(&BackBuffer, kCentreX - StrCountChars(text) * kCharWidth / 2, kF3TextY, text);
  }
  if (m_bClearBanner) {
    // Held at the end so that the counter cannot run over in a long wait.
    m_nReadyCount = std::min(m_nReadyCount + kBannerStep, kClearDone);
    DDSURFACEDATA* word = &g_Surfaces[kWordSurface];
    if (m_nReadyCount < kStripesEnd)
      DDStripeBlt(&BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, kStripeBand, kStripesEnd - m_nReadyCount, word,
                  kBannerSrcX, kBannerSrcY, 1, 0);
    else
      DDBlt(&BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, word, kBannerSrcX, kBannerSrcY, 1);
  } else {
    m_nReadyCount = kClearDone;
  }
  if (m_nReadyCount >= kClearDone && g_SceneMgr.m_nRankMode && !autoEnd)
    StageDrawResultBox(&BackBuffer, kResultX, kResultY, m_vRankPlace);
}
