#include "stage/headless_play.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_script.h"
#include "app/main_wnd/main_wnd.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/files/file.h"
#include "platform/setup/backends.h"
#include "platform/video/message_box.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/replay_digest.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

namespace {

constexpr int kFreePlayGameMode = 3, kFreePlayKind = 2;
constexpr int kReplayGameMode = 4, kReplayPlayKind = 3;
constexpr int kStageEndState = 7;

struct RunState {
  const HeadlessRun* run = nullptr;
  bool entered = false;  // the stage was asked for
  bool inStage = false;  // the stage scene has run
  bool ending = false;   // the close was asked for
  int frames = 0;
  std::vector<std::string> lines;
};
RunState g_run;

// Closes the program in order, without the exit question.
void EndRun() {
  if (g_run.ending) return;
  g_run.ending = true;
  g_MainWnd.m_bExitConfirmed = 1;
  plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
}

void EnterPlay() {
  g_run.entered = true;
  const HeadlessRun& run = *g_run.run;
  if (!run.strStage.empty()) {
    // A name without its number plays the newest numbered file, as a direct start does.
    if (!PlayStageFile(run.strStage.c_str(), FileExists(run.strStage) ? 0 : 1)) {
      EndRun();
      return;
    }
    g_SceneMgr.m_nGameMode = kFreePlayGameMode;
    g_SceneMgr.m_nPlayKind = kFreePlayKind;
  } else {
    // A refused file is not played: the program closes in order and, under
    // the quit flag, saves nothing.
    if (!LoadReplayFile(g_ReplayCurrent, run.strReplay, g_PlayStage, g_SpareStage, g_Progress)) {
      bQuit = 1;
      EndRun();
      return;
    }
    SetCurrentReplayFileName(run.strReplay);
    g_SceneMgr.m_nGameMode = kReplayGameMode;
    g_SceneMgr.m_nPlayKind = kReplayPlayKind;
  }
  g_SceneMgr.m_nScene = g_SceneMgr.m_nReqScene = kSceneStage;
}

void BeforeFrame() {
  if (!g_run.entered) EnterPlay();
}

bool LogPlayedOut() {
  const cReplay& log = g_ReplayCurrent;
  return log.m_nDirIndex >= log.m_vDirWords.Count() || log.m_nButtonIndex >= log.m_vButtonWords.Count();
}

void AfterFrame() {
  // The null presenter shows a frame at once: waiting a moment here lets the
  // virtual clock move and the window thread serve its messages each frame.
  plat::Sleep(1);
  if (g_run.ending) return;
  ++g_run.frames;
  cStage* stage = LiveStage();
  const bool stageNow = g_SceneMgr.m_nScene == kSceneStage && stage;
  if (stageNow && stage->StateIndex() == 2) g_run.lines.push_back(DigestLine(*stage, g_run.run->bDigestText));
  // Also when the log ran out on the clear, which would wait for a viewer's key.
  if (stageNow && !g_run.run->strReplay.empty() && LogPlayedOut()) EndRun();
  if (stageNow) g_run.inStage = true;
  const bool left = g_run.inStage && (!stageNow || stage->StateIndex() == kStageEndState);
  if (left || (g_run.run->nFrames > 0 && g_run.frames >= g_run.run->nFrames)) EndRun();
}

// Nobody reads a box here: its text goes to the error output (and the
// report, as always), and every question is answered no.
int PrintBox(const char* text, const char*, int) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  return plat::IDOK;
}
void PrintError(const char* text) { PrintBox(text, nullptr, 0); }
bool AnswerNo(plat::HWND, const char* text, const char*) {
  PrintBox(text, nullptr, 0);
  return false;
}

bool WriteDigest(const std::string& path, const std::vector<std::string>& lines) {
  std::unique_ptr<plat::SaveFile> file = plat::BeginSave(path);
  if (!file) return false;
  for (const std::string& line : lines) {
    if (!file->Write(line.data(), line.size()) || !file->Write("\n", 1)) return false;
  }
  return file->Commit();
}

}  // namespace

int RunHeadlessGame(const HeadlessRun& run) {
  cKeyScript keys;
  std::string error;
  if (!run.strKeys.empty() && !LoadKeyScript(run.strKeys, keys, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  g_run = RunState{};
  g_run.run = &run;
  plat::UseNullBackends();
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  SetKeyScript(&keys);
  SetFrameObservers({BeforeFrame, AfterFrame});
  SetErrorBoxHook(PrintError);
  SetQuestionBoxHook(AnswerNo);
  SetDDMesBox(PrintBox);
  plat::SetMessageBoxBackend(PrintBox);
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  const char* args[] = {"game"};
  bNoDrawModeQuestion = 1;
  int code = AppMain(1, args, options);
  bNoDrawModeQuestion = 0;
  SetFrameObservers({});
  SetKeyScript(nullptr);
  if (!run.strDigest.empty() && !WriteDigest(run.strDigest, g_run.lines)) {
    std::fprintf(stderr, "the digest %s cannot be written\n", run.strDigest.c_str());
    code = 2;
  }
  return code;
}
