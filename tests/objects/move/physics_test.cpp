// The movement rules of one sub-step: speed limits, impacts, knock-back,
// landing and ceiling, pushes and squeezes.
#include "objects/world/step_consts.h"
#include "objects_fixture.h"

using namespace objects_test;

// The steps each level gives and what follows from them. Levels 1 and 10 keep a limit of 6
// whatever the count, while 11 and 19 give 1 and 9 steps that share 60. Gravity is divided by the
// count squared, since it is added to a per-step speed in each step and that speed then moves the
// body as many times: at level 10 it is 0.5 / 100 = 0.005.
TEST(SubSteps, LevelsGiveStepsLimitsAndGravity) {
  struct Row {
    int level;
    int n;
    double vs;
  } rows[] = {{1, 1, 6}, {10, 10, 6}, {11, 1, 60}, {19, 9, 60.0 / 9}};
  for (const Row& r : rows) {
    // The step values depend on the plan's level, so each row needs its own world before they are
    // read.
    testkit::cTestWorld world(FloorPlan(r.level, 0.5));
    EXPECT_EQ(steps::Count(), r.n) << r.level;
    EXPECT_DOUBLE_EQ(steps::MaxSpeed(), r.vs) << r.level;
    EXPECT_DOUBLE_EQ(steps::Gravity(), 0.5 / (r.n * r.n)) << r.level;
  }
}

// At level 1 the limit is 6. Speed 7 moves the body from 500 to 506 and -9 moves it from 400 to
// 394, and the stored speeds are cut to 6 and -6 as well, so the excess is not carried into the
// next step.
TEST(SubSteps, ASpeedAboveTheLimitMovesByTheLimitAndIsCut) {
  testkit::cWorldPlan plan = FloorPlan(1);
  testkit::cTestWorld world(plan);
  cStageObj o;
  o.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  o.m_rcPos.m_dLeft = 500;
  o.m_rcPos.m_dTop = 400;
  o.m_dSpeedX = 7;
  o.m_dSpeedY = -9;
  EXPECT_EQ(o.MoveXBySpeed(CLAMP_TO_OUTER), 0);
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dLeft, 506);
  EXPECT_DOUBLE_EQ(o.m_dSpeedX, 6);
  o.MoveYBySpeed(CLAMP_TO_OUTER);
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dTop, 394);
  EXPECT_DOUBLE_EQ(o.m_dSpeedY, -6);
}

// The deceleration of 0.5 is taken off the size of the value, whatever its sign. 0.3 is smaller
// than one decrement and must end at 0, not at -0.2; with the enable flag at 0 the value stays as
// it is.
TEST(Impact, DecayStopsAtZeroFromEitherSide) {
  cStageObj o;
  o.m_dDecel = 0.5;
  struct Row {
    double in;
    int enabled;
    double out;
  } rows[] = {{0.3, 1, 0}, {-0.3, 1, 0}, {1.0, 1, 0.5}, {-1.0, 1, -0.5}, {1.0, 0, 1.0}, {0, 1, 0}};
  for (const Row& r : rows) {
    double v = r.in;
    o.DecayImpact(v, r.enabled);
    EXPECT_DOUBLE_EQ(v, r.out) << r.in;
  }
}

TEST(Impact, StopEaseIsHundredthsPerFrameSpreadOverSubSteps) {
  testkit::cTestWorld world(FloorPlan(2));
  // Two steps a frame divide by 2 * 2, so 10 gives 0.1 / 4 = 0.025. The sign passes through, as
  // the next check shows with -0.05.
  EXPECT_DOUBLE_EQ(DecelFromStopEase(10), 10 * 0.01 / 4);
  EXPECT_DOUBLE_EQ(DecelFromStopEase(-20), -20 * 0.01 / 4);
}

// With three steps a frame one tick takes 1/3 off the knock: 0.5 becomes about 0.167, and the
// second tick stops at 0 instead of going negative.
TEST(Knock, TicksMoveTowardZeroAndNeverCross) {
  testkit::cTestWorld world(FloorPlan(3));
  cChara c;
  c.m_dKnockX = 0.5;
  c.TickKnockX();
  EXPECT_NEAR(c.m_dKnockX, 0.5 - 1.0 / 3, 1e-15);
  c.TickKnockX();
  EXPECT_EQ(c.m_dKnockX, 0);
  c.m_dKnockX = -0.2;
  c.TickKnockX();
  EXPECT_EQ(c.m_dKnockX, 0);

  c.m_dKnockY = -0.1;
  c.m_dKnockYPrev = 4;
  c.TickKnockY();
  EXPECT_EQ(c.m_dKnockY, 0);
  EXPECT_EQ(c.m_dKnockYPrev, 0);  // reaching 0 clears the applied value too
  // A knock that is still running after the tick leaves the applied value alone, because the next
  // application has to take that 4 back out of the speed.
  c.m_dKnockY = 1;
  c.m_dKnockYPrev = 4;
  c.TickKnockY();
  EXPECT_NEAR(c.m_dKnockY, 2.0 / 3, 1e-15);
  EXPECT_EQ(c.m_dKnockYPrev, 4);
}

// Off the ground and walking, the speed loses the knock applied last time and gains the new one: 1
// - 3 + -2 = -4. Without the subtraction a lasting knock would pile up with every step. A hold
// leaves the speed at 1 but still records the new knock as applied.
TEST(Knock, ApplyKnockYByCase) {
  testkit::cTestWorld world(FloorPlan(1));
  // The characters below keep a pointer to this block, so it has to outlive them.
  cBlockDef ground = builder::SolidBlock(1);
  struct Row {
    const char* name;
    int flying;
    bool onGround;
    int compat897, compat841;
    double speed, knock, prev;
    double outSpeed, outKnock;
  } rows[] = {
      {"flying adds", 1, false, 0, 0, 1, 2, 0, 3, 2},
      {"down on the ground is lost", 0, true, 0, 0, 1, 2, 0.5, 1, 0},
      {"up on the ground applies", 0, true, 0, 0, 1, -2, 0.5, -1.5, -2},
      {"walking replaces the previous value", 0, false, 0, 0, 1, -2, 3, -4, -2},
      {"held while the previous value runs ahead", 0, false, 1, 0, 1, -2, 3, 1, -2},
      {"not held within one step", 0, false, 1, 0, 1, -2, 1.5, -2.5, -2},
      {"the later switch undoes the hold", 0, false, 1, 1, 1, -2, 3, -4, -2},
  };
  for (const Row& r : rows) {
    // Both switches go back at the end of each pass, so no row inherits the setting of the one
    // before.
    ScopedSwitch a(g_SystemData.Compat897, r.compat897);
    ScopedSwitch b(g_SystemData.Compat841, r.compat841);
    cChara c;
    c.m_bFlying = r.flying;
    c.m_pFootBlock = r.onGround ? &ground : nullptr;
    c.m_dSpeedY = r.speed;
    c.m_dKnockY = r.knock;
    c.m_dKnockYPrev = r.prev;
    c.ApplyKnockY();
    EXPECT_DOUBLE_EQ(c.m_dSpeedY, r.outSpeed) << r.name;
    EXPECT_DOUBLE_EQ(c.m_dKnockY, r.outKnock) << r.name;
    EXPECT_DOUBLE_EQ(c.m_dKnockYPrev, r.outKnock) << r.name;
  }
}

// One blocker is set at a time and removed before the next. The speed is read once at the end: had
// gravity passed any of them, it would be above the 0.5 of the first, free call.
TEST(Knock, GravityWaitsForAnUpwardKnockRideAndLock) {
  testkit::cTestWorld world(FloorPlan(1, 0.5));
  cChara c, other;
  c.ApplyGravityIfFree();
  EXPECT_DOUBLE_EQ(c.m_dSpeedY, 0.5);
  c.m_dKnockY = -1;
  c.ApplyGravityIfFree();
  c.m_dKnockY = 0;
  c.m_pRide = &other;
  c.ApplyGravityIfFree();
  c.m_pRide = nullptr;
  c.m_bMoveLocked = 1;
  c.ApplyGravityIfFree();
  c.m_bMoveLocked = 0;
  c.m_bFlying = 1;
  c.ApplyGravityIfFree();
  EXPECT_DOUBLE_EQ(c.m_dSpeedY, 0.5);
}

// The body moves up by whole pixels until its bottom is in the row above, and the fraction stays:
// bottom 95.7 goes to 63.7 and 64.2 to 63.2.
TEST(Contact, LandingRaisesTheBodyAboveTheRowItEntered) {
  testkit::cTestWorld world(FloorPlan());
  struct Row {
    double top;
    double after;
  } rows[] = {{64.7, 32.7}, {33.2, 32.2}};  // bottoms 95.7 (moves 32) and 64.2 (moves 1)
  for (const Row& r : rows) {
    cNpc c;
    c.cChara::Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
    c.m_rcPos.m_dTop = r.top;
    c.m_dSpeedY = 3;
    c.m_dImpactY = 1;
    // All of these start at 1, so that the zeroes checked after landing come from OnLand and not
    // from the defaults.
    c.m_bJumping = c.m_bRising = c.m_nAirTimer = c.m_bKnocked = c.m_bCeilingHit = 1;
    c.OnLand();
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, r.after);
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dBottom, r.after + 31);
    EXPECT_EQ(c.m_dSpeedY, 0);
    EXPECT_EQ(c.m_dImpactY, 0);
    EXPECT_EQ(c.m_bPushedB, 1);
    EXPECT_EQ(c.m_bAirborne + c.m_bJumping + c.m_bRising + c.m_nAirTimer + c.m_bKnocked, 0);
    EXPECT_EQ(c.m_bCeilingHit, 0);  // an enemy forgets the ceiling
  }
  // A character of side 0 keeps its ceiling flag through a landing.
  cChara hero;
  hero.m_nSide = 0;
  hero.m_nH = 32;
  hero.m_bCeilingHit = 1;
  hero.OnLand();
  EXPECT_EQ(hero.m_bCeilingHit, 1);
}

// The top goes from 40.5 to 64.5, 24 whole pixels to the boundary at 64 with the half kept. The
// speed is zeroed either way, but the upward knock survives only with the switch on.
TEST(Contact, CeilingMovesDownToTheNextBoundary) {
  testkit::cTestWorld world(FloorPlan());
  for (int compat : {0, 1}) {
    ScopedSwitch s(g_SystemData.Compat781, compat);
    cChara c;
    c.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
    c.m_rcPos.m_dTop = 40.5;
    c.m_dSpeedY = -4;
    c.m_dKnockY = -1;
    c.m_dKnockYPrev = -1;
    c.OnHitCeiling();
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 64.5);
    EXPECT_EQ(c.m_dSpeedY, 0);
    // The sum is 4 only if all four flags are set, jumping and rising among them.
    EXPECT_EQ(c.m_bJumping + c.m_bRising + c.m_bPushedT + c.m_bCeilingHit, 4);
    EXPECT_EQ(c.m_dKnockY, compat ? -1 : 0) << compat;
  }
}

// A foot block counts as ground only if it stops the character's group, and a ride counts without
// any block.
TEST(Contact, VerticalResetAndGround) {
  cChara c, carrier;
  cBlockDef solid = builder::SolidBlock(1), passable = builder::SolidBlock(1);
  passable.m_cPassFaction = 1;
  c.m_nPassGroup = 1;
  EXPECT_FALSE(c.IsOnGround());
  c.m_pFootBlock = &passable;
  EXPECT_FALSE(c.IsOnGround());
  c.m_pFootBlock = &solid;
  EXPECT_TRUE(c.IsOnGround());
  c.m_pFootBlock = nullptr;
  c.m_pRide = &carrier;
  EXPECT_TRUE(c.IsOnGround());
  c.m_dSpeedY = 2;
  c.m_dKnockY = 1;
  // The ride is dropped even when the argument is false, while speed and bump flag stay untouched;
  // the later call with true clears the speed and sets the flag.
  c.ResetVerticalContact(false);
  EXPECT_EQ(c.m_pRide, nullptr);
  EXPECT_EQ(c.m_dSpeedY, 2);
  EXPECT_EQ(c.m_bBumped, 0);
  c.m_dKnockY = 0;
  c.ResetVerticalContact(true);
  EXPECT_EQ(c.m_dSpeedY, 0);
  EXPECT_EQ(c.m_bBumped, 1);
}

// The gap must be closing: with speeds 1 and 2 the left pusher does move in, but the right one
// leaves faster, so nothing is squeezed.
TEST(Push, SqueezeNeedsBothSidesAPusherMovingInAndNoParting) {
  struct Row {
    int left, right;
    double speedL, speedR;
    bool squeezed;
  } rows[] = {
      {1, 1, 1, 0, true},     // the left pusher moves in
      {1, 1, 0, -1, true},    // the right pusher moves in
      {1, 1, -1, 1, false},   // both move away
      {1, 1, 1, 2, false},    // moving apart
      {1, 1, 0, 0, false},    // nobody moves
      {1, 0, 1, 0, false},    // one side only
  };
  for (const Row& r : rows) {
    cChara c, pl, pr;
    pl.m_dSpeedX = r.speedL;
    pr.m_dSpeedX = r.speedR;
    // The same speeds serve the vertical axis, the left pusher acting as the top one and the right
    // as the bottom one, so one table checks both.
    pl.m_dSpeedY = r.speedL;
    pr.m_dSpeedY = r.speedR;
    if (r.left) {
      c.SetPushedL(pl);
      c.SetPushedT(pl);
    }
    if (r.right) {
      c.SetPushedR(pr);
      c.SetPushedB(pr);
    }
    EXPECT_EQ(c.IsSqueezedX(), r.squeezed) << r.speedL << " " << r.speedR;
    EXPECT_EQ(c.IsSqueezedY(), r.squeezed) << r.speedL << " " << r.speedR;
    c.ClearPushed();
    EXPECT_EQ(c.m_bPushedL + c.m_bPushedR + c.m_bPushedT + c.m_bPushedB, 0);
    EXPECT_EQ(c.m_dPushSpeedL, 0);
  }
  // With the old switch the pusher's speed is not recorded.
  ScopedSwitch s(g_SystemData.Compat912, 1);
  cChara c, p;
  p.m_dSpeedX = 3;
  c.SetPushedL(p);
  EXPECT_EQ(c.m_bPushedL, 1);
  // The contact flag is still set; only the speed stays at 0.
  EXPECT_EQ(c.m_dPushSpeedL, 0);
}

// The second rectangle differs in every edge, so a bottom of 4 can only come from the saved copy.
TEST(Push, PreviousRectangleRoundTrip) {
  cChara c;
  c.m_rcPos = {1, 2, 3, 4};
  c.SavePrevRect();
  c.m_rcPos = {5, 6, 7, 8};
  c.RestorePrevRect();
  EXPECT_EQ(c.m_rcPos.m_dBottom, 4);
}
