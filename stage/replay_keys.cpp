// The automatic save, the F1/F2 keys, the load request and the window
// thread's side of saving and loading replays.
#include <cstring>

#include "app/ini/system_ini.h"
#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_state.h"
#include "app/scene/frame_requests.h"
#include "database/flow_services.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/system_report.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_names.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

// CheckReplaySaveKeys clears this before it sends the dialog message, and the SetReplaySaveDone
// hook sets it. Clearing it after the send could wipe an answer already given, and the wait would
// not end.
std::atomic<int> bReplaySaveDone{0};

namespace {

constexpr int kRefusalSound = 3;
constexpr int kOfferSound = 1;

int g_nChosenPlay = 0;
// Calls of CheckReplaySaveKeys left before a refusal may sound again; it runs down with or without
// a key held.
int g_nRefusalCool = 0;

cReplay& PlayLog(int which) { return which == 1 ? g_ReplayPrevious : g_ReplayCurrent; }
cSaveData& PlaySnapshot(int which) { return which == 1 ? g_ProgressBackup : g_ProgressSnapshot; }

bool KeyHeld(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

// Saves the play under the name; a failure is told (not while the program
// is closing, when nothing is written) and play goes on.
int SavePlay(int which, const std::string& path) {
  if (bQuit) return 0;
  if (SaveReplayFile(PlayLog(which), path, g_PlayStage, g_SpareStage, PlaySnapshot(which))) return 1;
  if (!bQuit) ReportReplaySaveFailure(path);
  return 0;
}

// Polls with a one-millisecond sleep and no time limit, so a caller must be sure that another
// thread will set the flag, and must clear it before making the request.
void WaitUntilSet(const std::atomic<int>& flag) {
  while (!flag) plat::Sleep(1);
}

int LoadFromDialog(const char* path) {
  if (!ChooseReplay(path ? path : "", ReplayChooser::Player)) return 0;
  PutChosenReplayInPlay(g_SpareStage);
  return 1;
}

int ProposeName(int which, char* name) {
  std::string out;
  MakeReplayFileName(out, g_PlayStage.m_strPath, PlayLog(which).m_nCleared);
  // A name of exactly kFileNameSize bytes is refused too, because the copy also needs its
  // terminating zero; on 0 the caller's buffer is untouched.
  if (out.empty() || out.size() >= size_t(kFileNameSize)) return 0;
  std::memcpy(name, out.c_str(), out.size() + 1);
  return 1;
}

int SaveFromWindow(int which, const char* path) {
  g_nChosenPlay = which == 1 ? 1 : 0;
  return SavePlay(g_nChosenPlay, path ? path : "");
}

int RequestLoadThroughWindow() {
  // Both answers are cleared before the request goes up; the other order could erase a quick reply
  // and leave this thread waiting.
  bReqChosen = 0;
  bReqDone = 0;
  bReqLoadReplay = 1;
  WaitUntilSet(bReqDone);
  return bReqChosen;
}

}  // namespace

bool ReplaySavingAllowed() {
  const SysIniReplay& on = g_SysIni.m_Replay[kIniReplayOn];
  return g_PlayStage.m_bReplaySave != 0 || (on.m_bGiven && on.m_nValue == 2);
}

int ReplayChosenPlay() { return g_nChosenPlay; }

int AutoSaveReplay() {
  cStage* stage = LiveStage();
  if (!stage || IsReplayPlayback() || !g_SystemData.m_bReplayOn || IsTestPlay() || IsEditorStart()) return 0;
  if (stage->m_bAutoReplaySaved || !ReplaySavingAllowed()) return 0;
  const int option = g_OptionData.m_nReplayAutoSave;
  // Option 0 saves nothing and 1 only a cleared play; other values save both. Leaving here does
  // not set the flag below, so a later call may still save.
  if (option == 0 || (option == 1 && !g_ReplayCurrent.m_nCleared)) return 0;
  // Marked before the checks that follow, so a full disk, an empty log or a failed write is not
  // tried and reported again on the next call.
  stage->m_bAutoReplaySaved = 1;
  if (bQuit) return 0;
  if (GetDiskFree(nullptr) < kReplayFreeSpace) {
    WriteReportErrF("リプレイファイルの保存に失敗しました...ストレージを100MB以上空けてください。");
    return 0;
  }
  if (g_ReplayCurrent.m_vDirWords.empty()) return 0;
  g_nChosenPlay = 0;
  std::string name;
  MakeReplayFileName(name, g_PlayStage.m_strPath, g_ReplayCurrent.m_nCleared);
  SavePlay(0, name);
  return 1;
}

int CheckReplaySaveKeys() {
  if (IsReplayPlayback() || !g_SystemData.m_bReplayOn || !g_SystemData.m_bReplayKeys) return 0;
  g_nChosenPlay = 0;
  if (g_nRefusalCool > 0) --g_nRefusalCool;
  const bool f1 = KeyHeld(plat::VK_F1);
  if (!f1 && !KeyHeld(plat::VK_F2)) return 0;
  const int which = f1 ? 0 : 1;
  if (PlayLog(which).m_vDirWords.empty() || !ReplaySavingAllowed()) {
    if (g_nRefusalCool <= 0) {
      PlaySysSound(kRefusalSound);
      // With a key held, the sound comes back on the 60th call after this one: the count drops by
      // one per call and reaches 0 then.
      g_nRefusalCool = kReplayRefusalFrames;
    }
    return 0;
  }
  g_nChosenPlay = which;
  // Nobody to answer: no offer (a wait would never end).
  if (!plat::IsWindow(hMainWnd)) return 0;
  PlaySysSound(kOfferSound);
  if (!g_SystemData.m_bFileDialogs) {
    bReplaySaveDone = 0;
    plat::SendMessage(hMainWnd, WM_REPLAY_SAVE_DIALOG, plat::WPARAM(which), 0);
    WaitUntilSet(bReplaySaveDone);
  } else {
    // The play number and the cleared done flag must be in place before bReqSaveReplay is raised,
    // since the request may be acted on at once.
    nReqSaveReplayWhich = which;
    bReqDone = 0;
    bReqSaveReplay = 1;
    WaitUntilSet(bReqDone);
  }
  return 1;
}

void InstallReplayServices() {
  // Starts from the hooks already installed, so those set elsewhere are kept.
  ProgramMessageHooks hooks = GetProgramMessageHooks();
  hooks.LoadReplayFile = LoadFromDialog;
  hooks.MakeReplayFileName = ProposeName;
  hooks.SaveReplayFile = SaveFromWindow;
  hooks.SetReplaySaveDone = [] { bReplaySaveDone = 1; };
  SetProgramMessageHooks(hooks);
  SetReplayLoadRequest(RequestLoadThroughWindow);
  g_FlowServices.ReplayDataVersion = ChosenReplayDataVersion;
}

void ResetReplaySaveState() {
  g_nChosenPlay = 0;
  g_nRefusalCool = 0;
  ForgetChosenReplay();
  bReplaySaveDone = 0;
}
