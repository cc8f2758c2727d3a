/*
 * Runs the current test again in a forked child that executes the same program with a filter for
 * that one test, and turns the child's exit status into this test's result.
 */
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/child_of_test.h"

namespace testing_support {

namespace {
constexpr const char* kFreshMark = "GAME_TEST_FRESH_PROCESS";
}  // namespace

bool RanInFreshProcess() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  // The mark, inherited through the exec, keeps the copy from starting another copy.
  if (std::getenv(kFreshMark) || unit.test_to_run_count() == 1) return false;
  const testing::TestInfo& info = *unit.current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info.test_suite_name() + "." + info.name();
  const pid_t child = ForkChildOfTest();
  if (child < 0) {
    ADD_FAILURE() << "no fresh process could be started";
    // True even so: the caller must not go on in a process that is not fresh.
    return true;
  }
  if (child == 0) {
    ::setenv(kFreshMark, "1", 1);
    // readlink writes no terminator; the zeroed last byte supplies it.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) ::execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A failed exec ends the child with 127, so it counts as a failure here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed in its fresh process (output above)";
  return true;
}

}  // namespace testing_support
