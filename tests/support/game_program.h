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

// The started process's side of RunGameProgram, for a process of the test's
// own (support/game_process.h) that the test watches while it runs: sets the
// environment (with the sanitizers' settings), sends the error output to
// errorFile (unless empty) and becomes the game. It returns only when the game
// could not be started, with 127.
int ExecGameProgram(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                    const std::string& errorFile = "");

}  // namespace testing_support
