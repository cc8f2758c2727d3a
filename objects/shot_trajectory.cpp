// The trajectories of shots, one routine per kind, run once per sub-step by
// cShot::Update. Each call tests the step counter as it stands and then
// increases it, so a step of 0 acts on the first call.
#include "objects/obj_math.h"
#include "objects/shot.h"
#include "objects/step_consts.h"

using objmath::TruncToInt;

namespace {

// The trajectory speed v per sub-step of the shot's volley index.
double TrajectorySpeed(const cShot& s) {
  const cEdShot& e = s.m_Settings;
  return (e.m_sSpeed + static_cast<double>(e.m_sSpeedStep) * s.m_nPlaceParam) * 0.1 / steps::CountD();
}

// Sub-steps to cover a distance in half blocks at speed v; 0 for a distance
// or speed of 0.
int StepsFor(int halfBlocks, double v) {
  if (halfBlocks == 0 || v == 0) return 0;
  return TruncToInt(halfBlocks * 16 / v);
}

// Fall (9): flying ends at step A and gravity takes over.
void Fall(cShot& s) {
  if (s.m_bTrajDone) return;
  if (s.m_nStep == 0) {
    s.m_dTrajSpeed = TrajectorySpeed(s);
    s.m_nTrajStepA = StepsFor(s.m_Settings.m_sTrajParam[0], s.m_dTrajSpeed);
  }
  if (s.m_nStep >= s.m_nTrajStepA) {
    s.m_dSpeedY = s.m_dVelY;
    s.m_bFlying = 0;
    s.m_bTrajDone = 1;
  }
  ++s.m_nStep;
}

}  // namespace

const ShotTrajectory ShotTrajectoryTable[kShotTrajectories] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Fall,
};
