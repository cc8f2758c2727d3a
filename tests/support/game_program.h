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
// Replaces the calling process by `game ARGS...` (with the sanitizers'
// settings of RunGameProgram): an entry for GameProcess, so that a window test
// drives the built program itself. Returns only when it could not be started.
int ExecGameProgram(const std::vector<std::string>& args);

GameProgramResult RunGameProgram(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& environment = {},
                                 int timeoutSeconds = 120);

}  // namespace testing_support
