// The built game program itself, started as a person starts it from a shell:
// its own process in the current folder, with the arguments and environment
// given, its error output kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct GameProgramResult {
  int exitCode = -1;   // -1 when it did not exit by itself (a signal, or never started)
  std::string errors;  // what it wrote to its error output
};

// Runs `game ARGS...` in the current folder and waits for it. Each of
// environment's pairs sets a variable; an empty value removes it. The run is
// ended after timeoutSeconds (a guard: exitCode -1 then).
GameProgramResult RunGameProgram(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& environment = {},
                                 int timeoutSeconds = 120);

// As RunGameProgram, with the error output and the standard output going into
// a pipe whose reader has gone (`game ... 2>&1 | true`, a log pipe that died)
// and SIGPIPE at its default action, as a shell leaves it: what the program
// writes there is lost (errors stays empty).
GameProgramResult RunGameProgramIntoClosedPipe(const std::vector<std::string>& args, int timeoutSeconds = 120);

// The started process's side of RunGameProgram, for a process of the test's
// own (support/game_process.h) that the test watches while it runs: sets the
// environment (with the sanitizers' settings), sends the error output to
// errorFile (unless empty) and becomes the game, with SIGPIPE at its default
// action as a terminal's shell starts it, or ignored with pipesIgnored (as a
// program that ignores it starts the game). It returns only when the game
// could not be started, with 127.
int ExecGameProgram(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                    const std::string& errorFile = "", bool pipesIgnored = false);

// The program started as RunGameProgram starts it, left running: its error
// output goes to errorFile (into a pipe whose reader has gone with
// closedPipe). The object waits for it (ending it for good after the time)
// when Wait was not called.
class GameProgram {
 public:
  GameProgram(const std::vector<std::string>& args, const std::string& errorFile,
              const std::vector<std::pair<std::string, std::string>>& environment = {}, bool closedPipe = false);
  ~GameProgram();
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  int Pid() const { return m_pid; }
  bool Running();
  // Waits for the end (ending it for good after timeoutSeconds): its exit code
  // and error output. Once ended, the result stays.
  GameProgramResult Wait(int timeoutSeconds = 120);

 private:
  int m_pid = -1;
  std::string m_errorFile;
  bool m_ended = false;
  bool m_killed = false;  // ended for good by Wait
  int m_status = 0;
};

}  // namespace testing_support
