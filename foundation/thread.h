// Worker threads: cThread and the program's four thread objects.
//
// Exit asks the thread to end by posting WM_QUIT, repeats the request every
// millisecond and, from the 200th poll on, terminates the thread (it unwinds
// at its next safe point). Exit never returns while the thread runs: one that
// reaches no safe point within kExitGiveUpPolls polls is reported and the
// process ends at once with kStuckThreadExitCode (no exit handlers, no
// destructors of program-wide objects under the running thread).
#pragma once

#include "platform/core/threads.h"

using ThreadProc = unsigned (*)(void* argument);

class cThread {
 public:
  static constexpr int kTerminatePolls = 200;
  static constexpr int kExitGiveUpPolls = 1200;
  static constexpr int kStuckThreadExitCode = 3;

  cThread() = default;
  ~cThread() { Exit(); }
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // 1 when the thread runs; 0 when it cannot be created or a thread that has
  // not ended is still attached (an ended one is released first).
  int Start(ThreadProc proc, void* argument);
  // Waits until the thread has ended, then releases it. The wait is a layer
  // wait (sends to this thread are handled meanwhile) that wakes only at the
  // end: on the virtual clock the waiter no longer takes a turn every
  // millisecond while the thread runs its frames.
  void Wait();
  // 1 with no thread attached or on success, 0 on failure.
  int Suspend();
  int Resume();
  // Ends the attached thread; nothing when none is attached.
  void Exit();

  plat::DWORD GetId() const { return m_nThreadId; }
  plat::HTHREAD GetHandle() const { return m_hThread; }
  // True while a thread is attached and has not ended (polled without waiting).
  bool IsRunning() const;

 private:
  void Release();

  plat::DWORD m_nThreadId = 0;
  plat::HTHREAD m_hThread = nullptr;
};

extern cThread thGame;   // the game loop
extern cThread thPause;  // the stage's modal sub-loops
extern cThread thList;   // the stage's list window at ranking registration
extern cThread thLoad;   // the loading of a stage file
