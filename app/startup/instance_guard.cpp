#include "app/startup/instance_guard.h"

#include "app/startup/close_failure_text.h"
#include "foundation/question_box.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/question_focus.h"

namespace {

// An orderly close saves the player's files and ends the threads: a few seconds at most.
plat::DWORD g_closeWaitMs = 5000;

}  // namespace

void SetInstanceCloseWait(plat::DWORD milliseconds) { g_closeWaitMs = milliseconds; }

bool GuardSingleInstance(plat::InstanceLock& lock, bool (*onCloseRequest)()) {
  plat::WatchInstanceCloseRequests(onCloseRequest);
  plat::InstanceLockResult held = lock.Acquire(kInstanceLockFile);
  // A folder that cannot be locked goes without the guard.
  if (held != plat::InstanceLockResult::kHeldByOther) return true;
  // Ending here, this copy leaves the running one in front of the player, who
  // started the game again to see it (the question's window took the focus).
  // The question and the box come over the running copy's window.
  plat::QuestionFocus focus(plat::RunningCopyOfThisProgram(kInstanceLockFile));
  if (!AskYesNo(nullptr,
                "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nWould you like to restart the "
                "game?",
                "二重起動")) {
    focus.LeaveToRunningCopy(plat::RunningCopyOfThisProgram(kInstanceLockFile));
    return false;
  }
  // The request goes to the process holding the lock. One that cannot be asked
  // (another program, another user's) is not waited for; one that ended
  // meanwhile left the lock free. The box says why the holder did not close.
  const plat::InstanceCloseRequest request = plat::RequestInstanceClose(kInstanceLockFile);
  const bool asked = request.result == plat::CloseRequestResult::kSent;
  if (lock.Acquire(kInstanceLockFile, asked ? g_closeWaitMs : 0) != plat::InstanceLockResult::kAcquired) {
    plat::MessageBox(nullptr, CloseFailureText(request).c_str(), "二重起動", plat::MB_OK);
    // The copy that did not close is left to the player, in front.
    focus.LeaveToRunningCopy(plat::RunningCopyOfThisProgram(kInstanceLockFile));
    return false;
  }
  return true;
}
