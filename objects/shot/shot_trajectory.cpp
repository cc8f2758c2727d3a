// The trajectories of shots, one routine per kind, run once per sub-step by
// cShot::Update: aim once (1 to 3), home (4 to 7), wave (8) and fall (9).
// Each counting routine tests the step counter as it stands and then
// increases it, so a step of 0 acts on the first call; a step computed from
// a speed of 0 is 0.
#include "objects/move/move_support.h"
#include "objects/shot/shot.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"

using objmath::TruncToInt;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// The trajectory speed v per sub-step of the shot's volley index.
double TrajectorySpeed(const cShot& s) {
  const cEdShot& e = s.m_Settings;
  return (e.m_sSpeed + static_cast<double>(e.m_sSpeedStep) * s.m_nPlaceParam) * 0.1 / steps::CountD();
}

// Sub-steps to cover a distance in half blocks at speed v; 0 for a distance
// or a speed of 0.
int StepsFor(int halfBlocks, double v) {
  if (halfBlocks == 0 || v == 0) return 0;
  return TruncToInt(halfBlocks * 16 / v);
}

// The character of a faction nearest to the shot's centre on the screen.
cChara* NearestOfFaction(cShot& s, int faction) {
  if (!g_pStageWorld) return nullptr;
  s.UpdateScreenRect();
  const int mode = g_PlayStage.m_bOnScreenOnly ? NEAREST_ON_SCREEN : NEAREST_ON_SCREEN_FIRST;
  return FindNearestChara(s.m_rcScreen.m_nLeft + s.m_nGfxW / 2, s.m_rcScreen.m_nTop + s.m_nGfxH / 2,
                          g_pStageWorld->m_vFactionCharas.At(faction), mode, cCharaFilter{});
}

cChara* LivingTarget(cShot& s) { return s.m_pTarget && !s.m_pTarget->m_bDead ? s.m_pTarget : nullptr; }

// The character a trajectory kind aims or homes at.
cChara* TargetOf(cShot& s, int kind) {
  switch (kind) {
    case 1:
    case 4: return g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
    case 2: return NearestOfFaction(s, s.m_Settings.m_sTrajParam[1]);
    case 5:
    case 7: return NearestOfFaction(s, s.m_Settings.m_sTrajParam[2]);
    default: return LivingTarget(s);
  }
}

// Aim once (1 to 3): at step A the velocity turns toward the target.
void AimOnce(cShot& s) {
  if (s.m_bTrajDone) return;
  if (s.m_nStep == 0) {
    s.m_dTrajSpeed = TrajectorySpeed(s);
    s.m_nTrajStepA = StepsFor(s.m_Settings.m_sTrajParam[0], s.m_dTrajSpeed);
  }
  if (s.m_nStep == s.m_nTrajStepA) {
    double vx, vy;
    if (s.AimAt(TargetOf(s, s.m_Settings.m_cTrajectory), &vx, &vy)) {
      s.m_dVelX = vx;
      s.m_dVelY = vy;
      if (s.m_bAccel) s.SplitAlong();
    }
    s.m_bTrajDone = 1;
  }
  ++s.m_nStep;
}

// Home (4 to 7): from step A until step B the shot steers every sub-step.
void Home(cShot& s) {
  if (s.m_bTrajDone) return;
  if (s.m_nStep == 0) {
    s.m_dTrajSpeed = TrajectorySpeed(s);
    s.m_nTrajStepA = StepsFor(s.m_Settings.m_sTrajParam[0], s.m_dTrajSpeed);
    s.m_nTrajStepB = StepsFor(s.m_Settings.m_sTrajParam[1], s.m_dTrajSpeed);
  }
  if (s.m_nStep >= s.m_nTrajStepB)
    s.m_bTrajDone = 1;
  else if (s.m_nStep >= s.m_nTrajStepA)
    s.Steer(TargetOf(s, s.m_Settings.m_cTrajectory));
  ++s.m_nStep;
}

// Adds a sideways value along the wave's direction; a component that would
// change its sign becomes 0.
void AddSideways(double& v, double add) {
  const double nv = v + add;
  v = (v > 0 && nv < 0) || (v < 0 && nv > 0) ? 0 : nv;
}

// Wave (8): sideways to the direction of flight. The done flag marks that
// the wave has been set up (the wave keeps its step counter at 0).
void Wave(cShot& s) {
  cEdShot& e = s.m_Settings;
  const double period = e.m_sTrajParam[1];
  if (!s.m_bTrajDone) {
    s.m_bTrajDone = 1;
    e.m_sTrajParam[0] = static_cast<int16_t>(e.m_sTrajParam[0] * 16);
    const double start = s.m_nFacing != 0 ? e.m_sTrajParam[2] : e.m_sTrajParam[2] + 180.0;
    s.m_dWavePhase = period != 0 ? steps::CountD() * (start / period) : 0;
    double a = objmath::Atan2(s.m_dVelY, s.m_dVelX);
    if (a < 0) a += 2 * 3.141592653589793;
    const double side = (a * kRadToDeg - 90) * kDegToRad;
    s.m_dWaveCos = objmath::Cos(side);
    s.m_dWaveSin = objmath::Sin(side);
    const double w = WaveVelocity(e.m_sTrajParam[0], period, s.m_dWavePhase, 1, 0);
    s.m_dVelX += w * s.m_dWaveCos;
    s.m_dVelY += w * s.m_dWaveSin;
  } else {
    const double acc = WaveAccel(e.m_sTrajParam[0], period, s.m_dWavePhase, 1, 0);
    AddSideways(s.m_dVelX, acc * s.m_dWaveCos);
    AddSideways(s.m_dVelY, acc * s.m_dWaveSin);
  }
  if (s.m_bAccel) s.SplitAlong();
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

bool cShot::AimAt(const cChara* target, double* vx, double* vy) {
  if (!target) return false;
  UpdateScreenRect();
  const double fx = m_rcScreen.m_nLeft + m_nGfxW / 2, fy = m_rcScreen.m_nTop + m_nGfxH / 2;
  int dir = 0;
  AimVelocity(*vx, *vy, dir, target, fx, fy, target->ScreenCentreX(), target->ScreenCentreY(), m_dTrajSpeed,
              m_bSyncScroll != 0, true, false);
  return true;
}

void cShot::Steer(cChara* target) {
  double vx, vy;
  if (!AimAt(target, &vx, &vy)) return;
  if (!m_bAccel) {
    m_dVelX = vx;
    m_dVelY = vy;
    return;
  }
  // With acceleration the velocity turns once, at the start of homing; the
  // acceleration follows the target every time.
  if (m_nStep == m_nTrajStepA) {
    m_dVelX = vx;
    m_dVelY = vy;
  }
  SplitAlong(vx, vy);
}

const ShotTrajectory ShotTrajectoryTable[kShotTrajectories] = {
    nullptr, AimOnce, AimOnce, AimOnce, Home, Home, Home, Home, Wave, Fall,
};
