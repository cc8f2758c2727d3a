#include "support/child_of_test.h"

#include <sys/prctl.h>
#include <unistd.h>

#include "app/startup/process_start.h"

namespace testing_support {

pid_t ForkChildOfTest(int signal) {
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

pid_t ForkGameChildOfTest() {
  const pid_t child = ForkChildOfTest();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    SetUpGameProcess();
  }
  return child;
}

}  // namespace testing_support
