// The aiming, approach and wave routines shared by the movement commands and
// the shots.
#include <gtest/gtest.h>

#include <cmath>

#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/npc.h"
#include "objects/flow/flow_state.h"
#include "objects/move/move_support.h"
#include "objects_fixture.h"

namespace {

using objects_test::ScopedSwitch;

constexpr double kPi = 3.14159265358979323846;
// For results that go through roots or sines.
constexpr double kEps = 1e-9;

// A scroll axis moving by itself at `speed`, or held at a limit.
void Scroll(cScrollAxis& axis, double speed, bool atLimit = false) {
  // The speed is kept even at a limit, so a test can show that the limit flag alone takes the axis
  // out. The world outlives a single case, so each case sets both axes.
  axis.m_dSpeed = speed;
  axis.m_bAuto = speed != 0;
  axis.m_bAtLimit = atLimit ? 1 : 0;
}

// An object of a given following of the scroll.
cStageObj Follower(bool follows) {
  // Only the following flag is set; the object is never placed, since the aim gets its coordinates
  // as numbers.
  cStageObj o;
  o.m_bSyncScroll = follows ? 1 : 0;
  return o;
}

// One call of AimVelocity from (fx, fy) to (tx, ty). Direction 1 is left and 2 is right; the
// result is 1 on arrival.
struct AimCase {
  const char* name;
  double fx, fy, tx, ty, speed;
  bool noDiagonal, stopAtTarget;
  double vx, vy;
  int dir;  // 7: left as it was
  int result;
};

TEST(AimVelocity, WithoutScrollTable) {
  testkit::cTestWorld world(objects_test::FloorPlan());
  // A diagonal at speed 2 has 2 * 0.7071 = 1.414 on each axis, which keeps the total at 2.
  const double m = 2 * 0.7071067811865476;
  // A straight aim scales the distance to the speed: (30, 40) is 50 long, so speed 5 gives (3, 4).
  // Arrival needs both axes within one step, the step itself included: 2 away at speed 2 arrives,
  // 3 away does not. Even then the velocity is still worked out, and the caller does the placing.
  const AimCase cases[] = {
      {"straight right and down", 0, 0, 30, 40, 5, false, false, 3, 4, 2, 0},
      {"straight left", 0, 0, -30, 40, 5, false, true, -3, 4, 1, 0},
      {"on the target arrives", 10, 10, 10, 10, 2, false, true, 0, 0, 0, 1},
      {"on the target without the stop asks nothing", 10, 10, 10, 10, 2, false, false, 0, 0, 0, 0},
      {"within a step on both axes arrives", 0, 0, 1, 2, 2, false, true, 2 / std::sqrt(5.0), 4 / std::sqrt(5.0), 2, 1},
      {"one axis beyond a step does not", 0, 0, 1, 3, 2, false, true, 2 / std::sqrt(10.0), 6 / std::sqrt(10.0), 2, 0},
      {"negative speed goes diagonally away", 0, 0, 10, -5, -2, false, true, -m, m, 1, 0},
      {"diagonal on equal axes takes +m", 5, 5, 5, 5, -2, false, true, m, m, 2, 0},
      {"negative speed without diagonals goes straight away", 0, 0, 3, 4, -5, true, false, -3, -4, 1, 0},
  };
  for (const AimCase& c : cases) {
    // Starting values that no case expects, so a zero velocity must really have been written and
    // an untouched direction shows as 7.
    double vx = 99, vy = 99;
    int dir = 7;
    const int r = AimVelocity(vx, vy, dir, nullptr, c.fx, c.fy, c.tx, c.ty, c.speed, false, c.noDiagonal,
                              c.stopAtTarget);
    EXPECT_NEAR(vx, c.vx, kEps) << c.name;
    EXPECT_NEAR(vy, c.vy, kEps) << c.name;
    EXPECT_EQ(dir, c.dir) << c.name;
    EXPECT_EQ(r, c.result) << c.name;
  }
}

TEST(AimVelocity, ScrollCompensationCases) {
  testkit::cTestWorld world(objects_test::FloorPlan());
  const cStageObj follows = Follower(true), stays = Follower(false);
  // The mover that stays while its target follows appears here only on the diagonal path; aiming
  // straight, that pair is solved as an interception, which has its own tests below.
  struct Case {
    const char* name;
    int compat214;
    const cStageObj* other;
    bool moverFollows;
    bool xAtLimit;
    double speed;  // 5 straight to (30, 40); -2 diagonal
    double vx, vy;
    int dir;  // the diagonal path takes it before the compensation
  };
  const double m = 2 * 0.7071067811865476;
  // Under the old switch the followings do not matter: the speed of each scrolling axis is added.
  // Without it, the scroll is subtracted when another object is given and only one of the two
  // follows. The last argument of each row is the direction before that change: -m + 1.5 is
  // slightly positive, yet the direction stays left.
  const Case cases[] = {
      {"old switch adds every scrolling axis", 1, nullptr, false, false, 5, 3 + 1.5, 4 + 0.5, 2},
      {"old switch skips an axis at its limit", 1, &follows, true, true, 5, 3, 4 + 0.5, 2},
      {"target not following: subtract", 0, &stays, true, false, 5, 3 - 1.5, 4 - 0.5, 2},
      {"both follow: unchanged", 0, &follows, true, false, 5, 3, 4, 2},
      {"no other: unchanged", 0, nullptr, false, false, 5, 3, 4, 2},
      {"diagonal, old switch: add", 1, nullptr, false, false, -2, -m + 1.5, -m + 0.5, 1},
      {"diagonal, followings differ: subtract", 0, &follows, false, false, -2, -m - 1.5, -m - 0.5, 1},
      {"diagonal, followings equal: unchanged", 0, &stays, false, false, -2, -m, -m, 1},
  };
  for (const Case& c : cases) {
    ScopedSwitch sw(g_SystemData.Compat214, c.compat214);
    Scroll(world.m_ScrollX, 1.5, c.xAtLimit);
    Scroll(world.m_ScrollY, 0.5);
    double vx = 0, vy = 0;
    int dir = 7;
    AimVelocity(vx, vy, dir, c.other, 0, 0, 30, 40, c.speed, c.moverFollows, false, false);
    EXPECT_NEAR(vx, c.vx, kEps) << c.name;
    EXPECT_NEAR(vy, c.vy, kEps) << c.name;
    EXPECT_EQ(dir, c.dir) << c.name;
  }
}

// A mover that does not follow the scroll meets a target that does: the
// part of the velocity relative to the scroll points at the target and the
// speed is kept.
TEST(AimVelocity, InterceptionSolvesTheLongerAxisFirst) {
  testkit::cTestWorld world(objects_test::FloorPlan());
  const cStageObj target = Follower(true);
  struct Case {
    const char* name;
    double sx, sy, tx, ty;
    double vx, vy;
    int dir;
  };
  // With the scroll at 1 down and the target to the right, the mover needs 1 down to keep level.
  // Of its speed 2 that leaves sqrt(4 - 1) for the way to the target.
  const double r3 = std::sqrt(3.0);
  const Case cases[] = {
      {"horizontal target, vertical scroll", 0, 1, 100, 0, r3, 1, 2},
      {"vertical target, horizontal scroll", 1, 0, 0, 100, 1, r3, 2},
      {"scroll along the path changes nothing", 1, 0, 100, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    Scroll(world.m_ScrollX, c.sx);
    Scroll(world.m_ScrollY, c.sy);
    double vx = 0, vy = 0;
    int dir = 7;
    EXPECT_EQ(AimVelocity(vx, vy, dir, &target, 0, 0, c.tx, c.ty, 2, false, true, false), 0) << c.name;
    EXPECT_NEAR(vx, c.vx, kEps) << c.name;
    EXPECT_NEAR(vy, c.vy, kEps) << c.name;
    EXPECT_EQ(dir, c.dir) << c.name;
  }
  // Without a scrolling axis nothing changes.
  Scroll(world.m_ScrollX, 1, true);
  // x has a speed but stands at its limit and y does not move, so no axis counts and the aim is
  // the plain (0, 2).
  Scroll(world.m_ScrollY, 0);
  double vx = 0, vy = 0;
  int dir = 7;
  AimVelocity(vx, vy, dir, &target, 0, 0, 0, 100, 2, false, true, false);
  EXPECT_NEAR(vx, 0, kEps);
  EXPECT_NEAR(vy, 2, kEps);
}

TEST(AimVelocity, InterceptionEarlyEndsKeepTheDirectionAndDoNotArrive) {
  testkit::cTestWorld world(objects_test::FloorPlan());
  const cStageObj target = Follower(true);
  // The stop is asked for in every case, and still the result is 0 and the direction stays 7, even
  // with the mover already on the target: these ends come before both are decided.
  struct Case {
    const char* name;
    double sx, sy, tx, ty;
    double vx, vy;  // as far as computed
  };
  // In the second case 2 * 2 - 3 * 3 is negative, so there is no root to take and the plain
  // velocity stays. In the third, mover and scroll both go up at 2, which leaves no speed relative
  // to the target.
  const Case cases[] = {
      {"on the target: no longer axis", 0, 1, 0, 0, 0, 0},
      {"scroll faster than the mover: no solution", 0, 3, 100, 0, 2, 0},
      {"mover as fast as the scroll: never meets", 0, -2, 0, -100, 0, -2},
  };
  for (const Case& c : cases) {
    Scroll(world.m_ScrollX, c.sx);
    Scroll(world.m_ScrollY, c.sy);
    double vx = 0, vy = 0;
    int dir = 7;
    EXPECT_EQ(AimVelocity(vx, vy, dir, &target, 0, 0, c.tx, c.ty, 2, false, true, true), 0) << c.name;
    EXPECT_NEAR(vx, c.vx, kEps) << c.name;
    EXPECT_NEAR(vy, c.vy, kEps) << c.name;
    EXPECT_EQ(dir, 7) << c.name;
    // A root of a negative number or a division by zero would show here as NaN or infinity.
    EXPECT_TRUE(std::isfinite(vx) && std::isfinite(vy)) << c.name;
  }
}

TEST(WaveMotion, VelocityAndAccelerationByHand) {
  // The plan's number is the substeps per frame. The velocity is shared out among them, so every
  // expected value is divided by n.
  for (int n : {1, 3}) {
    testkit::cTestWorld world(objects_test::FloorPlan(n));
    double phase = 0;
    // 360 makes the angle per unit of time a full turn, 2 pi; at phase 0 the cosine is 1. The
    // phase moves on by the step only after the value is taken.
    EXPECT_NEAR(WaveVelocity(10, 360, phase, 1, 0), 10 * 2 * kPi / n, 1e-9) << n;
    EXPECT_DOUBLE_EQ(phase, 1);
    // Period 90: h = pi / 2; t = phase / n + offset = 1.
    const double h = kPi / 2;
    phase = n;
    // At t = 1 the sine is 1, so the acceleration is at its strongest and points back. The second
    // factor h / n comes from time passing n times slower per substep.
    EXPECT_NEAR(WaveAccel(10, 90, phase, 2, 0), -10 * h * (h / n) * std::sin(h) / n, 1e-9) << n;
    EXPECT_DOUBLE_EQ(phase, n + 2);
    phase = 0;
    // The offset alone moves t to 1, where the cosine is 0. If it were ignored, 10 * h / n would
    // come out.
    EXPECT_NEAR(WaveVelocity(10, 90, phase, 0, 1), 10 * h * std::cos(h) / n, 1e-9) << "offset " << n;
  }
}

TEST(WaveMotion, PhaseWrapsBelowAFullTurnOfSubsteps) {
  testkit::cTestWorld world(objects_test::FloorPlan(2));
  // Two substeps make a full turn of 2 * 360 = 720. Reaching it exactly gives 0, 719.5 stays, and
  // 1000 leaves 280. Both routines must wrap alike, since they advance the phase in the same way.
  const struct {
    double phase, step, after;
  } cases[] = {{719, 1, 0}, {719.5, 1, 0.5}, {700, 19.5, 719.5}, {0, 1000, 280}};
  for (const auto& c : cases) {
    double p = c.phase;
    WaveVelocity(1, 1, p, c.step, 0);
    EXPECT_DOUBLE_EQ(p, c.after) << c.phase << "+" << c.step;
    p = c.phase;
    WaveAccel(1, 1, p, c.step, 0);
    EXPECT_DOUBLE_EQ(p, c.after) << c.phase << "+" << c.step;
  }
}

TEST(WaveMotion, VelocitiesAddUpToTheSineCurve) {
  testkit::cTestWorld world(objects_test::FloorPlan(1));
  double phase = 0, sum = 0;
  for (int i = 0; i < 90; ++i) sum += WaveVelocity(100, 1, phase, 1, 0);
  // Each velocity is taken at the start of its step, so the sum runs slightly ahead, to about
  // 100.87; the tolerance of 1 allows for that. Over the full turn these differences cancel.
  EXPECT_NEAR(sum, 100, 1.0);  // a quarter turn rises by the amplitude
  for (int i = 90; i < 360; ++i) sum += WaveVelocity(100, 1, phase, 1, 0);
  EXPECT_NEAR(sum, 0, 1e-9);
  EXPECT_NEAR(phase, 0, 1e-9);
}

class MoveSupportChara : public ::testing::Test {
 protected:
  MoveSupportChara() : world(objects_test::FloorPlan()) {
    npc = &objects_test::AddAwake(world, objects_test::Flyer(), 5, 3);
    // CentreX and CentreY read the stored screen rectangle, so it has to be brought up to date
    // before the first test uses them.
    npc->UpdateScreenRect();
    cmd.m_cKind = 5;
    MakeEdMove(cmd.m_spMove);
    // The routines reach the movement settings through the state, so a test changes them in cmd
    // and passes only the state. The move data must have been made first.
    state.m_pCmd = &cmd;
  }
  int CentreX() const { return npc->m_rcScreen.m_nLeft + (npc->m_nGfxW >> 1); }
  int CentreY() const { return npc->m_rcScreen.m_nTop + (npc->m_nGfxH >> 1); }

  testkit::cTestWorld world;
  cNpc* npc = nullptr;
  cFlowCmd cmd;
  cCmdState state;
};

TEST_F(MoveSupportChara, TargetPointTakesTheAxesTheLocksLeave) {
  state.m_dOffX = 5;
  state.m_dOffY = -3;
  struct Case {
    int lockX, lockY;
    bool x, y;
  } cases[] = {{0, 0, true, true}, {0, 1, true, false}, {1, 0, false, true}, {1, 1, true, false}};
  // A locked axis leaves its output untouched, which the -1 shows. Both locks together act like
  // the vertical one alone: x is still taken.
  for (const Case& c : cases) {
    cmd.m_spMove->m_cNoMoveX = static_cast<int8_t>(c.lockX);
    cmd.m_spMove->m_cNoMoveY = static_cast<int8_t>(c.lockY);
    int x = -1, y = -1;
    TargetPoint(x, y, state, *npc);
    EXPECT_EQ(x, c.x ? CentreX() + 5 : -1) << c.lockX << c.lockY;
    EXPECT_EQ(y, c.y ? CentreY() - 3 : -1) << c.lockX << c.lockY;
  }
}

TEST_F(MoveSupportChara, AimBodyAimsAndPlacesOnArrival) {
  state.m_dSpeed = 2;
  const int cx = CentreX(), cy = CentreY();
  // (30, -40) is 50 long, so speed 2 gives (1.2, -1.6).
  EXPECT_EQ(AimBody(*npc, state, nullptr, cx + 30, cy - 40, false, true), 0);
  EXPECT_NEAR(state.m_dVelX, 1.2, kEps);
  EXPECT_NEAR(state.m_dVelY, -1.6, kEps);
  EXPECT_EQ(state.m_nWantFacing, 2);
  // Within a step without the stop: the velocity only.
  EXPECT_EQ(AimBody(*npc, state, nullptr, cx - 1, cy + 1, false, false), 0);
  EXPECT_EQ(CentreX(), cx);
  EXPECT_EQ(state.m_nWantFacing, 1);
  // With the stop: placed on the point, stopped.
  EXPECT_EQ(AimBody(*npc, state, nullptr, cx - 1, cy + 1, false, true), 1);
  // Arrival changes the position; the screen rectangle that CentreX reads follows only with this
  // call.
  npc->UpdateScreenRect();
  EXPECT_EQ(CentreX(), cx - 1);
  EXPECT_EQ(CentreY(), cy + 1);
  EXPECT_EQ(state.m_dVelX, 0);
  EXPECT_EQ(state.m_dVelY, 0);
}

TEST_F(MoveSupportChara, ApproachPerAxis) {
  const int cx = CentreX(), cy = CentreY();
  // Each approach drives one axis and sets the other to 0, so the calls below replace one
  // another's velocity instead of adding up to a diagonal.
  EXPECT_EQ(ApproachX(state, *npc, cx + 50, 3, false, true), 0);
  EXPECT_EQ(state.m_dVelX, 3);
  EXPECT_EQ(state.m_dVelY, 0);
  EXPECT_EQ(state.m_nWantFacing, 2);
  EXPECT_EQ(ApproachX(state, *npc, cx - 50, 3, false, true), 0);
  EXPECT_EQ(state.m_dVelX, -3);
  EXPECT_EQ(state.m_nWantFacing, 1);
  EXPECT_EQ(ApproachY(state, *npc, cy - 50, 3, false, true), 0);
  EXPECT_EQ(state.m_dVelY, -3);
  EXPECT_EQ(state.m_dVelX, 0);
  // Upwards the wanted facing is 0, neither the 1 of left nor the 2 of right.
  EXPECT_EQ(state.m_nWantFacing, 0);
  // Exactly 3 away is not within a step of 3; 2 away is.
  EXPECT_EQ(ApproachX(state, *npc, cx + 3, 3, false, true), 0);
  EXPECT_EQ(ApproachX(state, *npc, cx + 2, 3, false, false), 0);
  EXPECT_EQ(CentreX(), cx);
  // The same distance as the call before, which returned 0 and moved nothing; only the last
  // argument allows the placing.
  EXPECT_EQ(ApproachX(state, *npc, cx + 2, 3, false, true), 1);
  npc->UpdateScreenRect();
  EXPECT_EQ(CentreX(), cx + 2);
  EXPECT_EQ(state.m_dVelX, 0);
  EXPECT_EQ(ApproachY(state, *npc, cy + 1, 3, false, true), 1);
  npc->UpdateScreenRect();
  EXPECT_EQ(CentreY(), cy + 1);
}

TEST_F(MoveSupportChara, ApproachAddsTheScrollOnlyForAFollowerUnderTheOldSwitch) {
  Scroll(world.m_ScrollX, 1.5);
  Scroll(world.m_ScrollY, 0.5);
  const int cx = CentreX(), cy = CentreY();
  // All three must agree: the old switch, a mover that follows, and no request to leave the scroll
  // out. AimVelocity under the same switch adds the scroll without asking whether the mover
  // follows.
  struct Case {
    int compat214, follows;
    bool noScroll;
    double vx, vy;
  } cases[] = {{1, 1, false, 3 + 1.5, 3 + 0.5}, {1, 1, true, 3, 3}, {0, 1, false, 3, 3}, {1, 0, false, 3, 3}};
  for (const Case& c : cases) {
    ScopedSwitch sw(g_SystemData.Compat214, c.compat214);
    npc->m_bSyncScroll = c.follows;
    ApproachX(state, *npc, cx + 50, 3, c.noScroll, false);
    EXPECT_DOUBLE_EQ(state.m_dVelX, c.vx) << c.compat214 << c.follows << c.noScroll;
    ApproachY(state, *npc, cy + 50, 3, c.noScroll, false);
    EXPECT_DOUBLE_EQ(state.m_dVelY, c.vy) << c.compat214 << c.follows << c.noScroll;
  }
}

}  // namespace
