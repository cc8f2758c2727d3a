// One sub-step of the stage's shots and swords, walked in list order while
// the shot-walking flag is set (removals asked for meanwhile only mark).
#pragma once

#include <functional>

class iStageWorld;

// Each shot: its update (an end removes it), gravity and the two moves; in
// sub-step 1 a shot out of its side's area leaves; a shot that stays, and
// every sword, leaves when it meets a block. `note` hears why each left.
void StepStageShots(iStageWorld& world, const std::function<void(const char*)>& note = {});
