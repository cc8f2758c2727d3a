// The program's own messages, sent to the main window by the worker threads
// and by the window thread's idle step.
#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/display_restore.h"
#include "app/scene/frame_requests.h"
#include "app/scene/player_option_hooks.h"
#include "app/shell_ops/shell_ops.h"
#include "app/startup/sound_tables.h"
#include "database/database.h"
#include "foundation/fatal.h"
#include "graphics/dd_dialog.h"
#include "project/global_records.h"
#include "sound/bgm/bgm_names.h"

using namespace plat;

namespace {

// A modal dialog over the running display, with every worker suspended.
template <typename F>
auto RunDialog(F&& body) {
  DDSetDialogMode(1);
  SuspendWorkers();
  auto result = body();
  DDSetDialogMode(0);
  ResumeWorkers();
  return result;
}

void FailAndClose() {
  bQuit = 1;
  RequestWindowClose(nullptr);
}

}  // namespace

void cMainWnd::SetBgmFile(int index, int number) {
  const cBgmDef& def = g_Database.m_vBgm.At(number);
  int option = MusicVolumeSetting();
  if (option < 0 || option > 7) option = 7;
  g_BgmPlayer.SetFile(index, def.m_strFile.c_str(), def.m_nVolume * kBgmVolumeTable[option] / 100);
}

void cMainWnd::OnFileRequest(UINT message, WPARAM wParam) {
  const ProgramMessageHooks& h = GetProgramMessageHooks();
  const int which = int(wParam);
  char name[kFileNameSize] = {};
  if (message == WM_SAVE_REPLAY_FILE) {
    // No name to propose: answered "not chosen" so that the requester never waits for ever.
    if (!h.MakeReplayFileName || !h.MakeReplayFileName(which, name)) {
      bReqChosen = 0;
      bReqDone = 1;
      return;
    }
  }
  const int mode = message == WM_LOAD_STAGE ? 0 : message == WM_LOAD_REPLAY ? 1 : 2;
  int chosen = RunDialog([&] { return h.RunFileSelDialog ? h.RunFileSelDialog(m_hWnd, mode, name) : 0; });
  if (chosen) {
    int ok = 1;
    if (mode == 0) ok = h.PlayStageFile ? h.PlayStageFile(name, 0) : 0;
    if (mode == 1) ok = h.LoadReplayFile ? h.LoadReplayFile(name) : 0;
    // A replay that could not be written was told by its saver; play goes on.
    if (mode == 2 && h.SaveReplayFile) h.SaveReplayFile(which, name);
    // A replay is the player's file: one refused was told, and the game goes
    // on as if none was chosen. A stage file that fails closes the program.
    if (!ok && mode == 1)
      chosen = 0;
    else if (!ok)
      FailAndClose();
  }
  bReqChosen = chosen ? 1 : 0;
  bReqDone = 1;
}

LRESULT cMainWnd::OnProgramMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ProgramMessageHooks& h = GetProgramMessageHooks();
  switch (message) {
    case WM_NAME_DIALOG:
      RunDialog([&] {
        if (h.RunNameDialog) h.RunNameDialog(m_hWnd);
        return 0;
      });
      if (h.SetNameDialogDone) h.SetNameDialogDone();
      return 0;
    case WM_LOAD_STAGE:
    case WM_LOAD_REPLAY:
    case WM_SAVE_REPLAY_FILE:
      OnFileRequest(message, wParam);
      return 0;
    case WM_SYS_SOUND: {
      PlaySoundNumber(int(intptr_t(wParam)));  // out of range: the bounds error, sound 0
      return 0;
    }
    case WM_BGM: {
      const int kind = int(intptr_t(wParam));
      if (kind >= 0 && kind <= 5) {
        const int number = g_SystemData.m_vSceneMusic.At(kind);
        if (number == 0) {
          g_BgmPlayer.Stop();
        } else {
          SetBgmFile(kind, number);
          g_BgmPlayer.Play(0, kind, g_SystemData.m_vSceneMusicKeep.At(kind), 0, 1);
        }
      } else if (kind == 6) {
        const int number = int(lParam);
        if (h.SetCurrentMusic) h.SetCurrentMusic(number);
        SetBgmFile(6, number);
        if (number == 0)
          g_BgmPlayer.Stop();
        else
          g_BgmPlayer.Play(0, 6, nStageBgmFlag, 0, 1);
      }
      return 0;
    }
    case WM_REPLAY_SAVE_DIALOG: {
      const int which = int(wParam);
      char name[kFileNameSize] = {};
      const int named =
          RunDialog([&] { return h.RunReplaySaveDialog ? h.RunReplaySaveDialog(m_hWnd, which, name) : 0; });
      // An empty name (none could be built) writes nothing. A replay that could
      // not be written was told by its saver; play goes on.
      if (named && name[0] && h.SaveReplayFile) h.SaveReplayFile(which, name);
      if (h.SetReplaySaveDone) h.SetReplaySaveDone();
      return 0;
    }
    case WM_RESTORE_DISPLAY:
      if (GetDisplayRestoreHooks().RestoreDevice) GetDisplayRestoreHooks().RestoreDevice();
      return 0;
    case WM_FOLDER_NOT_OPENED:
      RunDialog([&] {
        TellFolderNotOpened(int(intptr_t(wParam)));
        return 0;
      });
      return 0;
    default:
      return 0;
  }
}
