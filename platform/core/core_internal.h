// Shared state of the platform core: threads, their queues, windows and the
// clock back end, all behind one lock. Only the core's own sources include this.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/threads.h"

namespace plat {

struct SendRecord {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool taken = false;  // the owner has started handling it
  bool done = false;
  std::shared_ptr<ThreadObject> sender;
};

struct ThreadObject {
  DWORD id = 0;
  bool wrapped = false;  // started by CreateThread: it can be terminated

  // Waiting: a thread is blocked while it waits inside the layer and nothing
  // has signalled it since. Signalling bumps wakeSeq.
  std::condition_variable cv;
  uint64_t wakeSeq = 0;
  bool blocked = false;
  bool parked = false;
  bool hasDeadline = false;   // virtual clock only
  uint64_t deadline = 0;
  // A message loop's pause between passes under the virtual clock
  // (SleepBetweenPasses): the thread holds the clock only while it has work,
  // and then is due at the next millisecond (idleDue, 0 while none).
  bool (*idleWork)() = nullptr;
  uint64_t idleDue = 0;

  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  std::deque<std::shared_ptr<SendRecord>> sends;
  uint64_t sendsHandled = 0;

  int suspendCount = 0;
  bool terminate = false;
  bool unwinding = false;
  DWORD terminateCode = 0;
  std::atomic<bool> attention{false};  // suspended or terminating: SafePoint must look
  std::vector<ThreadObject*> suspendWaiters;

  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
  std::vector<WindowObject*> windows;
  std::thread thread;
};

struct WindowObject {
  WNDPROC proc;
  void* userData;
  ThreadObject* owner;
};

namespace core {

using Lock = std::unique_lock<std::mutex>;

struct State {
  std::mutex mutex;
  std::map<DWORD, std::shared_ptr<ThreadObject>> live;  // threads that have not ended
  std::map<ThreadObject*, std::shared_ptr<ThreadObject>> handles;
  std::set<WindowObject*> windows;
  std::vector<std::shared_ptr<ThreadObject>> retired;  // ended threads the layer did not start
  DWORD nextId = 0x1000;
  bool virtualClock = false;
  uint64_t virtualNow = 0;
};

// Never destroyed, so that objects destroyed at program exit can still use the layer.
State& S();

// The calling thread's object, registering the thread on first use.
ThreadObject* Current();
// Null for a thread the layer has never seen.
ThreadObject* CurrentIfKnown();
std::shared_ptr<ThreadObject> SharedOf(ThreadObject* t);  // lock held
void SetCurrent(ThreadObject* t);

// Lock held for all below.
void Signal(ThreadObject* t);
void UpdateAttention(ThreadObject* t);
// Parks while suspended; throws ThreadTerminated when being terminated.
void Checkpoint(Lock& lock, ThreadObject* self);
// Handles one waiting send (the lock is released around the procedure).
bool HandleOneSend(Lock& lock, ThreadObject* self);
// The layer wait: returns true once ready() holds, false when timeoutMs
// (INFINITE: none) has passed. A safe point; handles sends when asked.
bool Wait(Lock& lock, ThreadObject* self, const std::function<bool()>& ready, DWORD timeoutMs,
          bool handleSends = true);
bool ValidWindow(HWND window);
DWORD ClockNow();  // the reading, without a safe point
// Waits in a message loop's pause (virtual clock) until the thread is due.
void WaitIdleDue(Lock& lock, ThreadObject* self, bool (*hasWork)());
// Called by a thread that ends: fails its waiting sends, drops its windows.
void Finish(Lock& lock, ThreadObject* t, DWORD exitCode);

}  // namespace core
}  // namespace plat
