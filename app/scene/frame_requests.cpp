#include "app/scene/frame_requests.h"

#include "app/main_wnd/main_wnd.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "platform/core/messages.h"

int32_t nStageBgmFlag = 0;

void RequestBgm(int number, int flag, int kind, int force) {
  // A request is dropped only if both the old and the new flag are set; number 0, which stops the
  // music, is sent even when repeated.
  if (!force && number != 0 && flag != 0 && number == g_SceneMgr.m_nLastBgm && g_SceneMgr.m_nLastBgmFlag != 0)
    return;
  g_SceneMgr.m_nLastBgm = number;
  g_SceneMgr.m_nLastBgmFlag = flag;
  plat::SendMessage(hMainWnd, WM_BGM, plat::WPARAM(kind), 0);
}

void RequestBgmCtrl(int number, int flag) {
  // Set before the message goes out, because the handler for kind 6 reads this flag when it starts
  // the music.
  nStageBgmFlag = flag;
  plat::SendMessage(hMainWnd, WM_BGM, 6, plat::LPARAM(number));
}

void PlaySysSound(int n) { plat::SendMessage(hMainWnd, WM_SYS_SOUND, plat::WPARAM(n), 0); }

void PlaySysSound16(int n) {
  // Only the low 16 bits are tested for zero.
  if ((n & 0xFFFF) != 0) plat::SendMessage(hMainWnd, WM_SYS_SOUND, plat::WPARAM(n + 16), 0);
}

void RedrawScreen() {
  DDSURFACEDATA& loading = g_Surfaces[45];
  if (!loading.Pixels()) return;
  DDBlt(&BackBuffer, 0, 0, 640, 480, &loading, 0, 0, 0);
  g_SceneMgr.Present();
}
