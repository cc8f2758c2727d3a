#include <time.h>

#include <algorithm>
#include <exception>

#include "platform/core/clock.h"
#include "platform/core/core_internal.h"
#include "platform/core/safe_point.h"

namespace plat::core {
namespace {

thread_local ThreadObject* t_self = nullptr;
// The thread was started by the layer (CreateThread).
thread_local bool t_layerStarted = false;

// Ends the registration of a thread the layer did not start, when it exits.
struct ForeignThreadExit {
  ~ForeignThreadExit() {
    if (!t_self) return;
    // The object stays, so that a layer call made later in this thread's
    // exit (objects destroyed at program exit) still finds it.
    Lock lock(S().mutex);
    S().retired.push_back(SharedOf(t_self));
    Finish(lock, t_self, 0);
  }
};
thread_local ForeignThreadExit t_foreignExit;

// A thread in a message loop's pause with work waiting is due at the next
// millisecond: the pass that Sleep(1) repeated would have run there finds it.
// (The work came while the clock stood, after the pass of this millisecond.)
void WakeIdleWithWork(ThreadObject* t, uint64_t now) {
  if (!t->idleWork || t->idleDue || t->parked) return;
  if (t->posted.empty() && !t->quitPosted && !t->idleWork()) return;
  t->idleDue = now + 1;
  t->hasDeadline = true;
  t->deadline = t->idleDue;
}

// Virtual clock: when every known thread waits, jump to the earliest due time.
void MaybeAdvanceClock() {
  State& s = S();
  if (!s.virtualClock) return;
  for (auto& [id, t] : s.live)
    if (!t->blocked) return;
  uint64_t next = UINT64_MAX;
  for (auto& [id, t] : s.live) {
    WakeIdleWithWork(t.get(), s.virtualNow);
    if (t->hasDeadline) next = std::min(next, t->deadline);
  }
  if (next == UINT64_MAX) return;
  if (next > s.virtualNow) s.virtualNow = next;
  // A loop's pass that comes due runs first, alone, as a pass every
  // millisecond ran before the work the others woke to at the same time: the
  // others go on once it waits again (their due times have passed by then).
  bool passFirst = false;
  for (auto& [id, t] : s.live)
    passFirst = passFirst || (t->idleDue && t->hasDeadline && t->deadline <= s.virtualNow);
  for (auto& [id, t] : s.live)
    if (t->hasDeadline && t->deadline <= s.virtualNow && (!passFirst || t->idleDue)) Signal(t.get());
}

// The thread is now waiting in the layer.
void MarkBlocked(ThreadObject* t) {
  t->blocked = true;
  for (ThreadObject* w : t->suspendWaiters) Signal(w);
  MaybeAdvanceClock();
}

// Blocks until signalled, or until the real deadline when one is given.
void BlockUntilSignalled(Lock& lock, ThreadObject* t, const std::chrono::steady_clock::time_point* due) {
  uint64_t seq = t->wakeSeq;
  MarkBlocked(t);
  while (t->wakeSeq == seq) {
    if (due) {
      if (t->cv.wait_until(lock, *due) == std::cv_status::timeout) break;
    } else {
      t->cv.wait(lock);
    }
  }
  t->blocked = false;
  t->hasDeadline = false;
}

uint64_t RealMilliseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

State& S() {
  static State* state = new State;
  return *state;
}

ThreadObject* CurrentIfKnown() { return t_self; }

ThreadObject* Current() {
  if (t_self) return t_self;
  auto t = std::make_shared<ThreadObject>();
  (void)&t_foreignExit;  // makes sure its destructor runs at this thread's exit
  Lock lock(S().mutex);
  t->id = S().nextId++;
  S().live[t->id] = t;
  t_self = t.get();
  return t_self;
}

void SetCurrent(ThreadObject* t) {
  t_self = t;
  t_layerStarted = t != nullptr;
}

std::shared_ptr<ThreadObject> SharedOf(ThreadObject* t) {
  auto it = S().live.find(t->id);
  return it != S().live.end() ? it->second : nullptr;
}

void Signal(ThreadObject* t) {
  t->wakeSeq++;
  t->blocked = false;
  t->cv.notify_all();
}

void UpdateAttention(ThreadObject* t) {
  t->attention.store(t->suspendCount > 0 || (t->terminate && !t->unwinding), std::memory_order_release);
}

void Checkpoint(Lock& lock, ThreadObject* self) {
  while (self->suspendCount > 0 && !self->terminate) {
    self->parked = true;
    BlockUntilSignalled(lock, self, nullptr);
  }
  self->parked = false;
  if (self->terminate && self->wrapped && !self->unwinding && std::uncaught_exceptions() == 0) {
    self->unwinding = true;
    UpdateAttention(self);
    throw ThreadTerminated{};
  }
}

bool ValidWindow(HWND window) { return window && S().windows.count(window) != 0; }

bool HandleOneSend(Lock& lock, ThreadObject* self) {
  if (self->sends.empty()) return false;
  std::shared_ptr<SendRecord> rec = self->sends.front();
  self->sends.pop_front();
  rec->taken = true;
  self->sendsHandled++;
  WNDPROC proc = ValidWindow(rec->window) ? rec->window->proc : nullptr;
  LRESULT result = 0;
  if (proc) {
    // Completes the record even when the procedure unwinds.
    struct Complete {
      Lock& lock;
      SendRecord& rec;
      ~Complete() {
        if (!lock.owns_lock()) lock.lock();
        rec.done = true;
        Signal(rec.sender.get());
      }
    } complete{lock, *rec};
    lock.unlock();
    result = proc(rec->window, rec->message, rec->wParam, rec->lParam);
    lock.lock();
    rec->result = result;
    return true;
  }
  rec->done = true;
  Signal(rec->sender.get());
  return true;
}

bool Wait(Lock& lock, ThreadObject* self, const std::function<bool()>& ready, DWORD timeoutMs,
          bool handleSends) {
  State& s = S();
  bool timed = timeoutMs != INFINITE;
  uint64_t virtualDue = s.virtualNow + timeoutMs;
  auto realDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
  for (;;) {
    Checkpoint(lock, self);
    if (handleSends && HandleOneSend(lock, self)) continue;
    if (ready()) return true;
    if (timed) {
      if (s.virtualClock ? s.virtualNow >= virtualDue : std::chrono::steady_clock::now() >= realDue)
        return false;
    }
    if (timed && s.virtualClock) {
      self->hasDeadline = true;
      self->deadline = virtualDue;
    }
    BlockUntilSignalled(lock, self, timed && !s.virtualClock ? &realDue : nullptr);
  }
}

void WaitIdleDue(Lock& lock, ThreadObject* self, bool (*hasWork)()) {
  State& s = S();
  self->idleWork = hasWork;
  self->idleDue = 0;
  struct Leave {
    ThreadObject* self;
    ~Leave() {
      self->idleWork = nullptr;
      self->idleDue = 0;
    }
  } leave{self};
  for (;;) {
    Checkpoint(lock, self);
    if (HandleOneSend(lock, self)) continue;
    if (!s.virtualClock) return;  // the real clock came: the pause was a millisecond
    if (self->idleDue) {
      if (s.virtualNow >= self->idleDue) return;
      self->hasDeadline = true;  // woken before it was due (a send): still due then
      self->deadline = self->idleDue;
    }
    BlockUntilSignalled(lock, self, nullptr);
  }
}

void Finish(Lock& /*lock*/, ThreadObject* t, DWORD exitCode) {
  State& s = S();
  t->finished = true;
  t->exitCode = exitCode;
  for (auto& rec : t->sends) {
    rec->done = true;
    Signal(rec->sender.get());
  }
  t->sends.clear();
  for (WindowObject* w : t->windows) {
    s.windows.erase(w);
    delete w;
  }
  t->windows.clear();
  auto keep = SharedOf(t);  // the object outlives its entry in the table
  s.live.erase(t->id);
  // Whoever waits for this thread (its end, its suspension) looks again.
  for (auto& [id, other] : s.live) Signal(other.get());
  MaybeAdvanceClock();
}

DWORD ClockNow() {
  State& s = S();
  if (s.virtualClock) return static_cast<DWORD>(s.virtualNow);
  return static_cast<DWORD>(RealMilliseconds());
}

}  // namespace plat::core

namespace plat {

using namespace core;

DWORD timeGetTime() {
  SafePoint();
  Lock lock(S().mutex);
  return ClockNow();
}

UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

void Sleep(DWORD milliseconds) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  if (milliseconds == 0) {
    Checkpoint(lock, self);
    while (HandleOneSend(lock, self)) Checkpoint(lock, self);
    lock.unlock();
    std::this_thread::yield();
    return;
  }
  Wait(lock, self, [] { return false; }, milliseconds);
}

void UseVirtualClock(DWORD start) {
  Lock lock(S().mutex);
  S().virtualClock = true;
  S().virtualNow = start;
}

void UseRealClock() {
  Lock lock(S().mutex);
  S().virtualClock = false;
  for (auto& [id, t] : S().live)
    if (t->idleWork) Signal(t.get());
}

bool IsVirtualClock() {
  Lock lock(S().mutex);
  return S().virtualClock;
}

void AdvanceVirtualClock(DWORD milliseconds) {
  Lock lock(S().mutex);
  State& s = S();
  const uint64_t from = s.virtualNow;
  s.virtualNow += milliseconds;
  for (auto& [id, t] : s.live) {
    if (milliseconds > 0) WakeIdleWithWork(t.get(), from);
    if (t->hasDeadline && t->deadline <= s.virtualNow) Signal(t.get());
  }
}

void LeaveLayer() {
  ThreadObject* self = core::t_self;
  if (!self || core::t_layerStarted) return;
  core::Lock lock(core::S().mutex);
  core::S().retired.push_back(core::SharedOf(self));
  core::Finish(lock, self, 0);
  core::t_self = nullptr;
}

}  // namespace plat
