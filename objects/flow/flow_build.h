// Building the run-time flows of a character from flows.
#pragma once

#include "database/flow.h"

class cChara;

// append 0: `flows` is the character's own flow vector and its run-time
// flows are rebuilt one to one. append 1: copies of `flows` are inserted into
// the character's flows at `position` (at the end when -1 or not below the
// count), with fresh run-time flows at the same place. The loops of `flows`
// are expanded first. Returns the number of flows handled.
int BuildFlowState(cChara& chara, cFlowVector& flows, int append, int position);
