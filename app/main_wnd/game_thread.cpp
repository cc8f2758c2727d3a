#include "app/main_wnd/main_wnd.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/log.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"

unsigned GameThreadProc(void*) {
  for (;;) {
    plat::MSG msg;
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        WriteLogF("GameLoop WM_QUIT!");
        return 1;
      }
      continue;  // other messages (WM_APP included) are dropped
    }
    // A close under way runs on: the stage repeats the close after its sub-loop.
    if (HeldWhileInactive()) {
      plat::Sleep(1);
      continue;
    }
    if (!g_SceneMgr.Frame()) {
      plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
      return 1;
    }
  }
}
