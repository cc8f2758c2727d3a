// Loop commands in a command list ("ループ", and the loop of item commands)
// are expanded when flows are built: the commands they cover are repeated in
// place and the loop command goes.
#pragma once

#include "database/flow_cmd.h"
#include "foundation/containers.h"

// A list never grows beyond this many commands.
inline constexpr int64_t kMaxExpandedCommands = 1000000;

// Expands the first loop command; false when there is none.
bool ExpandOneLoop(cVector<cFlowCmd>& cmds);
// Expands every loop, outer loops first.
void ExpandLoops(cVector<cFlowCmd>& cmds);
