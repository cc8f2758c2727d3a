#include "app/startup/win_main.h"

#include <string>

#include "app/dlg/dialog_boxes.h"
#include "app/main_wnd/main_wnd.h"
#include "app/startup/command_line.h"
#include "app/startup/instance_guard.h"
#include "app/startup/start_state.h"
#include "app/startup/startup.h"
#include "app/startup/window_failure.h"
#include "app/wnd/dd_window_hooks.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/record_file.h"
#include "foundation/system_report.h"
#include "foundation/thread.h"
#include "foundation/write_limits.h"
#include "graphics/display_facts.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog.h"
#include "platform/files/file.h"
#include "platform/instance/instance_lock.h"
#include "platform/setup/backends.h"
#include "platform/text/text_font.h"
#include "platform/window/display_lost.h"
#include "platform/window/display_probe.h"
#include "platform/window/main_window.h"
#include "platform/window/window.h"

namespace {

constexpr plat::UINT kWmApp = 0x8000;

plat::HWND CreateGameWindow(bool headless) {
  plat::MainWindowDesc desc;
  desc.proc = MainWndProc;
  desc.headless = headless;
  plat::HWND window = plat::CreateMainWindow(desc);
  if (!window) return nullptr;
  g_MainWnd.m_hWnd = window;
  g_MainWnd.m_bPlaceSeen = plat::MainWindowIsSeen() ? 1 : 0;
  // Frames go to the window (a headless window keeps the presenter it has).
  if (!headless && !plat::UseMainWindowPresenter()) {
    plat::DestroyWindow(window);
    g_MainWnd.m_hWnd = nullptr;
    return nullptr;
  }
  // The graphics layer reaches the window through these from DDInit on.
  InstallDDWindowHooks();
  g_MainWnd.SetLayout(640, 480, 100, 100, 640, 480, desc.style, 0, 0, 0, 0, 0);
  g_MainWnd.UpdateLayout();
  g_MainWnd.CenterOnDesktop();
  // The editor's start notice finds no editor window on this system: nothing to send.
  return window;
}

// The game thread must start and take its first message; false otherwise.
bool StartGameThread() {
  if (!thGame.Start(GameThreadProc, nullptr)) {
    WriteReport("ゲームスレッドの開始に失敗しました！");
    return false;
  }
  while (!plat::PostThreadMessage(thGame.GetId(), kWmApp, 0, 0)) {
    if (!thGame.IsRunning()) return false;
    plat::Sleep(0);
  }
  return true;
}

// A pass of the loop below finds work: a message (the layer looks for that
// itself), a request to forward, or the program inactive (it then waits for a
// message). The passes in between do nothing and are left out on the virtual
// clock, so the window thread wakes only when there is something to do.
bool PassHasWork() { return bAppActive == 0 || cMainWnd::RequestsWaiting(); }

int MessageLoop() {
  plat::MSG msg{};
  for (;;) {
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) return static_cast<int>(msg.wParam);
      plat::TranslateMessage(&msg);
      plat::DispatchMessage(&msg);
    } else if (bAppActive == 0) {
      plat::WaitMessage();
    } else {
      g_MainWnd.ForwardRequests();
    }
    plat::SleepBetweenPasses(PassHasWork);
  }
}

// Another copy (or SIGTERM, SIGINT, SIGHUP) asked this one to close: in order, without
// the exit question, every dialog still open or yet to open cancelled. Runs on
// the window thread; leaves the request for later (result false) while the
// program is still starting, or while the exit question is up: that question
// is closed as "no" (which must not drop the request), and the next pass
// closes the program.
void CloseOnRequest(void* result) {
  plat::HWND window = hMainWnd;
  if (!window || !bStarted) return;
  if (g_MainWnd.m_bAskingExit) {
    plat::SetModalDialogsCancelled(true);
    return;
  }
  g_MainWnd.m_bExitConfirmed = 1;
  // A dialog a worker waits for (the replay save, the ranking name) would hold
  // that worker, and with it the close, for as long as nobody answers it.
  plat::SetModalDialogsCancelled(true);
  plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
  *static_cast<bool*>(result) = true;
}

// While the program starts, a question waiting for the player is closed as
// declined (the start ends there) and the request kept.
bool OnInstanceCloseRequest() {
  if (!hMainWnd || !bStarted) {
    plat::SetModalDialogsCancelled(true);
    return false;
  }
  bool done = false;
  plat::RunOnWindowThread(CloseOnRequest, &done);
  return done;
}

// Another program destroyed the game window: the program closes in order as
// on a close request (no exit question, every dialog cancelled, the player's
// files saved), the window's place left unsaved (cMainWnd::OnClose). Called
// on the window thread at its passes until the close is under way.
bool g_bWindowGoneTold = false;
bool CloseOnWindowGone() {
  if (!g_bWindowGoneTold) {
    g_bWindowGoneTold = true;
    WriteReport("ウインドウが他のプログラムに破棄されたため終了します");
  }
  return OnInstanceCloseRequest();
}

// Why the report could not be made: a folder or a read-only file in its
// place, else the folder takes no file.
const char* ReportRefusal(const std::string& report) {
  plat::FileInfo info;
  if (plat::GetFileInfo(report, info)) {
    if (info.isFolder) return "同じ名前のフォルダがあるため起動できません。";
    if (info.readOnly) return "ファイルが書き込み禁止のため起動できません。";
  }
  return "ゲームのフォルダに書き込めないため起動できません。";
}

// The report log with its first lines; a report that cannot be made is told in a box.
bool StartReport(bool bHeadless) {
  std::string report = "Report_Game.txt";
  ToFullPath(report);
  if (!OpenReport(report.c_str())) {
    ShowErrorBox(("「" + report + "」を作成できません。\n" + ReportRefusal(report)).c_str());
    return false;
  }
  WriteReportF("App : ver %s", "988");
  // The screen of the report is the real one; without one the report says why.
  const bool screen = bHeadless || plat::OpenDesktop();
  SetDisplayFacts(GraphicsDisplayFacts());
  SetNoScreen(screen ? "" : plat::DescribeDisplayFailure(plat::LastDisplayFailure()));
  ReportSystemInfo();
  if (int removed = plat::RemoveOrphanSaveFiles(""))
    WriteReportF("保存の途中で残った一時ファイルを %d 個削除しました", removed);
  return true;
}

// The worker threads and the game thread, ended in the order of a close.
void EndThreads() {
  thLoad.Exit();
  thPause.Exit();
  thList.Exit();
  thGame.Exit();
}

// The window thread found the display gone. The threads end and the player's
// files are saved as in a normal close; nothing else is torn down (the window,
// the presenter and the devices would talk to the dead display), and the
// process ends right after this returns.
void CloseOnDisplayLost() {
  WriteReport("ディスプレイとの接続が切れたため終了します");
  EndThreads();
  SavePlayerFilesAtClose();
}

void EndFailedStart(plat::HWND window) {
  Shutdown();
  if (plat::IsWindow(window)) plat::DestroyWindow(window);
  g_MainWnd.m_hWnd = nullptr;
  hMainWnd = nullptr;
  // The window's WM_QUIT and anything else queued for it end here too.
  plat::MSG msg{};
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
}

}  // namespace

int AppMain(int argc, const char* const* argv, const AppOptions& options) {
  SetLogFile(0, "EC_Game.txt");
  const cProjectWriteLimit writeLimit;

  bStarted = 0;
  bCloseUnderWay = 0;
  bStartFailed = 0;
  ForgetPlayerSaveFailure();
  ForgetReport();
  bDirectStage = 0;
  CommandLine line = ParseCommandLine(argc, argv);
  bEditorStart = line.bEditorStart;
  sTestPlayFile = line.strStageFile;
  // A player's run is on the real back ends; a headless one keeps the set it was given.
  if (!options.headless && !options.scriptedWindow) plat::UseRealBackends();
  if (options.installBoxes) InstallDialogBoxes();
  // A dialog that nobody can see is answered at once: the report says how.
  plat::SetUnseenDialogHook(WriteReportOrKeep);
  // An X protocol error ends nothing: the report says which request was refused.
  plat::SetXErrorReport(WriteReportOrKeep);

  // Close requests (another copy's, SIGTERM, SIGINT, SIGHUP) and the display going away
  // are taken by the program until AppMain returns; then the signals end the
  // process by default again.
  struct EndOfRun {
    ~EndOfRun() {
      plat::StopWatchingInstanceCloseRequests();
      plat::SetDisplayLostHandler(nullptr);
      plat::SetMainWindowGoneHandler(nullptr);
      plat::SetModalDialogsCancelled(false);
      plat::SetUnseenDialogHook(nullptr);
      plat::SetXErrorReport(nullptr);
      plat::FinishFontMatchingPreparation();
    }
  } endOfRun;
  // The lock comes before the report: a second copy leaves the running copy's report alone.
  plat::InstanceLock lock;
  if (!GuardSingleInstance(lock, OnInstanceCloseRequest)) return kExitFailed;
  // Font matching's configuration is read while the display is opened.
  plat::PrepareFontMatching();
  if (!StartReport(options.headless)) return kExitFailed;

  g_bWindowGoneTold = false;
  plat::SetMainWindowGoneHandler(CloseOnWindowGone);
  plat::HWND window = CreateGameWindow(options.headless);
  if (!options.headless) plat::SetDisplayLostHandler(CloseOnDisplayLost);
  if (!window) {
    const std::string text = options.headless ? "ウインドウが生成出来ません！" : WindowFailureText();
    WriteReport(text.c_str());
    ShowErrorBox(text.c_str());
    return kExitFailed;
  }
  if (!Startup(window, plat::SW_SHOW)) {
    EndFailedStart(window);
    return kExitFailed;
  }
  bStarted = 1;
  // Without a window system nothing activates the program: it is active at once.
  if (options.headless || options.scriptedWindow) plat::SendMessage(window, plat::WM_ACTIVATEAPP, 1, 0);
  if (!StartGameThread()) {
    bStartFailed = 1;
    EndFailedStart(window);
    return kExitFailed;
  }
  int code = MessageLoop();
  // A loop ended other than by the window's close leaves the workers to end here.
  EndThreads();
  Shutdown();
  // A run closed by a fatal error (a refused file among them) did not end well.
  return bQuit ? kExitFailed : code;
}
