/*
 * Runs the stage's two blocking loops on a separate thread while the caller waits. RunSubLoop
 * packs procedure and stage, starts the thread at RunAndKeep, posts a message if asked and waits;
 * the procedure's return value comes back through g_subLoopResult. Both procedures share one frame
 * pattern: drain messages, hold while inactive, BeginFrame, work on key slot 0, draw, present.
 * Atomics carry the result and the wait and list states, so another thread can read them.
 */
#include "stage/pause_thread.h"

#include <algorithm>
#include <atomic>

#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "graphics/dd_context.h"
#include "objects/chara/chara.h"
#include "objects/flow/flow_state.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "sound/se/ds_sound.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

namespace {

constexpr uint16_t kDecide = 1;
constexpr uint16_t kButton4 = 8;
constexpr int kRowHeight = 16;
constexpr plat::DWORD kSelfQuitMs = 2000;
constexpr int kMessageAutoOff = 21;
constexpr int kMessageCloseSound = 12;
constexpr int kDecideSound = 1;
constexpr int kTableSound = 6;

// The result the procedure returned, for its starter.
std::atomic<int> g_subLoopResult{0};

std::atomic<int> g_messageWaits{0};
std::atomic<bool> g_messageWaitsForKey{false}, g_rankingListOpen{false};

// Clears a flag when its sub-loop returns, whichever way.
struct cFlagOff {
  // A reference, so the flag has to outlive the guard; both users pass an atomic of namespace
  // scope.
  std::atomic<bool>& flag;
  ~cFlagOff() { flag = false; }
};

struct cSubLoopArg {
  ThreadProc proc;
  cStage* stage;
};

// The result is stored before the thread function returns, so it is in place once RunSubLoop's
// Wait is over.
unsigned RunAndKeep(void* argument) {
  const cSubLoopArg* arg = static_cast<const cSubLoopArg*>(argument);
  const unsigned r = arg->proc(arg->stage);
  g_subLoopResult = static_cast<int>(r);
  return r;
}

enum eMessageStep { MSG_NONE, MSG_QUIT };

// Takes one message: MSG_QUIT for WM_QUIT; any other is dropped.
int TakeMessage(bool& taken) {
  plat::MSG msg;
  // taken is reported apart from the step so that callers can drain the queue: they restart their
  // loop while it is true, and a frame begins only once no message is left.
  taken = plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE) != 0;
  return taken && msg.message == plat::WM_QUIT ? MSG_QUIT : MSG_NONE;
}

// The frame's start: frame wait, surface restore and the input poll. 0 when
// lost surfaces cannot be restored (the program then closes).
int BeginFrame() {
  WaitNextFrame();
  ++g_SceneMgr.m_nFrameCount;
  if (!g_SceneMgr.RestoreSurfaces()) {
    bQuit = 1;
    RequestWindowClose(nullptr);
    return 0;
  }
  PollInput(g_KeyStates);
  return 1;
}

bool RuleHolds(const cChoiceRec& rec, const iStageWorld& world) {
  const int i = rec.m_nIndex;
  switch (rec.m_nRule) {
    case 2:
      return i >= 0 && i < g_Progress.m_vVars.Count() && g_Progress.m_vVars[i] == rec.m_nValue;
    case 3:
      return i >= 0 && i < world.m_vStageVars.Count() && world.m_vStageVars[i] == rec.m_nValue;
    case 4: {
      const cChara* c = world.m_pCurChara;
      return c && i >= 0 && i < c->m_vVars.Count() && c->m_vVars[i] == rec.m_nValue;
    }
    case 5: {
      const cFlowState* f = world.m_pCurFlow;
      // Index 1 reads m_nVars[0] and index 2 reads m_nVars[1]. Without a flow, or with another
      // index, the value counts as 0, so a rule comparing with 0 holds then; kinds 2 to 4 fail
      // when their index is out of range.
      const int v = f && (i == 1 || i == 2) ? f->m_nVars[i - 1] : 0;
      return v == rec.m_nValue;
    }
    default:
      return false;
  }
}

}  // namespace

int DefaultChoice(const cWaitRequest& request, const iStageWorld& world) {
  int row = 0;
  for (int i = 0; i < request.m_vChoices.Count(); ++i) {
    const cChoiceRec& rec = request.m_vChoices[i];
    if (rec.m_nRule == 1) {
      // Only remembered, and the scan goes on: a later kind 1 replaces it, and a condition further
      // down still wins. Kinds 1, 0, 1 give row 2.
      row = i;
    } else if (rec.m_nRule >= 2 && rec.m_nRule <= 5 && RuleHolds(rec, world)) {
      return i;
    }
  }
  return row;
}

int AutoAdvanceFrames(int setting, int fps) {
  if (setting == kMessageAutoOff) return -1;
  // Tenths of a second: 0.1 s for 0, else whole half-seconds cut to seconds.
  const int64_t tenths = setting == 0 ? 1 : static_cast<int64_t>(setting / 2) * 10;
  const int64_t product = tenths * std::max(fps, 0);
  // Adding 9 rounds up to a whole frame. Setting 0 at 62 fps: (62 + 9) / 10 = 7 frames. Setting 5
  // at 60 fps: 5 / 2 = 2 seconds, 20 tenths, 1209 / 10 = 120 frames.
  return static_cast<int>((product + 9) / 10);
}

unsigned PauseThreadProc(void* argument) {
  cStage& stage = *static_cast<cStage*>(argument);
  if (stage.m_bCloseRequest) return 0;
  cWaitRequest& req = stage.m_WaitRequest;
  cKeyState& keys = g_KeyStates.At(0);
  cKeyState saved;
  // Has to be copied before the clears below, since the end of a key wait writes it back into slot
  // 0.
  keys.CopyTo(saved);
  keys.ClearHistory();
  keys.TrimRunLogs();
  keys.ClearDir();
  keys.ClearButtons();

  const bool playback = IsReplayPlayback();
  const bool choices = req.m_nChoiceCount > 0 && !req.m_vChoices.empty();
  // The smaller of the announced count and the list's length bounds the cursor. It is at least 1
  // whenever choices is true, which the clamps to count - 1 depend on.
  const int count = std::min(req.m_nChoiceCount, req.m_vChoices.Count());
  if (choices) {
    g_Cursor.Reset();
    int row = playback ? g_ReplayCurrent.PopChoice() : DefaultChoice(req, stage);
    // A row from a replay was recorded elsewhere and may not fit this list, so it is bounded like
    // the default one.
    row = std::clamp(row, 0, count - 1);
    g_Cursor.Current().nRow = row;
    req.m_nChosen = row;
  }
  const int autoFrames = playback ? AutoAdvanceFrames(g_OptionData.m_nMessageAuto, g_SceneMgr.m_nTargetFps) : -1;
  if (req.m_bKey) ++g_messageWaits;
  cFlagOff keyWaitOff{g_messageWaitsForKey};
  int waited = 0;
  // Seeded from the flag that a decide press sets when it ends a wait: a key still held from then
  // counts as already down, and ending this wait takes a release and a new press.
  bool prevDecide = stage.m_bButtonsHeld != 0;
  bool closeSeen = false;
  plat::DWORD closeSince = 0;

  for (;;) {
    bool taken = false;
    if (TakeMessage(taken) == MSG_QUIT) return 1;
    if (taken) continue;
    // The close request is looked at before the wait for the window to come
    // back: a close is seen whether or not the window has the focus.
    if (stage.m_bCloseRequest) {
      const plat::DWORD now = plat::timeGetTime();
      if (!closeSeen) {
        closeSeen = true;
        closeSince = now;
      } else if (now - closeSince >= kSelfQuitMs) {
        // Two seconds after the request was first seen the thread queues WM_QUIT for itself, and
        // TakeMessage picks it up on a later pass. The unsigned difference survives a wrap of the
        // clock: from 0xFFFFFF00 to 0x6D0 is 256 + 1744 = 2000 ms.
        plat::PostThreadMessage(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
      }
      plat::Sleep(1);
      continue;
    }
    // Nothing below runs while held, so neither the lead-in nor the automatic advance counts on.
    if (HeldWhileInactive()) {
      plat::Sleep(1);
      continue;
    }

    if (!BeginFrame()) return 1;
    // In playback the viewer's keys stay out of the game: empty words go
    // into the history, and only the decide key is kept to end the wait.
    const bool decideDown = (keys.m_wButtons & kDecide) != 0;
    if (playback) {
      keys.m_wDir = 0;
      keys.m_wButtons = 0;
    }
    keys.PushHistory();
    keys.LatchPress(0);
    if (choices && req.m_nLeadIn == 0 && !playback) {
      keys.ApplyRepeat();
      g_Cursor.MoveGrid(keys.m_wDir, 0, 0, 0, kRowHeight, 1, count);
      // Refreshed on each frame the cursor can move, so the request already holds the answer when
      // decide ends the loop.
      req.m_nChosen = std::clamp(g_Cursor.Current().nRow, 0, count - 1);
      DS_PlayOnCursor(keys.m_wDir, 2, 0);
    }
    if (CheckReplaySaveKeys()) {
      // The skipped pass still records the key, or a decide held across it would look like a new
      // press afterwards.
      prevDecide = decideDown;
      continue;
    }

    if (req.m_nLeadIn > 0) {
      --req.m_nLeadIn;
    } else if (req.m_bKey) {
      bool end = decideDown && !prevDecide;
      if (end) stage.m_bButtonsHeld = 1;
      // Tested before counting: with autoFrames 6 the passes that see 0 to 5 go on to draw and the
      // seventh ends the wait.
      if (autoFrames >= 0 && waited++ >= autoFrames) end = true;
      if (end) break;
    } else if (--req.m_nFrames < 0) {
      // The count drops before the test: m_nFrames 3 draws three frames and ends on the fourth
      // pass, 0 ends without drawing one.
      return 1;
    }
    prevDecide = decideDown;
    g_messageWaitsForKey = req.m_bKey && req.m_nLeadIn == 0;

    stage.Draw(0, 1, 0, 1);
    g_SceneMgr.Present();
  }
  PlaySysSound(choices ? kDecideSound : kMessageCloseSound);
  keys.CopyFrom(saved);
  return 1;
}

unsigned ListThreadProc(void* argument) {
  cStage& stage = *static_cast<cStage*>(argument);
  const int mode = g_SceneMgr.m_nPlayKind;
  g_Progress.StepChoice(mode, 0);
  cKeyState& keys = g_KeyStates.At(0);
  g_rankingListOpen = true;
  cFlagOff listOff{g_rankingListOpen};
  for (;;) {
    bool taken = false;
    if (TakeMessage(taken) == MSG_QUIT) return 1;
    if (taken) continue;
    if (HeldWhileInactive()) {
      plat::Sleep(1);
      continue;
    }
    if (!BeginFrame()) return 1;
    keys.LatchPress(0);
    keys.ApplyRepeat();
    if (keys.m_wButtons & kDecide) {
      PlaySysSound(kDecideSound);
      return 1;
    }
    // Stepping makes sense only with a second table to go to.
    if ((keys.m_wButtons & kButton4) && CountRankTables(g_SystemData, mode) >= 2) {
      PlaySysSound(kTableSound);
      g_Progress.StepChoice(mode, 1);
    }
    stage.Draw(0, 1, 0, 1);
    const int table = g_Progress.m_nRankTable;
    const int place = table >= 0 && table < stage.m_vRankPlace.Count() ? stage.m_vRankPlace[table] : -1;
    // Drawn after the stage and before Present, so the list lies on top of the picture.
    StageDrawRanking(&BackBuffer, kRankListLayout.x, kRankListLayout.y, table, place);
    g_SceneMgr.Present();
  }
}

int RunSubLoop(cThread& thread, ThreadProc proc, cStage& stage, int post) {
  // Static, so the thread's pointer does not refer to this call's stack. The block and the result
  // are shared by all calls, so one sub-loop has to finish before the next starts.
  static cSubLoopArg arg;
  arg = {proc, &stage};
  // Reset before the start; doing it afterwards could wipe the result of a procedure that returns
  // quickly.
  g_subLoopResult = 0;
  if (!thread.Start(RunAndKeep, &arg)) {
    WriteReportF("The stage's sub-loop thread could not be started: the wait ends at once");
    return 0;
  }
  if (post) {
    // A sub-loop that ended before the post (a close already under way) takes
    // no message: the post is not repeated for ever.
    while (!plat::PostThreadMessage(thread.GetId(), plat::WM_APP, 0, 0) && thread.IsRunning()) plat::Sleep(0);
  }
  thread.Wait();
  return g_subLoopResult;
}

int MessageWaitsOpened() { return g_messageWaits; }
bool MessageWaitsForKey() { return g_messageWaitsForKey; }
bool RankingListOpen() { return g_rankingListOpen; }

int cStage::StartPauseThread(int post) { return RunSubLoop(thPause, PauseThreadProc, *this, post); }
