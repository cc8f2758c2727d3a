// The busy stages the benchmarks measure: ground along the bottom row, a hero
// that outlives every hit (so each frame steps the whole world), and a crowd of
// walkers that walk, jump and turn away from blocks, spread over the stage.
#pragma once

#include "tools/builder/project/project_builder.h"

namespace builder {

// Full screen off, the back end (Direct3D 1, DirectDraw 0) and the colour depth
// in the project's System.ini.
void SetDrawingMode(cProjectBuilder& project, int d3d, int bpp);

// Adds the stage "B" of width x height blocks at the hit-check level, with
// `charas` walkers; the caller adds what else it measures.
cStageBuilder& AddCrowdStage(cProjectBuilder& project, int width, int height, int hitLevel, int charas);

// Adds the stage "B" of width x height blocks at the hit-check level, with
// `charas` walkers in factions 1 and 2 taken in turn, each on its own cell:
// the two factions body-hit each other and both meet the hero's shots.
cStageBuilder& AddTwoFactionCrowdStage(cProjectBuilder& project, int width, int height, int hitLevel, int charas);

}  // namespace builder
