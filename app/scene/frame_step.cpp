// The frame step run by the game thread once per frame.
#include <algorithm>

#include "app/ini/system_ini.h"
#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "app/program/program_objects.h"
#include "app/scene/display_restore.h"
#include "app/scene/scene_mgr.h"
#include "app/scene/stage_link.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/timer.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_dialog.h"
#include "graphics/dd_present.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/video/display_loss.h"

namespace {

// The FPS text at its place, moved left as far as it would otherwise pass the
// screen's right edge (a number of three digits): the text and its box's frame
// stay whole. Two digits each fit where they are placed.
void DrawFpsWithFonts(const char* text, int x, int y, int plain) {
  cFont& font = g_Fonts[plain ? 0 : 1];
  const int frame = plain ? 0 : font.Frame();
  x = std::min(x, BackBuffer.nWidth - frame - static_cast<int>(font.MeasureText(text).cx));
  if (plain)
    font.DrawText(&BackBuffer, x, y, text, 1);
  else
    font.DrawTextInBox(&BackBuffer, x, y, 0, 0, text, 0);
}

FpsTextSink g_fpsSink = DrawFpsWithFonts;

void SleepMs(unsigned ms) { plat::Sleep(ms); }

}  // namespace

void SetFpsTextSink(FpsTextSink sink) { g_fpsSink = sink ? sink : DrawFpsWithFonts; }

namespace {
bool HasD3DContext() { return lpDTCon != nullptr; }

void DrawBmpTextOnBackBuffer(const void* glyphSurface, int x, int y, const char* text) {
  DDDrawBmpText(&BackBuffer, x, y, 8, 16, static_cast<DDSURFACEDATA*>(const_cast<void*>(glyphSurface)), text);
}
}  // namespace

void InstallFramePacing() {
  SetFpsControlHooks({HasD3DContext, DrawBmpTextOnBackBuffer});
  SetDDFrameGate(FpsControl, SleepMs, FpsControlWait);
}

void WaitNextFrame() {
  if (lpDTCon || !lpDDraw) return;  // Direct3D waits inside the present
  const unsigned fps = unsigned(g_SceneMgr.m_nTargetFps);
  while (!RateGate(fps)) plat::Sleep(std::max<plat::DWORD>(RateGateWait(fps), 1));
}

int cSceneMgr::RestoreSurfaces() {
  if (lpDTCon) return 1;
  const DisplayRestoreHooks& hooks = GetDisplayRestoreHooks();
  if (hooks.RestoreSurfaces && !hooks.RestoreSurfaces()) return 0;
  // The digit strips of the fonts are drawn, not loaded: a lost one is drawn again.
  for (int i = 0; i < kFontCount; ++i) {
    plat::Surface* strip = g_NumberSurfaces[i].Pixels();
    if (!strip || plat::IsSurfaceLost(strip) != plat::DDERR_SURFACELOST) continue;
    if (plat::RestoreSurface(strip) != plat::DD_OK) continue;  // the display is still away: next frame
    if (g_NumberDescs[i].m_nDDMemory != 1) RenderDigitStrip(&g_NumberSurfaces[i], &g_Fonts[i]);
  }
  return 1;
}

int bDDCopyPresent = 0;

namespace {
FrameObservers g_observers;
}  // namespace

void SetFrameObservers(const FrameObservers& observers) { g_observers = observers; }

void cSceneMgr::Present() {
  ShowFrame();
  if (g_observers.Presented) g_observers.Presented();
}

void cSceneMgr::ShowFrame() {
  ++m_nPresented;
  if (lpDTCon) {
    if (!DDFlip(m_nTargetFps, 0, nullptr) && lpDevice && DDSet.nWindowMode == 1)
      plat::SendMessage(hMainWnd, WM_RESTORE_DISPLAY, 0, 0);
    return;
  }
  if (!lpDDraw) return;
  plat::Surface* primary = PrimarySD.Pixels();
  if (!primary) return;
  const bool fastStage = g_pLiveStage && g_pLiveStage->StageFps() > 60;
  if (DDSet.nWindowMode == 1 || bDDCopyPresent || fastStage) {
    // The presenter shows a window's primary at once; frames are paced by WaitNextFrame.
    DDBlt(&PrimarySD, 0, 0, PrimarySD.nWidth, PrimarySD.nHeight, &BackBuffer, 0, 0, 0);
    lpDDraw->PresentPrimary();
  } else {
    lpDDraw->Flip();
  }
}

int cSceneMgr::Frame() {
  if (g_observers.Before) g_observers.Before();
  WaitNextFrame();
  ++m_nFrameCount;
  StartFrameTimer();
  if (!lpDTCon && lpDDraw && !RestoreSurfaces()) return 0;
  PollInput(g_KeyStates);
  SwitchScene(m_nScene);
  // A scene whose creation failed leaves its slot empty: nothing runs.
  if (cScene* scene = Slot(m_nScene)) scene->Run();

  m_nCurrentFps = CountFps(1);
  if (g_pLiveStage) g_pLiveStage->SetCurrentFps(m_nCurrentFps);
  const int work = int(GetFrameTime(1));
  if (g_SysIni.m_nShowFps != 0) {
    m_nWorkTimes[m_nWorkIndex] = work;
    m_nWorkIndex = (m_nWorkIndex + 1) % 16;
    if (m_nWorkIndex == 0) {
      int sum = 0;
      for (int t : m_nWorkTimes) sum += t;
      m_nWorkAverage = sum >> 4;
    }
    std::string text;
    FormatString(text, "FPS%2d(%2d)", m_nCurrentFps, m_nWorkAverage);
    if (g_SysIni.m_nShowFps == 2)
      g_fpsSink(text.c_str(), 549, 469, 1);
    else
      g_fpsSink(text.c_str(), 495, 463, 0);
  }
  Present();
  if (g_observers.After) g_observers.After();
  return 1;
}
