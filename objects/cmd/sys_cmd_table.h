// The workers of system commands (the commands an item runs for the hero who
// takes it), one slot per system kind. The slots are filled by the code of
// each command family as it is installed; an empty slot does nothing and
// returns 0, as do the slots of the empty command and the loop.
#pragma once

#include "database/sys_cmd_kinds.h"

class cFlowCmd;
class cHero;

// Returns 0 to go on with the item's list, or a non-zero value that ends it
// (1 after a stage clear).
using SysCmdWorker = int (*)(cHero& hero, cFlowCmd& cmd);

// The worker in a slot (null when empty or outside 0..24).
SysCmdWorker GetSysCmdWorker(int kind);
// Puts a worker into a slot and returns what it held; slots outside 0..24 are
// left alone.
SysCmdWorker SetSysCmdWorker(int kind, SysCmdWorker worker);
