#include <algorithm>
#include <cstdio>

#include <unistd.h>

#include "platform/core/core_internal.h"

namespace plat {

using namespace core;

namespace {

// The object behind a handle; null when the handle is not open. Lock held.
ThreadObject* FromHandle(HTHREAD thread) {
  return thread && S().handles.count(thread) ? thread : nullptr;
}

// The entry wrapper: runs the procedure; termination unwinds back here.
void RunThread(std::shared_ptr<ThreadObject> t, THREAD_START proc, void* argument) {
  SetCurrent(t.get());
  DWORD code = 0;
  {
    Lock lock(S().mutex);
    try {
      Checkpoint(lock, t.get());  // suspended or terminated before it ran
      lock.unlock();
      code = proc(argument);
    } catch (const ThreadTerminated&) {
      code = t->terminateCode;
    }
  }
  Lock lock(S().mutex);
  if (t->terminate) code = t->terminateCode;
  Finish(lock, t.get(), code);
  SetCurrent(nullptr);
}

}  // namespace

HTHREAD CreateThread(THREAD_START proc, void* argument, DWORD* threadId) {
  if (!proc) return nullptr;
  // The creator becomes known first. Otherwise a thread the layer has not yet
  // met would not hold the virtual clock, and the new thread's first sleeps
  // would run it ahead while its creator still works.
  Current();
  auto t = std::make_shared<ThreadObject>();
  t->wrapped = true;
  Lock lock(S().mutex);
  t->id = S().nextId++;
  S().live[t->id] = t;
  S().handles[t.get()] = t;
  try {
    t->thread = std::thread(RunThread, t, proc, argument);
  } catch (...) {
    S().live.erase(t->id);
    S().handles.erase(t.get());
    return nullptr;
  }
  if (threadId) *threadId = t->id;
  return t.get();
}

DWORD GetCurrentThreadId() { return Current()->id; }

DWORD GetThreadId(HTHREAD thread) {
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  return t ? t->id : 0;
}

DWORD SuspendThread(HTHREAD thread) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  if (!t) return SUSPEND_FAILED;
  if (t->finished) return 0;
  DWORD previous = static_cast<DWORD>(t->suspendCount++);
  UpdateAttention(t);
  if (t == self) {
    Checkpoint(lock, self);
    return previous;
  }
  // Keeps the target alive while we wait for it to reach a safe point.
  std::shared_ptr<ThreadObject> keep = S().handles[t];
  t->suspendWaiters.push_back(self);
  struct Unlist {
    ThreadObject* t;
    ThreadObject* self;
    ~Unlist() { std::erase(t->suspendWaiters, self); }
  } unlist{t, self};
  Wait(lock, self, [t] { return t->finished || t->blocked || t->parked || t->suspendCount == 0; },
       INFINITE);
  return previous;
}

DWORD ResumeThread(HTHREAD thread) {
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  if (!t) return SUSPEND_FAILED;
  if (t->finished) return 0;
  DWORD previous = static_cast<DWORD>(t->suspendCount);
  if (t->suspendCount > 0 && --t->suspendCount == 0) Signal(t);
  UpdateAttention(t);
  return previous;
}

BOOL TerminateThread(HTHREAD thread, DWORD exitCode) {
  ThreadObject* self = CurrentIfKnown();
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  if (!t || !t->wrapped) return 0;
  if (t->finished) return 1;
  if (!t->terminate) {
    t->terminate = true;
    t->terminateCode = exitCode;
  }
  UpdateAttention(t);
  Signal(t);
  if (t == self) Checkpoint(lock, self);
  return 1;
}

BOOL GetExitCodeThread(HTHREAD thread, DWORD* exitCode) {
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  if (!t || !exitCode) return 0;
  *exitCode = t->exitCode;
  return 1;
}

DWORD WaitForSingleObject(HTHREAD thread, DWORD milliseconds) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  ThreadObject* t = FromHandle(thread);
  if (!t) return WAIT_FAILED;
  std::shared_ptr<ThreadObject> keep = S().handles[t];
  return Wait(lock, self, [t] { return t->finished; }, milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HTHREAD thread) {
  std::shared_ptr<ThreadObject> t;
  std::thread worker;
  {
    Lock lock(S().mutex);
    auto it = S().handles.find(thread);
    if (it == S().handles.end()) return 0;
    t = it->second;
    S().handles.erase(it);
    worker = std::move(t->thread);
    if (!t->finished && worker.joinable()) worker.detach();
  }
  // An ended thread has at most its last few instructions left.
  if (worker.joinable()) worker.join();
  return 1;
}

void EndProcessNow(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace plat
