// Message queues, windows, sends, suspension, termination and the clock of the platform core.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/safe_point.h"
#include "platform/core/threads.h"

using namespace plat;

namespace {

// Runs a lambda on a layer thread; waits for it and closes the handle at the end.
class Worker {
 public:
  template <class F>
  explicit Worker(F f) : body_(std::move(f)) {
    handle_ = CreateThread(&Worker::Entry, this, &id_);
  }
  ~Worker() {
    if (handle_) {
      WaitForSingleObject(handle_, INFINITE);
      CloseHandle(handle_);
    }
  }
  HTHREAD handle() const { return handle_; }
  DWORD id() const { return id_; }
  DWORD Join() {
    EXPECT_EQ(WaitForSingleObject(handle_, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(handle_, &code);
    return code;
  }

 private:
  static unsigned Entry(void* self) { return static_cast<Worker*>(self)->body_(); }
  std::function<unsigned()> body_;
  HTHREAD handle_ = nullptr;
  DWORD id_ = 0;
};

// Both clocks: virtual tests are exact, real ones show the same logic holds
// with real waiting.
class CoreTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) UseVirtualClock(5000);
  }
  void TearDown() override { UseRealClock(); }
  // Drains the calling thread's queue.
  static void Drain() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

LRESULT Echo(HWND, UINT msg, WPARAM w, LPARAM) {
  return static_cast<LRESULT>(msg * 1000 + w + GetCurrentThreadId() * 0);
}

LRESULT OwnerId(HWND, UINT, WPARAM, LPARAM) { return GetCurrentThreadId(); }

}  // namespace

TEST_P(CoreTest, QueueOrderFiltersAndQuit) {
  Drain();
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_APP, 1, 2));
  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 5, 3, 4));
  PostQuitMessage(7);
  MSG m{};
  // Peeking without removing sees the first message again and again.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_APP);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_APP);
  // A range filter passes over the first message.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 5);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.lParam, 4);
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_APP);
  EXPECT_EQ(m.hwnd, nullptr);
  // The quit comes once nothing else is waiting, with its exit code, once.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, WM_APP, 0, 0));
}

TEST_P(CoreTest, WindowsOfTheCallingThread) {
  Drain();
  static std::vector<UINT> seen;
  seen.clear();
  WNDPROC record = [](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    seen.push_back(msg);
    return 42;
  };
  int data = 0;
  HWND w = CreateWindowObject(record, &data);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowThreadId(w), GetCurrentThreadId());
  EXPECT_EQ(GetWindowUserData(w), &data);
  // Same thread: a direct call.
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
  ASSERT_TRUE(PostMessage(w, WM_CLOSE, 0, 0));
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0));
  MSG m;
  // A window filter takes only that window's messages; thread-only the others.
  ASSERT_TRUE(PeekMessage(&m, HWND_THREAD_ONLY, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_APP);
  ASSERT_TRUE(PeekMessage(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(DispatchMessage(&m), 42);
  EXPECT_TRUE(DestroyWindow(w));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, WM_CLOSE, 0, 0));
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  EXPECT_EQ(CreateWindowObject(nullptr), nullptr);
}

TEST_P(CoreTest, QueueExistsFromBirthAndSendRunsOnTheOwner) {
  std::atomic<HWND> window{nullptr};
  Worker worker([&]() -> unsigned {
    window = CreateWindowObject(OwnerId);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
    }
    return static_cast<unsigned>(m.wParam);
  });
  // Posted at once: the queue exists before the thread runs.
  ASSERT_TRUE(PostThreadMessage(worker.id(), WM_APP, 0, 0));
  while (!window) Sleep(1);
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), static_cast<LRESULT>(worker.id()));
  ASSERT_TRUE(PostThreadMessage(worker.id(), WM_QUIT, 9, 0));
  EXPECT_EQ(worker.Join(), 9u);
  // The thread's windows went with it.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostThreadMessage(worker.id(), WM_APP, 0, 0));
}

// The receiver handles sends in every kind of layer wait, including its own
// send, so neither side deadlocks. Each round trip: the main thread sends
// WM_USER to the worker's window, whose procedure sends WM_USER + 1 back to the
// main window while the main thread is still blocked in its send.
TEST_P(CoreTest, SendsReachAReceiverBlockedInASendPollOrSleep) {
  static HWND workerWindow;
  static std::atomic<LRESULT> nested;
  WNDPROC mainProc = [](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    // Sent by a worker that is itself blocked in this send.
    if (msg == WM_USER + 2) return SendMessage(workerWindow, WM_USER, w, 0);
    return static_cast<LRESULT>(msg * 1000 + w);
  };
  static HWND mainWindow;
  mainWindow = CreateWindowObject(mainProc);
  WNDPROC workerProc = [](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    nested = SendMessage(mainWindow, WM_USER + 1, w, 0);
    return msg + w;
  };
  enum Mode : unsigned { Sending, Polling, Sleeping };
  for (unsigned mode : {Sending, Polling, Sleeping}) {
    SCOPED_TRACE(mode);
    workerWindow = nullptr;
    nested = 0;
    std::atomic<bool> ready{false};
    std::atomic<bool> stop{false};
    Worker worker([&]() -> unsigned {
      workerWindow = CreateWindowObject(workerProc);
      ready = true;
      if (mode == Sending) return static_cast<unsigned>(SendMessage(mainWindow, WM_USER + 2, 3, 0));
      MSG m;
      while (!stop) {
        if (mode == Polling) PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
        Sleep(1);
      }
      return 0;
    });
    while (!ready) Sleep(1);
    if (mode == Sending) {
      EXPECT_EQ(worker.Join(), static_cast<unsigned>(WM_USER + 3));
    } else {
      EXPECT_EQ(SendMessage(workerWindow, WM_USER, 3, 0), static_cast<LRESULT>(WM_USER + 3));
      stop = true;
      EXPECT_EQ(worker.Join(), 0u);
    }
    EXPECT_EQ(nested, static_cast<LRESULT>((WM_USER + 1) * 1000 + 3));
  }
  DestroyWindow(mainWindow);
}

// A thread owning one window, serving sends while it sleeps, until told to stop.
struct Server {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> stop{false};
  Worker worker{[this]() -> unsigned {
    window = CreateWindowObject(Echo);
    while (!stop) Sleep(1);
    return 0;
  }};
  Server() {
    while (!window) Sleep(1);
  }
  ~Server() { stop = true; }
};

TEST_P(CoreTest, QuitReachesAThreadBlockedInASend) {
  Server server;
  SuspendThread(server.worker.handle());  // parked: the send waits
  Worker sender([&]() -> unsigned {
    LRESULT r = SendMessage(server.window, WM_USER, 1, 0);
    MSG m;
    // The quit posted while it was sending is waiting for it afterwards.
    if (GetMessage(&m, nullptr, 0, 0) != 0) return 1;
    return static_cast<unsigned>(r);
  });
  Sleep(5);
  ASSERT_TRUE(PostThreadMessage(sender.id(), WM_QUIT, 0, 0));
  Sleep(5);
  EXPECT_EQ(WaitForSingleObject(sender.handle(), 0), WAIT_TIMEOUT);
  ResumeThread(server.worker.handle());
  EXPECT_EQ(sender.Join(), static_cast<unsigned>(WM_USER * 1000 + 1));
}

TEST_P(CoreTest, SuspendedSenderParksOnceItsSendIsServed) {
  Server server;
  SuspendThread(server.worker.handle());
  std::atomic<int> after{0};
  Worker sender([&]() -> unsigned {
    LRESULT r = SendMessage(server.window, WM_USER, 2, 0);
    after = 1;
    return static_cast<unsigned>(r);
  });
  Sleep(5);
  // Returns at once: the sender is blocked in the layer.
  EXPECT_EQ(SuspendThread(sender.handle()), 0u);
  ResumeThread(server.worker.handle());  // serves the send
  Sleep(20);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(WaitForSingleObject(sender.handle(), 0), WAIT_TIMEOUT);
  ResumeThread(sender.handle());
  EXPECT_EQ(sender.Join(), static_cast<unsigned>(WM_USER * 1000 + 2));
  EXPECT_EQ(after, 1);
}

// The main window's pattern: the handler of a worker's send suspends that
// worker (a modal dialog with every worker held). The suspension is reached at
// once, the sender being blocked in its send, and the sender stays in it after
// the handler has returned, until it is resumed.
TEST_P(CoreTest, TheHandlerOfASendSuspendsItsSenderAtOnce) {
  static std::atomic<HTHREAD> sender{nullptr};
  static std::atomic<int> handled{0};
  handled = 0;
  HWND window = CreateWindowObject([](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m != WM_USER) return 0;
    EXPECT_EQ(SuspendThread(sender), 0u);
    handled = 1;
    return 7;
  });
  std::atomic<int> after{0};
  Worker worker([&]() -> unsigned {
    const LRESULT r = SendMessage(window, WM_USER, 0, 0);
    after = 1;
    return static_cast<unsigned>(r);
  });
  sender = worker.handle();
  while (!handled) Sleep(1);  // serves the send
  Sleep(20);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(WaitForSingleObject(worker.handle(), 0), WAIT_TIMEOUT);
  ResumeThread(worker.handle());
  EXPECT_EQ(worker.Join(), 7u);
  EXPECT_EQ(after, 1);
  DestroyWindow(window);
}

// A thread blocked in any layer wait is suspended at once, and does not run
// on past the wait when what it waits for comes, until it is resumed.
TEST_P(CoreTest, AThreadSuspendedInAWaitStaysThereUntilResumed) {
  struct Case {
    const char* name;
    std::function<unsigned(HTHREAD other)> wait;
    std::function<void(Worker& w, Worker& other)> release;
  };
  const Case cases[] = {
      {"GetMessage", [](HTHREAD) -> unsigned { MSG m; return GetMessage(&m, nullptr, 0, 0) == 1 ? 1u : 0u; },
       [](Worker& w, Worker&) { PostThreadMessage(w.id(), WM_USER, 0, 0); }},
      {"WaitMessage", [](HTHREAD) -> unsigned { return WaitMessage() ? 1u : 0u; },
       [](Worker& w, Worker&) { PostThreadMessage(w.id(), WM_USER, 0, 0); }},
      {"WaitForSingleObject",
       [](HTHREAD other) -> unsigned { return WaitForSingleObject(other, INFINITE) == WAIT_OBJECT_0 ? 1u : 0u; },
       [](Worker&, Worker& other) { PostThreadMessage(other.id(), WM_QUIT, 0, 0); }},
      {"Sleep", [](HTHREAD) -> unsigned { Sleep(30); return 1; }, [](Worker&, Worker&) { Sleep(40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Worker other([]() -> unsigned { MSG m; while (GetMessage(&m, nullptr, 0, 0) > 0) {} return 0; });
    std::atomic<int> after{0};
    Worker w([&]() -> unsigned {
      const unsigned r = c.wait(other.handle());
      after = 1;
      return r;
    });
    Sleep(5);
    EXPECT_EQ(SuspendThread(w.handle()), 0u);
    c.release(w, other);
    Sleep(20);
    EXPECT_EQ(after, 0);
    ResumeThread(w.handle());
    EXPECT_EQ(w.Join(), 1u);
    EXPECT_EQ(after, 1);
    PostThreadMessage(other.id(), WM_QUIT, 0, 0);
  }
}

TEST_P(CoreTest, TerminationUnwindsFromSleepsMessageWaitsAndSuspension) {
  struct Case {
    const char* name;
    unsigned (*body)();
  };
  static std::atomic<int> unwound;
  static std::atomic<bool> started;
  struct Guard {
    Guard() { started = true; }
    ~Guard() { unwound++; }
  };
  const Case cases[] = {
      {"sleeping", []() -> unsigned { Guard g; for (;;) Sleep(1); }},
      {"getting", []() -> unsigned { Guard g; MSG m; while (GetMessage(&m, nullptr, 0, 0) >= 0) {} return 1; }},
      {"waiting", []() -> unsigned { Guard g; for (;;) WaitMessage(); }},
      {"suspended", []() -> unsigned { Guard g; for (;;) SafePoint(), Sleep(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unwound = 0;
    started = false;
    DWORD id = 0;
    HTHREAD h = CreateThread([](void* body) { return reinterpret_cast<unsigned (*)()>(body)(); },
                             reinterpret_cast<void*>(c.body), &id);
    ASSERT_NE(h, nullptr);
    while (!started) Sleep(1);
    if (std::string(c.name) == "suspended") {
      SuspendThread(h);
      SuspendThread(h);
    }
    EXPECT_EQ(WaitForSingleObject(h, 10), WAIT_TIMEOUT);
    ASSERT_TRUE(TerminateThread(h, 77));
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(unwound, 1);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
  }
}

// A send to a thread that ends before handling it comes back with 0.
TEST_P(CoreTest, SendToAThreadThatEndsReturnsZero) {
  Server server;
  SuspendThread(server.worker.handle());  // parked: it serves no sends
  Worker killer([&]() -> unsigned {
    Sleep(10);
    TerminateThread(server.worker.handle(), 0);
    return 0;
  });
  EXPECT_EQ(SendMessage(server.window, WM_USER, 1, 0), 0);
  server.worker.Join();
  EXPECT_FALSE(IsWindow(server.window));
}

INSTANTIATE_TEST_SUITE_P(Clocks, CoreTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Virtual" : "Real"; });

// The virtual clock: exact times, independent of scheduling.
class VirtualClock : public testing::Test {
 protected:
  void TearDown() override { UseRealClock(); }
};

TEST_F(VirtualClock, AdvancesOnlyWhileEveryThreadWaits) {
  UseVirtualClock(1000);
  DWORD main = GetCurrentThreadId();
  Worker a([&]() -> unsigned {
    Sleep(7);
    PostThreadMessage(main, WM_APP, 7, timeGetTime());
    return 0;
  });
  Worker b([&]() -> unsigned {
    Sleep(5);
    PostThreadMessage(main, WM_APP, 5, timeGetTime());
    Sleep(10);
    PostThreadMessage(main, WM_APP, 15, timeGetTime());
    return 0;
  });
  MSG m;
  std::vector<std::pair<WPARAM, LPARAM>> got;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
    got.push_back({m.wParam, m.lParam});
    EXPECT_EQ(m.time, static_cast<DWORD>(m.lParam));
  }
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{5, 1005}, {7, 1007}, {15, 1015}}));
  EXPECT_EQ(timeGetTime(), 1015u);
}

// A thread the layer has not met yet starts a worker: from then on it holds
// the clock while it works, as every known thread does.
TEST_F(VirtualClock, HeldByAThreadThatStartsAWorker) {
  UseVirtualClock(1000);
  std::atomic<bool> started{false}, stop{false}, done{false};
  DWORD first = 0, seen = 0;
  std::thread creator([&] {
    {
      Worker w([&]() -> unsigned {
        first = timeGetTime();
        started = true;
        while (!stop) Sleep(1);
        return 0;
      });
      while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      seen = timeGetTime();
      stop = true;
    }
    done = true;
  });
  while (!done) Sleep(1);  // waits in the layer, so the worker's sleeps can end
  creator.join();
  EXPECT_EQ(seen, first);
}

// A message loop pausing between its passes: the passes that would find
// nothing are left out on the virtual clock, and a pass that finds work runs
// at the millisecond after the work came, as with Sleep(1) between passes. A
// loop that pumps a window system runs every pass.
std::atomic<bool> g_loopFlag{false};
bool LoopFlagUp() { return g_loopFlag; }

struct PausingLoop {
  bool pumps = false;
  std::atomic<int> passes{0};
  std::atomic<HWND> window{nullptr};
  std::vector<std::pair<int, DWORD>> work;  // what each busy pass found, and when
  Worker worker{[this]() -> unsigned {
    window = CreateWindowObject([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return timeGetTime(); }, nullptr);
    if (pumps) SetWindowThreadPump(GetCurrentThreadId(), [] {});
    for (;;) {
      MSG m;
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) break;
        work.push_back({int(m.wParam), timeGetTime()});
      } else if (g_loopFlag.exchange(false)) {
        work.push_back({-1, timeGetTime()});
      }
      ++passes;
      SleepBetweenPasses(LoopFlagUp);
    }
    if (pumps) SetWindowThreadPump(0, nullptr);
    DestroyWindow(window);
    return 0;
  }};
  explicit PausingLoop(bool pumpsWindowSystem = false) : pumps(pumpsWindowSystem) {}
};

TEST_F(VirtualClock, ALoopPausingBetweenPassesWakesOnlyForWork) {
  UseVirtualClock(1000);
  g_loopFlag = false;
  PausingLoop loop;
  Sleep(500);  // the loop ran its first pass before the clock could move
  EXPECT_EQ(loop.passes, 1);
  EXPECT_EQ(timeGetTime(), 1500u);
  PostThreadMessage(loop.worker.id(), WM_APP, 7, 0);
  Sleep(10);
  g_loopFlag = true;
  Sleep(10);
  // A send is handled inside the pause at once: no pass, no time.
  EXPECT_EQ(SendMessage(loop.window, WM_USER, 0, 0), 1520);
  EXPECT_EQ(loop.passes, 3);
  PostThreadMessage(loop.worker.id(), WM_QUIT, 0, 0);
  loop.worker.Join();
  EXPECT_EQ(timeGetTime(), 1521u);  // the pass that took the quit
  EXPECT_EQ(loop.work, (std::vector<std::pair<int, DWORD>>{{7, 1501}, {-1, 1511}}));
}

TEST_F(VirtualClock, ALoopThatPumpsAWindowSystemRunsEveryPass) {
  UseVirtualClock(1000);
  g_loopFlag = false;
  PausingLoop loop(true);
  Sleep(100);
  EXPECT_GE(loop.passes, 100);
  PostThreadMessage(loop.worker.id(), WM_QUIT, 0, 0);
  loop.worker.Join();
}

TEST_F(VirtualClock, WrapsAt32Bits) {
  UseVirtualClock(0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  AdvanceVirtualClock(5);
  EXPECT_EQ(timeGetTime(), 0x15u);
  EXPECT_EQ(timeBeginPeriod(1), 0u);
  EXPECT_EQ(timeEndPeriod(1), 0u);
}

// Real clock only: the target works without waiting and reads the clock.
TEST(RealClock, SuspendsAThreadSpinningOnTheClock) {
  std::atomic<unsigned> reads{0};
  std::atomic<bool> stop{false};
  Worker worker([&]() -> unsigned {
    while (!stop) {
      timeGetTime();
      reads++;
    }
    return 0;
  });
  while (reads < 100) Sleep(1);
  SuspendThread(worker.handle());
  unsigned parkedAt = reads;
  Sleep(10);
  EXPECT_EQ(reads, parkedAt);
  stop = true;
  ResumeThread(worker.handle());
  worker.Join();
}
