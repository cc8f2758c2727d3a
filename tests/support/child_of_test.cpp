/*
 * Forks children that the kernel signals when their parent ends, and otherwise stops them by
 * request first and by force after a grace time. The forking functions return in both processes,
 * with 0 in the child.
 */
#include "support/child_of_test.h"

#include <cerrno>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup/process_start.h"
#include "support/wall_clock.h"

namespace testing_support {

pid_t ForkChildOfTest(int signal) {
  // Taken before the fork, because a child orphaned early already has another parent when it
  // looks.
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, signal);
    // The test ended between the fork and the request: nothing will send it.
    if (::getppid() != parent) {
      ::raise(signal);
      ::_exit(1);
    }
  }
  return child;
}

bool WaitForChildEnd(pid_t pid, double seconds, int* status) {
  return WaitUntil(seconds, [pid, status] {
    const pid_t reaped = ::waitpid(pid, status, WNOHANG);
    // An error other than EINTR, such as no such child, also ends the wait, with no status stored.
    return reaped == pid || (reaped < 0 && errno != EINTR);
  });
}

void EndChildOfTest(pid_t pid, double graceSeconds) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  if (WaitForChildEnd(pid, graceSeconds, &status)) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

pid_t ForkGameChildOfTest() {
  const pid_t child = ForkChildOfTest();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    SetUpGameProcess();
  }
  return child;
}

}  // namespace testing_support
