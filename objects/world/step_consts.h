// The sub-step constants of the stage loaded for play, as the objects read
// them (a stage that was never set up counts as one sub-step per frame).
#pragma once

#include "project/stage_globals.h"

namespace steps {

// n: sub-steps per frame.
inline int Count() { return g_PlayStage.m_nSteps > 0 ? g_PlayStage.m_nSteps : 1; }
inline double CountD() { return g_PlayStage.m_dSteps > 0 ? g_PlayStage.m_dSteps : 1.0; }
inline double Squared() { return g_PlayStage.m_dSteps2 > 0 ? g_PlayStage.m_dSteps2 : 1.0; }
// g: gravity per sub-step.
inline double Gravity() { return g_PlayStage.m_dStepGravity; }
// Vs: the speed limit per sub-step.
inline double MaxSpeed() { return g_PlayStage.m_dStepMaxSpeed; }

}  // namespace steps
