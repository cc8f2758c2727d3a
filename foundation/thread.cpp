/*
 * Ties one worker thread at a time to a cThread object, which keeps its handle from Start until
 * Release closes it. A null m_hThread means that no thread is attached. Wait and Exit both return
 * only after the thread has ended and been released, so the object can then be started again.
 */
#include "foundation/thread.h"

#include "foundation/log.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"

cThread thGame;
cThread thPause;
cThread thList;
cThread thLoad;

int cThread::Start(ThreadProc proc, void* argument) {
  if (m_hThread) {
    if (IsRunning()) return 0;
    Release();
  }
  plat::DWORD id = 0;
  plat::HTHREAD handle = plat::CreateThread(proc, argument, &id);
  if (!handle) return 0;
  m_nThreadId = id;
  m_hThread = handle;
  return 1;
}

bool cThread::IsRunning() const {
  // A zero timeout only polls: WAIT_TIMEOUT means that the thread has not ended yet.
  return m_hThread && plat::WaitForSingleObject(m_hThread, 0) == plat::WAIT_TIMEOUT;
}

void cThread::Release() {
  plat::CloseHandle(m_hThread);
  m_hThread = nullptr;
}

void cThread::Wait() {
  if (!m_hThread) return;
  plat::WaitForSingleObject(m_hThread, plat::INFINITE);
  Release();
}

int cThread::Suspend() {
  if (!m_hThread) return 1;
  return plat::SuspendThread(m_hThread) != plat::SUSPEND_FAILED ? 1 : 0;
}

int cThread::Resume() {
  if (!m_hThread) return 1;
  return plat::ResumeThread(m_hThread) != plat::SUSPEND_FAILED ? 1 : 0;
}

void cThread::Exit() {
  if (!m_hThread) return;
  // A suspended thread could not act on the quit message, so it is resumed first, with up to 200
  // tries while the call fails.
  for (int i = 0; i < kTerminatePolls && plat::ResumeThread(m_hThread) == plat::SUSPEND_FAILED; ++i) {
  }
  WriteLogF("Exit A");
  plat::PostThreadMessage(m_nThreadId, plat::WM_QUIT, 0, 0);
  WriteLogF("Exit B");
  WriteLogF("Exit C");
  for (int polls = 0; plat::WaitForSingleObject(m_hThread, 0) == plat::WAIT_TIMEOUT;) {
    plat::Sleep(1);
    plat::PostThreadMessage(m_nThreadId, plat::WM_QUIT, 0, 0);
    // Rounds sleep 1 ms, so the thread gets roughly 200 ms to quit by itself before termination is
    // requested, and again in each later round.
    if (++polls >= kTerminatePolls) plat::TerminateThread(m_hThread, 0);
    if (polls >= kExitGiveUpPolls) {
      // Going on would tear down what the thread still uses (or return from
      // main under it): the program ends here, without exit handlers.
      WriteReportF("Exit: thread %u did not end", static_cast<unsigned>(m_nThreadId));
      plat::EndProcessNow(kStuckThreadExitCode);
    }
  }
  WriteLogF("Exit D");
  Release();
  WriteLogF("Exit E");
}
