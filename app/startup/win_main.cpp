#include "app/startup/win_main.h"

#include <atomic>
#include <cstring>
#include <string>

#include "app/dlg/dialog_boxes.h"
#include "app/startup/command_line.h"
#include "app/startup/start_state.h"
#include "app/startup/startup.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/system_report.h"
#include "graphics/dd_context.h"
#include "graphics/dd_present.h"
#include "platform/core/clock.h"
#include "platform/core/threads.h"
#include "app/startup/instance_guard.h"
#include "platform/instance/instance_lock.h"
#include "platform/input/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/window.h"

namespace {

std::atomic<FrameStepFunc> g_frameStep{nullptr};
std::atomic<int> g_appActive{0};
plat::HTHREAD g_gameThread = nullptr;
plat::DWORD g_gameThreadId = 0;

constexpr plat::UINT kWmActivateApp = 0x001C;
constexpr plat::UINT kWmApp = 0x8000;
constexpr plat::WPARAM kVkEscape = 0x1B;

int DefaultFrameStep() {
  DDFlip(60, 0, nullptr);
  return 1;
}

// Ends the game thread: WM_QUIT, re-posted every millisecond, forced after 200 polls.
void EndGameThread() {
  if (!g_gameThread) return;
  for (int poll = 0;; ++poll) {
    plat::DWORD code = 0;
    if (plat::GetExitCodeThread(g_gameThread, &code) && code != plat::STILL_ACTIVE) break;
    if (poll >= 200) {
      plat::TerminateThread(g_gameThread, 0);
      break;
    }
    plat::PostThreadMessage(g_gameThreadId, plat::WM_QUIT, 0, 0);
    plat::Sleep(1);
  }
  plat::WaitForSingleObject(g_gameThread, plat::INFINITE);
  plat::CloseHandle(g_gameThread);
  g_gameThread = nullptr;
}

plat::LRESULT AppWindowProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (message) {
    case kWmActivateApp:
      g_appActive = wParam != 0;
      return 0;
    case plat::WM_KEYDOWN:
      if (wParam == kVkEscape) plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
      return 0;
    case plat::WM_CLOSE:
      EndGameThread();
      plat::DestroyWindow(window);
      return 0;
    case plat::WM_DESTROY:
      hMainWnd = nullptr;
      plat::PostQuitMessage(0);
      return 0;
    default:
      return 0;
  }
}

bool StartGameThread() {
  g_gameThread = plat::CreateThread(GameThreadProc, nullptr, &g_gameThreadId);
  if (!g_gameThread) {
    WriteReport("ゲームスレッドの開始に失敗しました！");
    return false;
  }
  while (!plat::PostThreadMessage(g_gameThreadId, kWmApp, 0, 0)) plat::Sleep(0);
  return true;
}

int MessageLoop() {
  plat::MSG msg{};
  for (;;) {
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) return static_cast<int>(msg.wParam);
      plat::TranslateMessage(&msg);
      plat::DispatchMessage(&msg);
    } else if (plat::TakeInstanceCloseRequest() && hMainWnd) {
      plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
    } else if (!g_appActive) {
      plat::WaitMessage();
    }
    plat::Sleep(1);
  }
}

}  // namespace

void SetFrameStep(FrameStepFunc step) { g_frameStep = step; }

unsigned GameThreadProc(void*) {
  plat::MSG msg{};
  for (;;) {
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        WriteLogF("GameLoop WM_QUIT!");
        return 1;
      }
      continue;
    }
    if (!g_appActive) {
      plat::Sleep(1);
      continue;
    }
    FrameStepFunc step = g_frameStep.load();
    if (!(step ? step() : DefaultFrameStep())) {
      plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
      return 1;
    }
  }
}

int AppMain(int argc, const char* const* argv, const AppOptions& options) {
  SetLogFile(0, "EC_Game.txt");
  std::string report = "Report_Game.txt";
  ToFullPath(report);
  if (!OpenReport(report.c_str())) return 0;
  WriteReportF("App : ver %s", "988");
  ReportSystemInfo();

  bStarted = 0;
  bStartFailed = 0;
  bDirectStage = 0;
  CommandLine line = ParseCommandLine(argc, argv);
  bEditorStart = line.bEditorStart;
  sTestPlayFile = line.strStageFile;
  if (options.installBoxes) InstallDialogBoxes();

  plat::InstanceLock lock;
  if (!GuardSingleInstance(lock)) return 0;

  plat::MainWindowDesc desc;
  desc.proc = AppWindowProc;
  desc.headless = options.headless;
  plat::HWND window = plat::CreateMainWindow(desc);
  if (!window) {
    ShowErrorBox("ウインドウが生成出来ません！");
    return 0;
  }
  g_appActive = options.headless ? 1 : 0;
  // The editor's notices find no editor window on this system and go nowhere.

  if (!Startup(window, plat::SW_SHOW)) {
    Shutdown();
    if (plat::IsWindow(window)) plat::DestroyWindow(window);
    hMainWnd = nullptr;
    return 0;
  }
  bStarted = 1;
  if (!StartGameThread()) {
    bStartFailed = 1;
    Shutdown();
    plat::DestroyWindow(window);
    hMainWnd = nullptr;
    return 0;
  }
  int code = MessageLoop();
  Shutdown();
  return code;
}
