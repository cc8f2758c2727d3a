#include "stage/headless_play.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_script.h"
#include "app/main_wnd/main_wnd.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/question_box.h"
#include "foundation/text.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/local_time.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/files/file.h"
#include "platform/input/keyboard.h"
#include "platform/setup/backends.h"
#include "platform/text/error_line.h"
#include "platform/video/message_box.h"
#include "platform/video/pixel_work.h"
#include "platform/video/presenter.h"
#include "platform/window/main_window.h"
#include "platform/window/window_readback.h"
#include "project/global_records.h"
#include "project/project_paths.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"
#include "stage/headless_steps.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/replay_digest.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

namespace {

constexpr int kFreePlayGameMode = 3, kFreePlayKind = 2;
constexpr int kReplayGameMode = 4, kReplayPlayKind = 3;
constexpr int kStageEndState = 7;

// Every file a run writes (its digest, a shot) is opened here, under one
// rule: written in place, never through a link in its place (symbolic,
// dangling or hard: the linked file keeps its bytes), and, once the program
// keeps its writes inside the project folder (a script's files), never
// outside it. A refusal's cause is TakeRefusedWriteCause's.
std::unique_ptr<plat::File> OpenRunFile(const std::string& path) {
  return plat::OpenFile(path, plat::FileMode::Create);
}

bool WriteRunFile(const std::string& path, const std::string& bytes) {
  std::unique_ptr<plat::File> file = OpenRunFile(path);
  if (!file) return false;
  const bool written = file->Write(bytes.data(), bytes.size());
  return file->Close() && written;
}

// The digest goes into its file line by line, handed to the system at once,
// so that a run killed or ended early leaves what it played.
class cDigestFile {
 public:
  bool Open(const std::string& path) {
    Close();
    m_pFile = OpenRunFile(path);
    m_strPath = path;
    m_bFailed = !m_pFile;
    return m_pFile != nullptr;
  }
  bool IsOpen() const { return m_pFile != nullptr; }
  void Line(const std::string& line) {
    if (!m_pFile) return;
    if (!m_pFile->Write(line.data(), line.size()) || !m_pFile->Write("\n", 1) || !m_pFile->Flush()) m_bFailed = true;
  }
  void Close() {
    if (m_pFile && !m_pFile->Close()) m_bFailed = true;
    m_pFile.reset();
  }
  // The path of a file that could not be written ("" when none failed).
  std::string Failure() const { return m_bFailed ? m_strPath : std::string(); }

 private:
  std::unique_ptr<plat::File> m_pFile;
  std::string m_strPath;
  bool m_bFailed = false;
};

struct RunState {
  const HeadlessRun* run = nullptr;
  bool entered = false;  // the stage was asked for
  bool inStage = false;  // the stage scene has run
  bool ending = false;   // the close was asked for
  uint32_t startPresented = 0;
  uint32_t endedAt = 0;  // the presented frame the close was asked on
  // The playbacks that had ended when the run started (cReplay::m_nEndedPlaybacks).
  int endedPlaybacks = 0;
  cDigestFile digest;
  std::string digestFailure;
  // The readable digest wrote a line of the stage, and the play frame of the
  // last one: a line follows when the run leaves the stage.
  bool stageLines = false;
  int lastPlayFrame = 0;
  // The stage or replay named on the command line could not be played.
  bool notPlayed = false;
  // The passes of dialogs since the last presented frame (a sub-loop may
  // offer the replay save again and again without presenting one).
  uint32_t dialogPasses = 0;
  cStepRunner steps;
};
RunState g_run;
// The thread running the frame steps: a frame presented on another is a
// stage sub-loop's.
std::atomic<plat::DWORD> g_frameThread{0};
// The steps run on the thread that presents and on the window thread while a
// dialog is open; the digest is written by the first and started by either.
std::mutex g_runMutex;

// Closes the program in order, without the exit question.
void EndRun() {
  if (g_run.ending) return;
  g_run.ending = true;
  g_run.endedAt = g_SceneMgr.m_nPresented;
  g_MainWnd.m_bExitConfirmed = 1;
  plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
}

void KeepDigestFailure() {
  if (g_run.digestFailure.empty()) g_run.digestFailure = g_run.digest.Failure();
}

bool StartDigest(const std::string& path) {
  KeepDigestFailure();
  g_run.stageLines = false;
  return g_run.digest.Open(path);
}

void StopDigest() {
  g_run.stageLines = false;
  g_run.digest.Close();
  KeepDigestFailure();
}

// The window's pixels of the dialog pass the steps run in (window thread),
// null outside one.
struct DialogPixels {
  const std::vector<uint32_t>* xrgb;
  int width, height;
};
const DialogPixels* g_dialogPixels = nullptr;

// A window run writes the frame the window shows and, beside it, the
// window's pixels unscaled: read back from the renderer, or in a dialog's
// pass the pixels drawn with the dialog. *unwritten: the file that was not.
bool WriteWindowShot(const std::string& path, std::string* unwritten) {
  *unwritten = path;
  plat::Frame shown, window;
  if (const DialogPixels* d = g_dialogPixels) {
    if (!plat::MainWindowShownFrame(&shown) ||
        !plat::UnscaleWindowPixels(d->xrgb->data(), d->width, d->height, shown.width, shown.height, &window))
      return false;
  } else if (!plat::ReadBackMainWindow(&shown, &window)) {
    return false;
  }
  if (!WriteRunFile(path, plat::FrameBmpBytes(shown))) return false;
  *unwritten = WindowShotName(path);
  return WriteRunFile(*unwritten, plat::FrameBmpBytes(window));
}

bool WriteShot(const std::string& path, std::string* unwritten) {
  if (g_run.run->bWindow) return WriteWindowShot(path, unwritten);
  *unwritten = path;
  auto presenter = std::dynamic_pointer_cast<plat::NullPresenter>(plat::CurrentPresenter());
  if (!presenter) return false;
  const plat::Frame frame = presenter->LastFrame();
  return frame.width > 0 && WriteRunFile(path, plat::FrameBmpBytes(frame));
}

bool PlaysOneStage() { return !g_run.run->strStage.empty() || !g_run.run->strReplay.empty(); }

// The stage file a -stage name stands for: the file itself, or else the
// newest numbered file of the name (a name without its extension taking the
// stage files' one). False when none exists.
bool FindStageFile(const std::string& name, std::string& file) {
  if (FileExists(name)) {
    file = name;
    return true;
  }
  std::string ext;
  const std::string base = GetExt(ext, name) ? name : name + "." + ExtTable[EXT_STAGE];
  return FindLastNumbered(file, base, ExtTable[EXT_STAGE]) != 0;
}

void EnterPlay() {
  g_run.entered = true;
  const HeadlessRun& run = *g_run.run;
  if (!PlaysOneStage()) return;  // the program starts from its title
  if (!run.strStage.empty()) {
    std::string file;
    if (!FindStageFile(run.strStage, file)) {
      std::string text;
      FormatString(text, "the stage file %s is not found", run.strStage.c_str());
      plat::WriteErrorLine(text);
      WriteReportF("%s", text.c_str());
      g_run.notPlayed = true;
      EndRun();
      return;
    }
    // A file that does not load was told by the loader.
    if (!PlayStageFile(file.c_str(), 0)) {
      g_run.notPlayed = true;
      EndRun();
      return;
    }
    g_SceneMgr.m_nGameMode = kFreePlayGameMode;
    g_SceneMgr.m_nPlayKind = kFreePlayKind;
  } else {
    // A refused file is not played: the program closes in order and, under
    // the quit flag, saves nothing.
    if (!ChooseReplay(run.strReplay)) {
      g_run.notPlayed = true;
      bQuit = 1;
      EndRun();
      return;
    }
    PutChosenReplayInPlay(g_SpareStage);
    g_SceneMgr.m_nGameMode = kReplayGameMode;
    g_SceneMgr.m_nPlayKind = kReplayPlayKind;
  }
  g_SceneMgr.m_nScene = g_SceneMgr.m_nReqScene = kSceneStage;
}

void BeforeFrame() {
  g_frameThread = plat::GetCurrentThreadId();
  if (!g_run.entered) EnterPlay();
}

uint32_t PresentedInRun() { return g_SceneMgr.m_nPresented - g_run.startPresented; }

void WriteLeftStageLine() {
  if (!g_run.stageLines) return;
  g_run.stageLines = false;
  g_run.digest.Line(LeftStageLine(g_run.lastPlayFrame, PresentedInRun()));
}

// The hashed digest has a line per frame of play; the readable one a line per
// frame of the stage scene in any state, and one when the stage is left.
void WriteDigest(const cStage* stage) {
  if (!g_run.digest.IsOpen()) return;  // (a line is only made to be written)
  if (!g_run.run->bDigestText) {
    if (stage && stage->StateIndex() == 2) g_run.digest.Line(DigestLine(*stage, false));
    return;
  }
  if (!stage) {
    WriteLeftStageLine();
    return;
  }
  g_run.digest.Line(StageFrameLine(*stage, PresentedInRun()));
  g_run.stageLines = g_run.digest.IsOpen();
  g_run.lastPlayFrame = stage->m_nPlayFrames;
}

// A frame a sub-loop of the stage presented (the frame step waits for it).
void WriteWaitLine() {
  const cStage* stage = LiveStage();
  if (!g_run.run->bDigestText || !g_run.digest.IsOpen() || g_run.ending || !stage ||
      g_SceneMgr.m_nScene != kSceneStage)
    return;
  g_run.digest.Line(WaitFrameLine(*stage, PresentedInRun()));
  g_run.stageLines = g_run.digest.IsOpen();
  g_run.lastPlayFrame = stage->m_nPlayFrames;
}

// The played-back key log has run out, or the playback came to its end (the
// death that ended the log sets the stage up again with the log rewound).
bool PlaybackEnded() {
  const cReplay& log = g_ReplayCurrent;
  return log.m_nDirIndex >= log.m_vDirWords.Count() || log.m_nButtonIndex >= log.m_vButtonWords.Count() ||
         log.m_nEndedPlaybacks != g_run.endedPlaybacks;
}

void AfterFrame() {
  std::lock_guard<std::mutex> lock(g_runMutex);
  // The frame the run's end was asked on still counts.
  if (g_run.ending && g_run.endedAt != g_SceneMgr.m_nPresented) return;
  cStage* stage = LiveStage();
  const bool stageNow = g_SceneMgr.m_nScene == kSceneStage && stage;
  WriteDigest(stageNow ? stage : nullptr);
  // Also when the log ran out on the clear, which would wait for a viewer's
  // key, or on a death, after which the next playback would start.
  if (stageNow && !g_run.run->strReplay.empty() && PlaybackEnded()) EndRun();
  if (!PlaysOneStage()) return;
  if (stageNow) g_run.inStage = true;
  const bool left = g_run.inStage && (!stageNow || stage->StateIndex() == kStageEndState);
  if (left) EndRun();
}

// After every presented frame, the stage's sub-loops' too (on their thread).
void Presented() {
  {
    std::lock_guard<std::mutex> lock(g_runMutex);
    const uint32_t presented = g_SceneMgr.m_nPresented;
    g_run.dialogPasses = 0;
    if (plat::GetCurrentThreadId() != g_frameThread) WriteWaitLine();
    if (!g_run.ending) g_run.steps.OnPresented(presented);
    if (g_run.run->nFrames > 0 && presented - g_run.startPresented >= uint32_t(g_run.run->nFrames)) EndRun();
  }
  // The null presenter shows a frame at once: waiting a moment here lets the
  // virtual clock move and the window thread serve its messages (a close
  // among them) each frame, a sub-loop's as well.
  plat::Sleep(1);
}

// A pass of an open dialog (window thread, run lock held) takes a frame's
// time, counted from the last presented frame across the dialogs opened
// since: it counts toward the frame limit, and the keys the script presses
// or lets go by the end of it reach the keyboard, as a player's keys move
// while a dialog is up. (A key held when a dialog opened is let go on time,
// so a sub-loop does not offer the replay save for ever.) Every worker
// waits while a dialog is open: the script is applied on this thread alone.
void CountDialogPass(uint32_t presented) {
  const uint32_t pass = g_run.dialogPasses++;
  if (cKeyScript* keys = KeyScript()) keys->Apply(presented + 2 + pass);
  const int limit = g_run.run->nFrames;
  if (limit > 0 && presented - g_run.startPresented + pass >= uint32_t(limit)) EndRun();
}

// Answers every dialog through the scripted back end: each pass of its modal
// loop (window thread) lets the steps act on it, a frame's time apart. A
// dialog that no step is about to act on is cancelled by its close box, and
// so is every dialog once the run ends. No frame is presented while a dialog
// is open: each pass counts as a frame toward the frame limit.
void DriveDialog(plat::HWND dialog, int pass) {
  if (pass == 0) plat::PushDialogScript(DriveDialog);  // for the next dialog
  bool cancel = false;
  {
    std::lock_guard<std::mutex> lock(g_runMutex);
    const uint32_t presented = g_SceneMgr.m_nPresented;
    g_run.steps.OnDialogPass(dialog, plat::GetDialogResourceId(dialog), presented);
    CountDialogPass(presented);
    cancel = g_run.ending || !g_run.steps.WaitsForDialog();
  }
  if (cancel && !plat::DialogHasEnded(dialog)) plat::CloseDialog(dialog);
  plat::Sleep(16);
}

// A window run's drawn dialogs: each drawn pass lets the steps act on the
// dialog, with the window's pixels at hand for a shot, and counts as a
// headless pass does; the run's end closes the dialog, and so does a pass
// that no step is about to act on while nobody can see the dialog (SDL's
// dummy video driver), as a headless run's. The steps are skipped
// for a pass while the thread that presents holds them (it may be waiting for
// this thread to read the window back). A pass takes the time of a headless
// one: 16 ms, of which the drawn dialogs wait 10 themselves unless it ended.
void ProbeDialog(plat::HWND dialog, const std::vector<uint32_t>& xrgb, int width, int height) {
  bool ending = false, unanswered = false;
  {
    std::unique_lock<std::mutex> lock(g_runMutex, std::try_to_lock);
    if (lock.owns_lock()) {
      const DialogPixels pixels{&xrgb, width, height};
      g_dialogPixels = &pixels;
      const uint32_t presented = g_SceneMgr.m_nPresented;
      g_run.steps.OnDialogPass(dialog, plat::GetDialogResourceId(dialog), presented);
      g_dialogPixels = nullptr;
      CountDialogPass(presented);
      ending = g_run.ending;
      unanswered = !g_run.steps.WaitsForDialog();
    }
  }
  if (ending && !plat::DialogHasEnded(dialog)) plat::CloseDialog(dialog);
  if (unanswered && !plat::DialogHasEnded(dialog)) {
    const std::string why = plat::WhyDialogIsUnseen(dialog);
    if (!why.empty()) plat::AnswerUnseenDialog(dialog, why);
  }
  plat::Sleep(plat::DialogHasEnded(dialog) ? 16 : 6);
}

// Nobody reads a box here: its text goes to the error output (and the
// report, as always), and every question is answered no.
int PrintBox(const char* text, const char*, int) {
  plat::WriteErrorLine(text ? text : "");
  return plat::IDOK;
}
void PrintError(const char* text) { PrintBox(text, nullptr, 0); }
bool AnswerNo(plat::HWND, const char* text, const char*) {
  PrintBox(text, nullptr, 0);
  return false;
}

}  // namespace

int RunHeadlessGame(const HeadlessRun& run) {
  cKeyScript keys;
  std::vector<ScriptStep> steps;
  std::string error;
  if ((!run.strKeys.empty() && !LoadKeyScript(run.strKeys, keys, error)) ||
      (!run.strScript.empty() && !LoadKeyScript(run.strScript, keys, error, &steps))) {
    plat::WriteErrorLine(error);
    return 2;
  }
  g_run.digest.Close();
  g_run = RunState{};
  g_frameThread = 0;
  g_run.run = &run;
  g_run.startPresented = g_SceneMgr.m_nPresented;
  g_run.endedPlaybacks = g_ReplayCurrent.m_nEndedPlaybacks;
  // The command line's digest goes where it names, inside the project folder
  // or not (the person's own choice), but never through a link.
  TakeRefusedWriteCause();
  if (!run.strDigest.empty() && !g_run.digest.Open(run.strDigest)) {
    plat::WriteErrorLine("the digest " + run.strDigest + " cannot be written" + TakeRefusedWriteCause());
    return 2;
  }
  // Nothing but a shot step looks at a presented frame of a run without a
  // window: without one, the frames are not converted for presentation.
  const bool shots =
      std::any_of(steps.begin(), steps.end(), [](const ScriptStep& s) { return s.kind == eStepKind::Shot; });
  g_run.steps.Start(std::move(steps), &keys, {EndRun, StartDigest, StopDigest, WriteShot});
  if (run.bWindow) {
    plat::UseScriptedWindowBackends();
    plat::IgnoreMainWindowFocus(true);
    plat::SetDialogFrameProbe(ProbeDialog);
  } else {
    plat::UseNullBackends();
    plat::CurrentPresenter()->SetFramesUnread(!shots);
    plat::PushDialogScript(DriveDialog);
  }
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  SetKeyScript(&keys);
  SetFrameObservers({BeforeFrame, AfterFrame, Presented});
  SetErrorBoxHook(PrintError);
  SetQuestionBoxHook(AnswerNo);
  SetDDMesBox(PrintBox);
  plat::SetMessageBoxBackend(PrintBox);
  AppOptions options;
  options.headless = !run.bWindow;
  options.scriptedWindow = run.bWindow;
  options.installBoxes = false;
  const char* args[] = {"game"};
  bNoDrawModeQuestion = 1;
  plat::SetPixelWorkSkipped(run.bNoPixels);
  plat::SetFixedLocalTime(run.bClock ? &run.clock : nullptr);
  int code = AppMain(1, args, options);
  plat::SetFixedLocalTime(nullptr);
  plat::SetPixelWorkSkipped(false);
  bNoDrawModeQuestion = 0;
  SetFrameObservers({});
  SetKeyScript(nullptr);
  plat::ClearDialogScripts();
  if (run.bWindow) {
    plat::SetDialogFrameProbe(nullptr);
    plat::IgnoreMainWindowFocus(false);
  }
  std::lock_guard<std::mutex> lock(g_runMutex);
  // A program that did not start (its box told why), or that a fatal error
  // closed, keeps its own exit code: the steps it never came to are no
  // failure of theirs. Of a program closed in order, steps left fail.
  const bool closedInOrder = code == 0;
  if (closedInOrder) g_run.steps.OnRunEnd(g_SceneMgr.m_nPresented);
  WriteLeftStageLine();
  StopDigest();
  if (!g_run.digestFailure.empty()) plat::WriteErrorLine("the digest " + g_run.digestFailure + " cannot be written");
  if (closedInOrder) {
    if (!g_run.digestFailure.empty()) code = 2;
    if (g_run.steps.Failed()) code = 3;
    if (g_run.notPlayed && code == 0) code = 2;
  }
  return code;
}

void ResetForAnotherRun() {
  plat::ReleaseAllKeys();
  ResetProgramState();
  ResetReplaySaveState();
  g_ReplayCurrent.Clear();
  g_ReplayPrevious.Clear();
  g_SceneMgr = {};
  bQuit = 0;
}
