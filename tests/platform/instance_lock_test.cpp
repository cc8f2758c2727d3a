// The single-instance lock across two processes: the second copy sees the
// holder, asks it to close, and the holder's lock is gone once it has closed.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance/instance_lock.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A child process that takes the lock, reports through the pipe, and waits for
// a close request (at most 10 s) before releasing it in order.
pid_t StartHolder(const std::string& path, int& readyFd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    plat::WatchInstanceCloseRequests();
    plat::InstanceLock lock;
    char ok = lock.Acquire(path.c_str()) == plat::InstanceLockResult::kAcquired ? 'y' : 'n';
    if (::write(fds[1], &ok, 1) != 1) ::_exit(3);
    for (int i = 0; i < 10000; ++i) {
      if (plat::TakeInstanceCloseRequest()) {
        lock.Release();
        ::_exit(7);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::_exit(2);
  }
  ::close(fds[1]);
  readyFd = fds[0];
  return pid;
}

TEST(InstanceLock, SecondCopyFindsTheHolderAndAsksItToClose) {
  TempDir dir;
  std::string path = (dir.path() / "Game.lock").string();
  int readyFd = -1;
  pid_t holder = StartHolder(path, readyFd);
  ASSERT_GT(holder, 0);
  char ready = 0;
  ASSERT_EQ(::read(readyFd, &ready, 1), 1);
  ::close(readyFd);
  ASSERT_EQ(ready, 'y');

  plat::InstanceLock second;
  EXPECT_EQ(second.Acquire(path.c_str()), plat::InstanceLockResult::kHeldByOther);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(plat::InstanceLockHolder(path.c_str()), holder);
  EXPECT_EQ(testing_support::ReadAll(path), std::to_string(holder) + "\n");
  EXPECT_EQ(second.Acquire(path.c_str(), 20), plat::InstanceLockResult::kHeldByOther);

  const plat::InstanceCloseRequest request = plat::RequestInstanceClose(path.c_str());
  ASSERT_EQ(request.result, plat::CloseRequestResult::kSent);
  EXPECT_EQ(request.holder, holder);
  EXPECT_EQ(second.Acquire(path.c_str(), 5000), plat::InstanceLockResult::kAcquired);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);  // closed through the request, not killed
  EXPECT_EQ(testing_support::ReadAll(path), std::to_string(::getpid()) + "\n");
}

TEST(InstanceLock, FreeOrMissingLockSignalsNobody) {
  TempDir dir;
  std::string path = (dir.path() / "Game.lock").string();
  EXPECT_EQ(plat::InstanceLockHolder(path.c_str()), 0);
  EXPECT_EQ(plat::RequestInstanceClose(path.c_str()).result, plat::CloseRequestResult::kHolderUnknown);
  // A stale file naming some process (here our parent) is not a lock: nobody is signalled.
  testing_support::WriteAll(path, std::to_string(::getppid()) + "\n");
  EXPECT_EQ(plat::InstanceLockHolder(path.c_str()), 0);
  const plat::InstanceCloseRequest request = plat::RequestInstanceClose(path.c_str());
  EXPECT_EQ(request.result, plat::CloseRequestResult::kHolderUnknown);
  EXPECT_EQ(request.holder, 0);
  EXPECT_FALSE(plat::TakeInstanceCloseRequest());
}

}  // namespace
