// cThread on the platform core, and the close request reaching the main window.
#include "foundation/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/files/file.h"
#include "support/temp_dir.h"

using namespace plat;
using testing_support::ReadAll;
using testing_support::TempDir;

namespace {

std::atomic<int> g_steps{0};

// Reads its queue and returns on WM_QUIT.
unsigned MessageLoop(void*) {
  MSG m;
  for (;;) {
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT) return 1;
    g_steps++;
    Sleep(1);
  }
}

// Never reads its queue.
unsigned Deaf(void*) {
  for (;;) {
    g_steps++;
    Sleep(1);
  }
}

unsigned ShortJob(void*) {
  for (int i = 0; i < 30; ++i) Sleep(1);
  g_steps = 30;
  return 2;
}

// Runs until the test lets it go, so "still running" does not depend on timing.
std::atomic<bool> g_release{false};
unsigned HeldJob(void*) {
  while (!g_release) Sleep(1);
  return ShortJob(nullptr);
}

class Threads : public testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock(1000);
    g_steps = 0;
    dir_.ChangeInto();
    // The debug log truncates only on its first write of a run; an empty file
    // keeps repeated runs in one process alike.
    testing_support::WriteAll("EC_Game.txt", "");
  }
  void TearDown() override {
    SetLogFile(0, "");
    UseRealClock();
  }
  TempDir dir_;
};

}  // namespace

TEST_F(Threads, WithoutAThreadEverythingSucceedsAndNothingIsLogged) {
  SetLogFile(1, "EC_Game.txt");
  cThread t;
  t.Exit();
  t.Wait();
  EXPECT_EQ(t.Suspend(), 1);
  EXPECT_EQ(t.Resume(), 1);
  EXPECT_EQ(ReadAll("EC_Game.txt"), "");
  EXPECT_EQ(t.GetId(), 0u);
  EXPECT_EQ(t.GetHandle(), nullptr);
}

TEST_F(Threads, ExitOfALoopEndingOnItsFirstQuit) {
  SetLogFile(1, "EC_Game.txt");
  cThread t;
  ASSERT_EQ(t.Start(MessageLoop, nullptr), 1);
  EXPECT_NE(t.GetId(), 0u);
  while (g_steps < 3) Sleep(1);
  DWORD before = timeGetTime();
  t.Exit();
  EXPECT_LE(timeGetTime() - before, 2u);
  EXPECT_EQ(t.GetHandle(), nullptr);
  EXPECT_EQ(ReadAll("EC_Game.txt"), "Exit A\r\nExit B\r\nExit C\r\nExit D\r\nExit E\r\n");
}

TEST_F(Threads, ADeafThreadIsTerminatedAtThe200thPollAndTheObjectIsReused) {
  cThread t;
  ASSERT_EQ(t.Start(Deaf, nullptr), 1);
  DWORD before = timeGetTime();
  t.Exit();
  // The 200th poll asks it to end; it unwinds before the poll after it or the next.
  EXPECT_GE(timeGetTime() - before, 200u);
  EXPECT_LE(timeGetTime() - before, 201u);
  EXPECT_EQ(t.GetHandle(), nullptr);
  // Suspended twice: Exit resumes once, termination still ends it.
  ASSERT_EQ(t.Start(Deaf, nullptr), 1);
  EXPECT_EQ(t.Suspend(), 1);
  EXPECT_EQ(t.Suspend(), 1);
  int parked = g_steps;
  Sleep(50);
  EXPECT_EQ(g_steps, parked);
  t.Exit();
  EXPECT_EQ(t.GetHandle(), nullptr);
}

TEST_F(Threads, WaitReleasesTheEndedThreadAndExitOfAnEndedOneIsImmediate) {
  cThread t;
  g_release = false;
  ASSERT_EQ(t.Start(HeldJob, nullptr), 1);
  EXPECT_EQ(t.Start(ShortJob, nullptr), 0);  // still running: refused
  g_release = true;
  t.Wait();
  EXPECT_EQ(g_steps, 30);
  EXPECT_EQ(t.GetHandle(), nullptr);
  ASSERT_EQ(t.Start(ShortJob, nullptr), 1);
  while (t.IsRunning()) Sleep(1);
  DWORD before = timeGetTime();
  t.Exit();
  EXPECT_EQ(timeGetTime(), before);
  EXPECT_EQ(t.GetHandle(), nullptr);
  // An ended thread left attached is released by the next start.
  ASSERT_EQ(t.Start(ShortJob, nullptr), 1);
  while (t.IsRunning()) Sleep(1);
  EXPECT_EQ(t.Start(ShortJob, nullptr), 1);
  t.Wait();
}

// Waiting for a thread that sends to the waiter's window: each send is
// handled during the wait, in the order sent, and the wait ends when the
// thread ends, on the virtual clock at that very millisecond.
TEST_F(Threads, WaitServesTheThreadsSendsInOrderAndEndsWithTheThread) {
  static std::vector<WPARAM> handled;
  handled.clear();
  static HWND window;
  window = CreateWindowObject([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_APP) handled.push_back(w);
    return LRESULT(w + 100);
  });
  static std::vector<LRESULT> answers;
  answers.clear();
  const DWORD start = timeGetTime();
  cThread t;
  ASSERT_EQ(t.Start(
                [](void*) -> unsigned {
                  for (WPARAM i = 0; i < 5; ++i) {
                    Sleep(3);
                    answers.push_back(SendMessage(window, WM_APP, i, 0));
                  }
                  Sleep(2);
                  return 0;
                },
                nullptr),
            1);
  t.Wait();
  EXPECT_EQ(timeGetTime(), start + 17);
  EXPECT_EQ(handled, (std::vector<WPARAM>{0, 1, 2, 3, 4}));
  EXPECT_EQ(answers, (std::vector<LRESULT>{100, 101, 102, 103, 104}));
  EXPECT_EQ(t.GetHandle(), nullptr);
  DestroyWindow(window);
}

// A loader busy reading a file ends at one of its reads. Real clock: the
// reader never waits, so a virtual clock would not move.
TEST(ThreadExit, EndsAThreadReadingAFile) {
  TempDir dir;
  std::string path = (dir.path() / "stage.dat").string();
  testing_support::WriteAll(path, std::string(4096, 'x'));
  static std::string s_path;
  s_path = path;
  static std::atomic<int> reads;
  reads = 0;
  cThread t;
  ASSERT_EQ(t.Start(
                [](void*) -> unsigned {
                  auto file = OpenFile(s_path, FileMode::Read);
                  char buffer[16];
                  for (;;) {
                    if (file->Read(buffer, sizeof buffer) == 0) file->Seek(0, SeekFrom::Begin);
                    reads++;
                  }
                },
                nullptr),
            1);
  while (reads < 100) Sleep(1);
  t.Exit();
  EXPECT_EQ(t.GetHandle(), nullptr);
  int after = reads;
  Sleep(5);
  EXPECT_EQ(reads, after);
}

// A thread that reaches no safe point cannot be ended: Exit never returns
// under it (the caller would tear down what it uses). The process ends with a
// report line and without its exit handlers. In a child process of its own.
TEST(ThreadExit, AThreadThatNeverEndsEndsTheProcessWithoutExitHandlers) {
  TempDir dir;
  dir.ChangeInto();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atexit([] { testing_support::WriteAll("exit_handlers_ran", "x"); });
    if (!OpenReport("Report_Game.txt")) ::_exit(20);
    static std::atomic<bool> spinning{false};
    cThread t;
    t.Start(
        [](void*) -> unsigned {
          for (spinning = true;;) {  // no layer call: no safe point
          }
        },
        nullptr);
    while (!spinning) Sleep(1);
    t.Exit();
    std::exit(0);  // Exit returned under a running thread
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), cThread::kStuckThreadExitCode);
  EXPECT_FALSE(std::filesystem::exists("exit_handlers_ran"));
  EXPECT_NE(ReadAll("Report_Game.txt").find("did not end"), std::string::npos) << ReadAll("Report_Game.txt");
}

TEST(CloseRequest, PostsWmCloseToTheMainWindowOnceItIsKnown) {
  TakePendingCloseRequest();
  hMainWnd = nullptr;
  RequestWindowClose(nullptr);
  EXPECT_TRUE(TakePendingCloseRequest());
  static int closes;
  closes = 0;
  HWND main = CreateWindowObject([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == WM_CLOSE) closes++;
    return 0;
  });
  hMainWnd = main;
  // From another thread, as the fatal path does.
  cThread t;
  t.Start([](void*) -> unsigned { FatalQuit(); return 0; }, nullptr);
  t.Wait();
  EXPECT_EQ(bQuit, 1);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(TakePendingCloseRequest());
  hMainWnd = nullptr;
  DestroyWindow(main);
  bQuit = 0;
}
