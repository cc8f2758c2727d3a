#include "support/game_process.h"

#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "app/startup/process_start.h"
#include "app/startup/win_main.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/stage_services.h"
#include "support/child_of_test.h"
#include "support/wall_clock.h"

namespace testing_support {

GameProcess::GameProcess(const std::string& display, const std::function<int()>& entry) : m_pid(ForkGameChildOfTest()) {
  if (m_pid != 0) return;
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::_exit(entry());
}

GameProcess::~GameProcess() {
  // A game the test asked to end gets the time to end in order; after a
  // failed assertion nothing will end it: at once.
  if (!::testing::Test::HasFatalFailure()) WaitForEnd(20);
  if (Running()) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
    m_ended = true;
  }
}

bool GameProcess::Running() {
  if (m_pid > 0 && !m_ended && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
  return m_pid > 0 && !m_ended;
}

bool GameProcess::WaitFor(double seconds, const std::function<bool()>& done) {
  // Wall time, not a count of tries: on a loaded machine a try that reads
  // the screen takes long, and counted tries would stretch the limit past
  // the test's own (its failure then never told).
  bool ended = false;
  const bool held = WaitUntil(seconds, [&] {
    ended = !Running();
    return ended || done();
  });
  return held && (!ended || done());
}

bool GameProcess::WaitForEnd(double seconds) {
  WaitFor(seconds, [] { return false; });
  return !Running();
}

int GameProcess::ExitCode() const { return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

int RunGameEntry() {
  const char* args[] = {"game"};
  GameCommandLine line;
  if (!StartGameProcess(1, args, line)) return kExitBadCommandLine;
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  return AppMain(line.Count(), line.Values());
}

}  // namespace testing_support
