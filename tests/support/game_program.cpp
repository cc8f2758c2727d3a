#include "support/game_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/child_of_test.h"
#include "support/temp_dir.h"

// The sanitizers' settings of the test programs (support/test_main.cpp): a
// sanitized game started by a test takes them too, unless the environment
// names its own.
extern "C" const char* __lsan_default_options();
extern "C" const char* __tsan_default_options();

namespace testing_support {

int ExecGameProgram(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& environment, const std::string& errorFile,
                    bool pipesIgnored) {
  ::setenv("LSAN_OPTIONS", __lsan_default_options(), 0);
  ::setenv("TSAN_OPTIONS", __tsan_default_options(), 0);
  for (const auto& [name, value] : environment) {
    if (value.empty())
      ::unsetenv(name.c_str());
    else
      ::setenv(name.c_str(), value.c_str(), 1);
  }
  // A game drawing through SDL's OpenGL renderers loads Mesa's drivers, whose
  // thread-local storage is dynamic. The leak check at the game's exit walks
  // each thread's dynamic TLS, and the sanitizer's runtime of this compiler
  // now and then reads a stale entry there (the log shows "DTLS 14 at
  // 0x1e94-0x1800002f96", then "Tracer caught signal 11", and the exit code
  // turns 1): a fault of the sanitizer, some runs in a hundred, not of the
  // game. Such a game runs without the leak check; every other start of the
  // same code (the software renderer's) keeps it.
  if (const char* driver = ::getenv("SDL_RENDER_DRIVER"); driver && std::string(driver).rfind("opengl", 0) == 0)
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  if (!errorFile.empty()) {
    const int fd = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) ::dup2(fd, STDERR_FILENO);
  }
  ::signal(SIGPIPE, pipesIgnored ? SIG_IGN : SIG_DFL);
  std::vector<char*> argv{const_cast<char*>("game")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(GAME_BINARY, argv.data());
  return 127;
}

namespace {

// The standard and error output into a pipe nobody reads any more (the game
// is started with SIGPIPE ending it, as it does by default).
void OutputIntoClosedPipe() {
  int fds[2];
  if (::pipe(fds) != 0 || ::close(fds[0]) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0 ||
      ::dup2(fds[1], STDERR_FILENO) < 0)
    ::_exit(127);
  ::close(fds[1]);
}

pid_t StartGame(const std::vector<std::string>& args, const std::string& errorFile,
                const std::vector<std::pair<std::string, std::string>>& environment, bool closedPipe) {
  const pid_t child = ForkChildOfTest();
  if (child == 0) {
    if (closedPipe) OutputIntoClosedPipe();
    ::_exit(ExecGameProgram(args, environment, errorFile));
  }
  return child;
}

}  // namespace

GameProgram::GameProgram(const std::vector<std::string>& args, const std::string& errorFile,
                         const std::vector<std::pair<std::string, std::string>>& environment, bool closedPipe)
    : m_pid(StartGame(args, errorFile, environment, closedPipe)), m_errorFile(errorFile) {}

GameProgram::~GameProgram() {
  // After a failed assertion nothing will end the program: at once.
  Wait(::testing::Test::HasFatalFailure() ? 0 : 20);
}

bool GameProgram::Running() {
  if (m_pid > 0 && !m_ended && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
  return m_pid > 0 && !m_ended;
}

GameProgramResult GameProgram::Wait(int timeoutSeconds) {
  GameProgramResult result;
  if (m_pid <= 0) return result;
  const std::time_t deadline = std::time(nullptr) + timeoutSeconds;
  while (Running() && std::time(nullptr) < deadline) ::usleep(20000);
  if (Running()) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
    m_ended = m_killed = true;
  }
  if (!m_killed && WIFEXITED(m_status)) result.exitCode = WEXITSTATUS(m_status);
  result.errors = ReadAll(m_errorFile);
  return result;
}

GameProgramResult RunGameProgram(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& environment,
                                 int timeoutSeconds) {
  const std::string errorFile = "game_errors.txt";
  GameProgramResult result = GameProgram(args, errorFile, environment).Wait(timeoutSeconds);
  std::remove(errorFile.c_str());
  return result;
}

GameProgramResult RunGameProgramIntoClosedPipe(const std::vector<std::string>& args, int timeoutSeconds) {
  return GameProgram(args, "", {}, true).Wait(timeoutSeconds);
}

}  // namespace testing_support
