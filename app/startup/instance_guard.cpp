#include "app/startup/instance_guard.h"

#include "foundation/question_box.h"
#include "platform/dialog/dialog_box.h"

bool GuardSingleInstance(plat::InstanceLock& lock, void (*onCloseRequest)()) {
  plat::WatchInstanceCloseRequests(onCloseRequest);
  plat::InstanceLockResult held = lock.Acquire(kInstanceLockFile);
  // A folder where no lock file can be made (read-only) goes without the guard.
  if (held != plat::InstanceLockResult::kHeldByOther) return true;
  if (!AskYesNo(nullptr,
                "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nWould you like to restart the "
                "game?",
                "二重起動"))
    return false;
  // An orderly close saves the player's files and ends the threads: a few seconds at most.
  constexpr plat::DWORD kOrderlyCloseMs = 5000;
  plat::RequestInstanceClose(kInstanceLockFile);
  if (!plat::WaitInstanceLockFree(kInstanceLockFile, kOrderlyCloseMs) ||
      lock.Acquire(kInstanceLockFile) != plat::InstanceLockResult::kAcquired) {
    plat::MessageBox(nullptr, "プログラムの終了に失敗しました。", "二重起動", plat::MB_OK);
    return false;
  }
  return true;
}
