// Trajectories in the test world: aiming once at step A, homing between
// steps A and B, the wave sideways to the flight, the fall, and the speed-0
// cases that must not divide by zero.
#include <cmath>

#include "shot_fixture.h"

using namespace objects_test;

namespace {

constexpr int kX0 = 320 + 5 * 32, kY0 = 320 + 2 * 32;

struct TrajWorld {
  testkit::cTestWorld world;
  cHero* hero;
  cNpc* owner;
  TrajWorld() : world(FloorPlan(1)) {
    // The hero 6 blocks below the shot's row.
    hero = &AddCellHero(world, builder::HeroDef(), 5, 8);
    owner = &AddAwake(world, Flyer(), 3, 3);
  }
  cShot& Shoot(int kind, int p1, int p2, int p3, int speedTenths, double vx = 4, double vy = 0) {
    cEdShot e = PlainShot();
    e.m_cTrajectory = static_cast<int8_t>(kind);
    e.m_sTrajParam[0] = static_cast<int16_t>(p1);
    e.m_sTrajParam[1] = static_cast<int16_t>(p2);
    e.m_sTrajParam[2] = static_cast<int16_t>(p3);
    e.m_sSpeed = static_cast<int16_t>(speedTenths);
    return AddShotTo(world, *owner, e, SpawnAt(kX0, kY0, vx, vy));
  }
};

// The direction from the shot's screen centre to the hero's.
void ExpectTowardHero(cShot& s, const cChara& hero, double speed) {
  s.UpdateScreenRect();
  const double dx = hero.ScreenCentreX() - (s.m_rcScreen.m_nLeft + 8);
  const double dy = hero.ScreenCentreY() - (s.m_rcScreen.m_nTop + 8);
  const double d = std::sqrt(dx * dx + dy * dy);
  EXPECT_NEAR(s.m_dVelX, speed * dx / d, 1e-9);
  EXPECT_NEAR(s.m_dVelY, speed * dy / d, 1e-9);
}

}  // namespace

TEST(Trajectory, AimOnceAtStepA) {
  TrajWorld w;
  // 2 half blocks at 4 pixels per sub-step: step A = 8.
  cShot& s = w.Shoot(1, 2, 0, 0, 40);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(s.Update(), 0);
  EXPECT_EQ(s.m_dVelX, 4);
  EXPECT_EQ(s.m_dVelY, 0);
  s.Update();
  EXPECT_EQ(s.m_nTrajStepA, 8);
  EXPECT_EQ(s.m_bTrajDone, 1);
  ExpectTowardHero(s, *w.hero, 4);
  EXPECT_GT(s.m_dVelY, 0);
  // Parameter 1 = 0 aims on the first call; speed 0 aims at speed 0.
  cShot& now = w.Shoot(1, 0, 0, 0, 40);
  now.Update();
  ExpectTowardHero(now, *w.hero, 4);
  cShot& still = w.Shoot(1, 3, 0, 0, 0);
  still.Update();
  EXPECT_EQ(still.m_nTrajStepA, 0);
  EXPECT_EQ(still.m_dVelX, 0);
  EXPECT_EQ(still.m_dVelY, 0);
}

TEST(Trajectory, AimAtTheTargetNeedsALivingOne) {
  TrajWorld w;
  cNpc& target = AddAwake(w.world, Flyer(), 5, 0);
  w.owner->SetTarget(0, &target, 1);
  cShot& s = w.Shoot(3, 0, 0, 0, 40);
  target.m_bDead = 1;
  s.Update();
  EXPECT_EQ(s.m_dVelX, 4);  // no living target: the velocity stays
  EXPECT_EQ(s.m_bTrajDone, 1);
}

TEST(Trajectory, HomingBetweenStepsAAndB) {
  TrajWorld w;
  // Step A = 16 / 4 = 4, step B = 48 / 4 = 12.
  cShot& s = w.Shoot(4, 1, 3, 0, 40);
  for (int i = 0; i < 4; ++i) s.Update();
  EXPECT_EQ(s.m_dVelY, 0);
  s.Update();
  ExpectTowardHero(s, *w.hero, 4);
  // Homing ends at step B: the velocity is left as it was.
  for (int i = 5; i < 13; ++i) s.Update();
  EXPECT_EQ(s.m_bTrajDone, 1);
  const double vx = s.m_dVelX;
  s.m_rcPos.m_dLeft += 200;
  s.Update();
  EXPECT_EQ(s.m_dVelX, vx);
  // "誘導終了" 0 never homes.
  cShot& never = w.Shoot(4, 0, 0, 0, 40);
  never.Update();
  EXPECT_EQ(never.m_dVelY, 0);
  EXPECT_EQ(never.m_bTrajDone, 1);
  // A homing shot at speed 0 ends its homing at once.
  cShot& still = w.Shoot(4, 1, 3, 0, 0, 1, 0);
  still.Update();
  EXPECT_EQ(still.m_bTrajDone, 1);
}

TEST(Trajectory, NearestHomingKindsFiveAndSevenAgree) {
  TrajWorld w;
  // Faction 1: the owner, nearest to the shot, and one far away.
  AddAwake(w.world, Flyer(), 19, 7);
  w.world.StepFrame();  // the characters become active
  cShot& five = w.Shoot(5, 0, 10, 1, 40);
  cShot& seven = w.Shoot(7, 0, 10, 1, 40);
  for (int i = 0; i < 3; ++i) {
    five.Update();
    seven.Update();
    EXPECT_DOUBLE_EQ(five.m_dVelX, seven.m_dVelX);
    EXPECT_DOUBLE_EQ(five.m_dVelY, seven.m_dVelY);
  }
  // Toward the owner, down and to the left of the shot.
  EXPECT_LT(five.m_dVelX, 0);
  EXPECT_GT(five.m_dVelY, 0);
}

TEST(Trajectory, WaveSwingsSidewaysAndSurvivesSpeedZero) {
  TrajWorld w;
  // Amplitude 1 half block (16 pixels), 4 degrees a frame, flying right:
  // the sideways direction is up.
  cShot& s = w.Shoot(8, 1, 4, 0, 40);
  const double y0 = s.m_rcPos.m_dTop;
  w.world.StepFrame();
  const double h = 4 * M_PI / 180;
  EXPECT_NEAR(s.m_dVelY, -16 * h, 1e-9);
  EXPECT_EQ(s.m_Settings.m_sTrajParam[0], 16);
  EXPECT_NEAR(s.m_dVelX, 4, 1e-9);
  // A quarter period later the swing stands near its full amplitude, half a
  // period later near the line again.
  w.world.StepFrames(21);
  EXPECT_NEAR(s.m_rcPos.m_dTop - y0, -16, 1.5);
  w.world.StepFrames(23);
  EXPECT_NEAR(s.m_rcPos.m_dTop - y0, 0, 2.0);
  // Wave speed 0: phase 0, no sideways motion, no division.
  cShot& flat = w.Shoot(8, 1, 0, 90, 40);
  flat.Update();
  EXPECT_EQ(flat.m_dWavePhase, 1);  // started at 0, one step on
  EXPECT_NEAR(flat.m_dVelY, 0, 1e-12);
}

TEST(Trajectory, FallStartsAtStepA) {
  TrajWorld w;
  cShot& s = w.Shoot(9, 1, 0, 0, 40);  // step A = 4
  const double y0 = s.m_rcPos.m_dTop;
  w.world.StepFrames(4);
  EXPECT_EQ(s.m_bFlying, 1);
  EXPECT_EQ(s.m_rcPos.m_dTop, y0);
  w.world.StepFrames(2);
  EXPECT_EQ(s.m_bFlying, 0);
  EXPECT_GT(s.m_rcPos.m_dTop, y0);
  // Speed 0 falls on its first sub-step.
  cShot& still = w.Shoot(9, 1, 0, 0, 0, 1, 0);
  still.Update();
  EXPECT_EQ(still.m_bFlying, 0);
}
