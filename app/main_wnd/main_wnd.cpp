#include "app/main_wnd/main_wnd.h"

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/scene/stage_link.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/log.h"
#include "foundation/player_file_read.h"
#include "foundation/thread.h"
#include "graphics/dd_context.h"
#include "graphics/dd_palette.h"
#include "platform/input/keyboard.h"
#include "platform/window/main_window.h"

using namespace plat;

cMainWnd g_MainWnd;

namespace {
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;
ProgramMessageHooks g_programHooks;
}  // namespace

void SetProgramMessageHooks(const ProgramMessageHooks& hooks) { g_programHooks = hooks; }
const ProgramMessageHooks& GetProgramMessageHooks() { return g_programHooks; }

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_MainWnd.OnEntry(window, message, wParam, lParam);
}

void cMainWnd::ResetState() {
  m_bFirstMessage = m_bCreatedFlag = m_bExitConfirmed = m_bAskingExit = m_bPlaceSeen = 0;
  m_bScaleItemsBuilt = 0;
  m_vScaleItems.clear();
  m_nStepFollowed = m_bStepCentred = m_nStepPosted = 0;
}

int cMainWnd::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int handled = cWnd::OnMessage(window, message, wParam, lParam);
  if (message == WM_CREATE) OnCreate();
  return handled;
}

LRESULT cMainWnd::OnEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) m_hWnd = window;
  if (!m_bFirstMessage) m_bFirstMessage = 1;
  if (!m_bScaleItemsBuilt && lpDevice && DDSet.nWindowMode == 1) BuildScaleItems();
  UpdateMouse(0, 7);

  const bool program = (message >= WM_NAME_DIALOG && message <= WM_BGM) || message == WM_REPLAY_SAVE_DIALOG ||
                       message == WM_RESTORE_DISPLAY || message == WM_FOLDER_NOT_OPENED;
  if (program) return OnProgramMessage(message, wParam, lParam);

  switch (message) {
    case WM_CREATE:
      m_bCreatedFlag = 1;
      return 0;
    case WM_DESTROY:
      WriteLogF("WM_DESTROY");
      m_hWnd = nullptr;
      hMainWnd = nullptr;
      if (bEditorStart == 1 && g_programHooks.NotifyEditorEnd) g_programHooks.NotifyEditorEnd(1);
      PostQuitMessage(0);
      return 0;
    case WM_MOVE:
      RefreshStyle();
      return 0;
    case WM_SIZE:
      RefreshStyle();
      OnSizeGiven(wParam, LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
      return 0;
    case WM_STEP_TO_SIZE_GIVEN:
      TakeStepForSizeGiven(int(wParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_ACTIVATEAPP:
      if (bAppActive == 0 && wParam != 0 && lpDevice && DDSet.nWindowMode == 0)
        SendMessage(hMainWnd, WM_RESTORE_DISPLAY, 0, 0);
      bAppActive = int(wParam);
      return 0;
    case WM_GETMINMAXINFO:
      if (lpDDraw) {
        GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == WPARAM(VK_ESCAPE)) PostMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == WPARAM(VK_SPACE)) {
        ShowScaleMenu();
        return 0;
      }
      break;
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      return 0;
    case WM_SYSCOMMAND: {
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 0;
      const int item = LOWORD(wParam);
      if (item >= 1 && item <= kMaxWindowScale) {
        // A step asked ends the one followed (a step taken for the size the
        // window manager gave follows its own, once taken).
        m_nStepFollowed = m_nStepPosted = 0;
        if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);
        SetScale(item);
        return 0;
      }
      break;
    }
    case WM_RBUTTONDOWN:
      if (DDSet.nWindowMode == 1) {
        m_nStepFollowed = m_nStepPosted = 0;
        if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);
        int scale = CurrentScale() + 1;
        if (scale > MaxScale()) scale = 1;
        SetScale(scale);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void cMainWnd::OnClose() {
  // The question is asked once per close: a close repeated by the stage after
  // its sub-loop ended does not ask again, and a close that arrives while the
  // question is up (its modal loop dispatches it here) is left to the question.
  if (m_bAskingExit) return;
  if (!m_bExitConfirmed && bDirectStage == 0 && bEditorStart == 0 && DDSet.nWindowMode == 1 &&
      g_SceneMgr.m_nScene != kSceneTitle && bQuit == 0) {
    SuspendWorkers();
    m_bAskingExit = 1;
    const int yes = ConfirmExit(m_hWnd, g_SysIni.m_nEnglish);
    m_bAskingExit = 0;
    ResumeWorkers();
    if (!yes) return;
  }
  m_bExitConfirmed = 1;
  // From here the close goes on whether or not the window has the focus.
  bCloseUnderWay = 1;

  // A window another program destroyed has no place to keep.
  if (m_bPlaceSeen && g_SysIni.m_nWindowMode != 0 && bStarted == 1 && bQuit == 0 && !IsIconic(m_hWnd) &&
      !MainWindowGone())
    SavePlacement();

  if (thPause.IsRunning()) {
    WriteLogF("WM_CLOSE thPause.m_hThread");
    if (g_pLiveStage) g_pLiveStage->SetQuitRequest(1);
    PostThreadMessage(thPause.GetId(), WM_QUIT, 0, 0);
    return;
  }
  WriteLogF("WM_CLOSE 成功！");
  g_BgmPlayer.Stop();
  thLoad.Exit();
  thPause.Exit();
  thList.Exit();
  WriteLogF("thPause.Exit()");
  thGame.Exit();
  WriteLogF("thGame.Exit()");
  DestroyWindow(m_hWnd);
}

// The place the player sees: the client area's top-left corner on the screen
// and its size, as the window shows when it is not maximised (its place before
// the window manager maximised it or made it full screen). The frame the
// window manager draws around it is its own and may differ from run to run.
void cMainWnd::SavePlacement() {
  RECT client{};
  if (!GetNormalClientRect(m_hWnd, &client)) return;
  // A place whose corner no monitor shows (another program's numbers took
  // the window off the desktop, or into the gap of an L-shaped one) is not
  // one to come back to. Any monitor's is: the desktop is all of them.
  if (!MonitorFromPoint({client.left, client.top}, MONITOR_DEFAULTTONULL)) return;
  m_Placement.m_nX = client.left;
  m_Placement.m_nY = client.top;
  m_Placement.m_nWidth = client.right - client.left;
  m_Placement.m_nHeight = client.bottom - client.top;
  // In whole scales the size noted is the step the window is at, whatever
  // few pixels the window manager took off or added.
  if (g_SysIni.m_nWindowMode == 1) {
    const int step = NearestScale(m_Placement.m_nWidth, m_Placement.m_nHeight);
    m_Placement.m_nWidth = step * 640;
    m_Placement.m_nHeight = step * 480;
  }
  m_Placement.m_bMaximized = IsZoomed(m_hWnd) ? 1 : 0;
  SavePlayerRecord(m_Placement, kWindowDatPath, PlayerSave::Automatic);
}

bool cMainWnd::RequestsWaiting() { return bReqLoadStage || bReqLoadReplay || bReqSaveReplay; }

int cMainWnd::ForwardRequests() {
  if (bReqLoadStage) {
    bReqLoadStage = 0;
    SendMessage(m_hWnd, WM_LOAD_STAGE, 0, 0);
  } else if (bReqLoadReplay) {
    bReqLoadReplay = 0;
    SendMessage(m_hWnd, WM_LOAD_REPLAY, 0, 0);
  } else if (bReqSaveReplay) {
    bReqSaveReplay = 0;
    SendMessage(m_hWnd, WM_SAVE_REPLAY_FILE, WPARAM(nReqSaveReplayWhich), 0);
  }
  return 1;
}
