/*
 * Carries messages between threads and runs each window's procedure on the thread that owns the
 * window. Posting appends to the owner's queue and signals it; PeekMessage and GetMessage handle
 * waiting sends, then take from the queue, and DispatchMessage calls the procedure. A send to
 * another thread puts a shared record on the owner's list and waits until it is marked done.
 * Queues and windows are guarded by the one core lock, which is not recursive, so it is released
 * around procedures and the pump.
 */
#include <algorithm>
#include <atomic>

#include "platform/core/core_internal.h"
#include "platform/core/safe_point.h"

namespace plat {

using namespace core;

namespace {

std::atomic<DWORD> g_pumpThread{0};
std::atomic<void (*)()> g_pump{nullptr};
thread_local bool t_pumping = false;
constexpr DWORD kPumpSliceMs = 5;

bool IsPumpThread() { return g_pump.load() && g_pumpThread.load() == GetCurrentThreadId(); }

// Runs the pump on its thread (never inside itself: a dialog's own pass peeks too).
void PumpWindowSystem() {
  if (t_pumping || !IsPumpThread()) return;
  t_pumping = true;
  // Loaded again, because another thread may have cleared the pump since the check.
  if (auto pump = g_pump.load()) pump();
  t_pumping = false;
}

bool Matches(const MSG& m, HWND window, UINT minMessage, UINT maxMessage) {
  // Thread messages and the quit have a null hwnd, so a filter for a particular window holds them
  // back.
  if (window == HWND_THREAD_ONLY) {
    if (m.hwnd) return false;
  } else if (window && m.hwnd != window) {
    return false;
  }
  if (minMessage == 0 && maxMessage == 0) return true;
  return m.message >= minMessage && m.message <= maxMessage;
}

// Takes (or copies) the first matching message; WM_QUIT once nothing else matches.
bool TakeMessage(ThreadObject* t, MSG* out, HWND window, UINT minMessage, UINT maxMessage, bool remove) {
  for (auto it = t->posted.begin(); it != t->posted.end(); ++it) {
    if (!Matches(*it, window, minMessage, maxMessage)) continue;
    if (out) *out = *it;
    if (remove) t->posted.erase(it);
    return true;
  }
  // The quit is a flag, not a queue entry, so matching posted messages come out first. It must
  // pass the filter too: with WM_KEYDOWN to WM_KEYUP (0x100 to 0x101), WM_QUIT (0x12) is held back
  // and the flag stays set.
  if (t->quitPosted) {
    MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(t->quitCode), 0, ClockNow()};
    if (!Matches(quit, window, minMessage, maxMessage)) return false;
    if (out) *out = quit;
    if (remove) t->quitPosted = false;
    return true;
  }
  return false;
}

bool PostTo(ThreadObject* t, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!t || t->finished) return false;
  t->posted.push_back(MSG{window, message, wParam, lParam, ClockNow()});
  Signal(t);
  return true;
}

}  // namespace

HWND CreateWindowObject(WNDPROC proc, void* userData) {
  if (!proc) return nullptr;
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  auto* w = new WindowObject{proc, userData, self};
  S().windows.insert(w);
  self->windows.push_back(w);
  return w;
}

BOOL DestroyWindow(HWND window) {
  ThreadObject* self = Current();
  WNDPROC proc;
  {
    Lock lock(S().mutex);
    if (!ValidWindow(window) || window->owner != self) return 0;
    proc = window->proc;
  }
  proc(window, WM_DESTROY, 0, 0);
  Lock lock(S().mutex);
  if (!ValidWindow(window)) return 1;  // destroyed again from its own WM_DESTROY
  S().windows.erase(window);
  std::erase(self->windows, window);
  delete window;
  return 1;
}

BOOL IsWindow(HWND window) {
  Lock lock(S().mutex);
  return ValidWindow(window);
}

DWORD GetWindowThreadId(HWND window) {
  Lock lock(S().mutex);
  return ValidWindow(window) ? window->owner->id : 0;
}

void* GetWindowUserData(HWND window) {
  Lock lock(S().mutex);
  return ValidWindow(window) ? window->userData : nullptr;
}

void SetWindowUserData(HWND window, void* userData) {
  Lock lock(S().mutex);
  if (ValidWindow(window)) window->userData = userData;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  Lock lock(S().mutex);
  if (!ValidWindow(window)) return 0;
  return PostTo(window->owner, window, message, wParam, lParam);
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Lock lock(S().mutex);
  auto it = S().live.find(threadId);
  return it != S().live.end() && PostTo(it->second.get(), nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  // No signal is needed, since the calling thread is not blocked here. A second call replaces the
  // exit code.
  self->quitPosted = true;
  self->quitCode = exitCode;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  Checkpoint(lock, self);
  if (!ValidWindow(window)) return 0;
  ThreadObject* owner = window->owner;
  if (owner == self) {
    WNDPROC proc = window->proc;
    lock.unlock();
    return proc(window, message, wParam, lParam);
  }
  // Shared, because an owner already running the procedure still completes the record after a
  // terminated sender has unwound.
  auto rec = std::make_shared<SendRecord>();
  *rec = SendRecord{window, message, wParam, lParam, 0, false, false, SharedOf(self)};
  // SharedOf finds no entry once a thread the layer did not start has been retired at its exit.
  // This pointer then refers to the object without owning it; the retired list keeps it alive.
  if (!rec->sender) rec->sender = std::shared_ptr<ThreadObject>(std::shared_ptr<ThreadObject>(), self);
  owner->sends.push_back(rec);
  Signal(owner);
  // A sender that unwinds while waiting takes back a send not yet started.
  struct Withdraw {
    ThreadObject* owner;
    std::shared_ptr<SendRecord>& rec;
    bool armed = true;
    ~Withdraw() {
      // Runs with the lock held, as it is destroyed before the lock. A finished owner has marked
      // its queued sends done, so the owner is touched only while the record is still open.
      if (armed && !rec->taken && !rec->done) std::erase(owner->sends, rec);
    }
  } withdraw{owner, rec};
  Wait(lock, self, [&rec] { return rec->done; }, INFINITE);
  withdraw.armed = false;
  return rec->result;
}

void SetWindowThreadPump(DWORD threadId, void (*pump)()) {
  g_pump = pump;
  g_pumpThread = pump ? threadId : 0;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage, UINT removeFlag) {
  PumpWindowSystem();
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  // Sends go first, so a message that their procedures post to this thread can be taken in the
  // same call.
  Checkpoint(lock, self);
  while (HandleOneSend(lock, self)) Checkpoint(lock, self);
  return TakeMessage(self, msg, window, minMessage, maxMessage, (removeFlag & PM_REMOVE) != 0);
}

bool QuitWaiting() {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  if (self->quitPosted) return true;
  // WM_QUIT can also be posted like any other message, without the flag.
  for (const MSG& m : self->posted)
    if (m.message == WM_QUIT) return true;
  return false;
}

BOOL GetMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage) {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  if (window && window != HWND_THREAD_ONLY && !ValidWindow(window)) return -1;
  MSG taken{};
  // The test itself takes the message, so once it holds, the message is in taken and off the
  // queue.
  auto ready = [&] { return TakeMessage(self, &taken, window, minMessage, maxMessage, true); };
  if (IsPumpThread() && !t_pumping) {
    // Waits in 5 ms slices and pumps between them without the lock, because the pump may post to
    // this very queue.
    while (!Wait(lock, self, ready, kPumpSliceMs)) {
      lock.unlock();
      PumpWindowSystem();
      lock.lock();
    }
  } else {
    Wait(lock, self, ready, INFINITE);
  }
  if (msg) *msg = taken;
  return taken.message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  ThreadObject* self = Current();
  Lock lock(S().mutex);
  uint64_t handled = self->sendsHandled;
  // A handled send leaves nothing in the queue, so the count shows it: going from 7 to 8 ends the
  // wait.
  auto ready = [&] { return !self->posted.empty() || self->quitPosted || self->sendsHandled != handled; };
  if (IsPumpThread() && !t_pumping) {
    while (!Wait(lock, self, ready, kPumpSliceMs)) {
      lock.unlock();
      PumpWindowSystem();
      lock.lock();
    }
    return 1;
  }
  Wait(lock, self, ready, INFINITE);
  return 1;
}

void SleepBetweenPasses(bool (*hasWork)()) {
  ThreadObject* self = Current();
  // A pumping thread's passes serve the window system: each one is run.
  const bool pumps = IsPumpThread();
  Lock lock(S().mutex);
  // A condition that never holds makes Wait a one millisecond sleep that still handles sends.
  if (!S().virtualClock || !hasWork || pumps) {
    Wait(lock, self, [] { return false; }, 1);
    return;
  }
  WaitIdleDue(lock, self, hasWork);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  WNDPROC proc;
  {
    Lock lock(S().mutex);
    if (!ValidWindow(msg->hwnd)) return 0;
    // Copied under the lock and called after its release, so the procedure can itself post, send
    // or destroy windows.
    proc = msg->hwnd->proc;
  }
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) { return 0; }

}  // namespace plat
