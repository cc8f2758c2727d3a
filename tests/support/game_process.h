// The game in a process of its own, for whole-program tests on an X server:
// the child, started as the game's process starts (ForkGameChildOfTest,
// support/child_of_test.h), runs the given entry with DISPLAY set to the
// server and the dummy audio driver, and ends with its result. A child still
// running when the object goes is killed.
#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace testing_support {

class GameProcess {
 public:
  GameProcess(const std::string& display, const std::function<int()>& entry);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  bool Running();
  // Waits for the condition while the game runs, checking it every 20 ms
  // for up to the seconds of wall time; once the game has ended, the
  // condition is looked at once more.
  bool WaitFor(double seconds, const std::function<bool()>& done);
  // Waits up to the seconds for the process to end; false when it still runs.
  bool WaitForEnd(double seconds);
  // The exit code once ended, -1 before or after a signal.
  int ExitCode() const;

 private:
  pid_t m_pid;
  bool m_ended = false;
  int m_status = 0;
};

// The entry of the game program itself (its main without the headless run),
// started as main starts: StartGameProcess, app/startup/process_start.h.
int RunGameEntry();

}  // namespace testing_support
