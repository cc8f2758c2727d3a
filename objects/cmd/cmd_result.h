// The result a command reports into the running flow's variables: A gets the
// result and, with Compat981, B becomes 0 at the same time.
#pragma once

#include <cstdint>

// Writes into the current flow variables of the stage (nothing without them).
void WriteCmdResult(int32_t result);
// Both variables as given (commands that report two values).
void WriteCmdResultPair(int32_t a, int32_t b);
