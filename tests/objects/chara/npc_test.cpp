// Ordinary characters: set-up boxes from the stage's settings, placement,
// the codes their moves report, activation and the jump command's rules.
#include "flow_fixture.h"
#include "project/stage_globals.h"

using namespace objects_test;
using namespace flow_test;

namespace {

// 60 x 30 blocks, empty but for a floor on the last row; the view shows
// columns 0 to 19 and rows 0 to 14.
testkit::cWorldPlan WidePlan() {
  testkit::cWorldPlan plan;
  plan.hitLevel = 3;
  plan.gravity = 0.9;
  plan.rows.assign(29, std::string(60, '.'));
  plan.rows.push_back(std::string(60, '#'));
  return plan;
}

struct Box {
  int offX, offY, w, h;
};
void ExpectBox(const cHitBox& b, Box want) {
  EXPECT_EQ(b.m_nOffX, want.offX);
  EXPECT_EQ(b.m_nOffY, want.offY);
  EXPECT_EQ(b.m_nW, want.w);
  EXPECT_EQ(b.m_nH, want.h);
}

}  // namespace

TEST(Npc, SetupBoxesFollowTheStageAndTheHitBoxChoice) {
  // Default boxes: walking body 16x24 on the cell's bottom, flying 16x16
  // centred; hit 12x24 bottom / 12x16 centred; versus-shot box 30x30 (the
  // second box, and choice 1); item 28x28.
  struct Case {
    int flying, choice, scale;
    Box body, hitA, hitB;
  };
  const Case cases[] = {
      {0, 0, 1, {8, 8, 16, 24}, {2, 0, 12, 24}, {-7, -7, 30, 30}},
      {1, 0, 1, {8, 8, 16, 16}, {2, 0, 12, 16}, {-7, -7, 30, 30}},
      {0, 1, 1, {8, 8, 16, 24}, {-7, -7, 30, 30}, {-7, -7, 30, 30}},
      {0, 2, 1, {8, 8, 16, 24}, {-6, -6, 28, 28}, {-7, -7, 30, 30}},
      {0, 3, 1, {8, 8, 16, 24}, {-8, -8, 32, 32}, {-7, -7, 30, 30}},
      {0, 0, 2, {16, 16, 32, 48}, {4, 0, 24, 48}, {-14, -14, 60, 60}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "flying " << k.flying << " choice " << k.choice << " scale " << k.scale);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cCharaDef d = Flyer(k.flying);
    d.m_cHitRange = static_cast<uint8_t>(k.choice);
    d.m_cScale = static_cast<uint8_t>(k.scale);
    cNpc& c = world.AddNpc(d, 3, 2);
    EXPECT_EQ(c.m_nGfxOffX, k.body.offX);
    EXPECT_EQ(c.m_nGfxOffY, k.body.offY);
    EXPECT_EQ(c.m_nW, k.body.w);
    EXPECT_EQ(c.m_nH, k.body.h);
    ExpectBox(c.m_HitA, k.hitA);
    ExpectBox(c.m_HitB, k.hitB);
    // The boxes follow the body: left = whole pixels of x + the offset.
    EXPECT_EQ(c.m_HitA.m_rc.m_dLeft, static_cast<int>(c.m_rcPos.m_dLeft) + k.hitA.offX);
    EXPECT_EQ(c.m_HitB.m_rc.m_dBottom, static_cast<int>(c.m_rcPos.m_dTop) + k.hitB.offY + k.hitB.h - 1);
  }
}

TEST(Npc, BlockCharactersAndDamagedDefinitions) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cCharaDef d = Walker();
  d.m_cBlockChara = 1;
  cNpc& b = world.AddNpc(d, 3, 2);
  EXPECT_EQ(b.m_nW, 32);
  EXPECT_EQ(b.m_nGfxOffY, 0);
  ExpectBox(b.m_HitA, {0, 0, 0, 0});
  ExpectBox(b.m_HitB, {0, 0, 32, 32});
  d.m_cScale = 2;
  cNpc& big = world.AddNpc(d, 6, 2);
  ExpectBox(big.m_HitA, {0, 0, 64, 64});  // both boxes become the body
  ExpectBox(big.m_HitB, {0, 0, 64, 64});
  // Scale 0 is taken as 1; absurd stage boxes set up without trouble.
  cCharaDef z = Walker();
  z.m_cScale = 0;
  g_PlayStage.m_nCharaBoxW = 100000;
  g_PlayStage.m_nCharaShotHitW = -7;
  cNpc& odd = world.AddNpc(z, 9, 2);
  EXPECT_EQ(odd.Scale(), 1);
  EXPECT_EQ(odd.m_nW, 100000);
  EXPECT_EQ(odd.m_HitB.m_nW, -7);
}

TEST(Npc, PlaceAtBlockPutsTheBodyInTheCell) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cNpc& c = world.AddNpc(Walker(), 3, 2);
  // (3 + 10) x 32 + 8 + 0.5 and (2 + 10) x 32 + 8.
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, 424.5);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 392);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dRight, 439.5);
}

TEST(Npc, MovesReportTheOuterEdgesAndFallingOut) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cNpc& w = world.AddNpc(Walker(), -10, 2);  // in the outer margin: x = 8.5
  w.m_dSpeedX = -5;
  EXPECT_EQ(w.MoveX(), CLAMP_OUT_AREA_NEAR);
  EXPECT_EQ(w.MoveX(), 4);  // stopped at the outer edge (3) reported as 4
  EXPECT_DOUBLE_EQ(w.m_rcPos.m_dLeft, 0);

  cNpc& faller = world.AddNpc(Walker(), 5, 9);  // its bottom on the area's last pixel row
  faller.m_dSpeedY = 1;
  EXPECT_EQ(faller.MoveY(), 7);

  cNpc& flyer = world.AddNpc(Flyer(), 5, -10);  // y = 8
  flyer.m_dSpeedY = -5;
  EXPECT_EQ(flyer.MoveY(), CLAMP_OUT_AREA_NEAR);
  EXPECT_EQ(flyer.MoveY(), 8);
  EXPECT_DOUBLE_EQ(flyer.m_rcPos.m_dTop, 0);
}

TEST(Npc, ActivationModesAndGroups) {
  testkit::cTestWorld world(WidePlan());
  struct Case {
    int mode, column, row;
    int inRange;
  };
  const Case cases[] = {
      {0, 40, 5, 0}, {1, 40, 5, 0}, {2, 40, 5, 1}, {3, 40, 25, 1}, {0, 5, 5, 1}, {1, 5, 25, 1}, {2, 40, 25, 0},
  };
  for (const Case& k : cases) {
    cCharaDef d = Flyer();
    d.m_cActArea = static_cast<uint8_t>(k.mode);
    cNpc& c = world.AddNpc(d, k.column, k.row);
    EXPECT_EQ(c.TestActivateArea(world.m_vActGroups), k.inRange) << k.mode << " " << k.column << "," << k.row;
    EXPECT_EQ(c.TestActivateOnScreen(world.m_vActGroups), k.inRange);
  }
  // A group wakes its far members once a near one was tested.
  cCharaDef g = Flyer();
  g.m_cGroupMember = 1;
  g.m_sGroup = 7;
  cNpc& near = world.AddNpc(g, 5, 5);
  cNpc& far = world.AddNpc(g, 40, 25);
  EXPECT_EQ(far.TestActivateArea(world.m_vActGroups), 0);
  EXPECT_EQ(far.TestActivateOnScreen(world.m_vActGroups), 0);
  near.TestActivateArea(world.m_vActGroups);
  EXPECT_EQ(world.m_vActGroups[7], 1);
  EXPECT_EQ(far.TestActivateOnScreen(world.m_vActGroups), 1);
  // A group number outside the stage's bytes marks nothing.
  g.m_sGroup = kActivationGroups;
  cNpc& stray = world.AddNpc(g, 6, 5);
  world.m_vActGroups.assign(kActivationGroups, 0);
  EXPECT_EQ(stray.TestActivateArea(world.m_vActGroups), 1);
  for (uint8_t v : world.m_vActGroups) EXPECT_EQ(v, 0);
}

TEST(Npc, RisingWalkersAndStayActiveCharactersKeepRunning) {
  testkit::cTestWorld world(WidePlan());
  cCharaDef d = Walker();
  d.m_cActRule = 1;
  cNpc& c = world.AddNpc(d, 5, 5);
  cNpc& far = world.AddNpc(Walker(), 40, 5);
  cNpc& farFlyer = world.AddNpc(Flyer(), 40, 5);
  far.m_bRising = farFlyer.m_bRising = 1;
  EXPECT_EQ(far.TestActivateOnScreen(world.m_vActGroups), 1);
  EXPECT_EQ(farFlyer.TestActivateOnScreen(world.m_vActGroups), 0);
  ASSERT_EQ(c.TestActivateArea(world.m_vActGroups), 1);
  ASSERT_EQ(c.TestActivateOnScreen(world.m_vActGroups), 1);
  EXPECT_EQ(c.m_bIgnoreViewX, 1);  // stays active from now on, wherever it goes
  EXPECT_EQ(c.m_bIgnoreViewY, 1);
  // Activated once and in the air: runs even when out of range.
  far.m_bRising = 0;
  far.m_bWasActivated = 1;
  far.m_bAirborne = 1;
  EXPECT_EQ(far.TestActivateArea(world.m_vActGroups), 0);
  EXPECT_EQ(far.TestActivateOnScreen(world.m_vActGroups), 1);
}

TEST(Npc, AJumpOnAnAirborneCharacterWaitsThenGivesUp) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cNpc& c = world.AddNpc(Walker(), 3, 2);
  c.m_bAirborne = 1;
  c.m_bKnocked = 1;
  cCmdState jump;
  jump.m_dSpeed = -3;
  for (int i = 0; i < 11; ++i) c.Jump(jump);
  EXPECT_EQ(jump.m_bStarted, 0);
  c.Jump(jump);  // the 4n-th sub-step (n = 3)
  EXPECT_EQ(jump.m_bStarted, 1);
  EXPECT_EQ(jump.m_bDone, 1);
  EXPECT_EQ(c.m_bKnocked, 0);
  EXPECT_EQ(c.m_dSpeedY, 0);  // no jump
}

TEST(Npc, AJumpStartsAndEndsOnTheGround) {
  for (int compat845b : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat845B, compat845b);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cNpc& c = world.AddNpc(Walker(), 3, 8);
    c.m_bAirborne = 0;
    c.m_bRising = 1;  // still flagged rising, no air timer
    cCmdState jump;
    jump.m_dSpeed = -3;
    c.Jump(jump);
    // Without the switch the rising flag holds the jump back; with it only
    // the air timer does.
    EXPECT_EQ(jump.m_bStarted, compat845b);
    EXPECT_EQ(c.m_dSpeedY, compat845b ? -3 : 0);
    if (compat845b) {
      EXPECT_EQ(c.m_bJumping, 1);
      world.AddPlayer(builder::HeroDef(), 15, 8);
      c.m_pFootBlock = nullptr;
      c.Jump(jump);
      EXPECT_EQ(jump.m_bDone, 0);  // in the air: still running
      world.StepFrames(30);        // lands
      c.Jump(jump);
      EXPECT_EQ(jump.m_bDone, 1);
    }
  }
}

TEST(Npc, Compat749JumpsAtOnceOrNotAtAll) {
  ScopedSwitch sw(g_SystemData.Compat749, 1);
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cNpc& c = world.AddNpc(Walker(), 3, 8);
  cCmdState jump;
  jump.m_dSpeed = -3;
  c.m_bAirborne = 1;
  for (int i = 0; i < 20; ++i) c.Jump(jump);
  EXPECT_EQ(jump.m_bStarted, 0);  // never gives up, never jumps
  EXPECT_EQ(jump.m_bDone, 0);
  c.m_bAirborne = 0;
  c.Jump(jump);
  EXPECT_EQ(jump.m_bStarted, 1);
  EXPECT_EQ(c.m_dSpeedY, -3);
  EXPECT_EQ(c.m_bRising, 1);
  EXPECT_EQ(c.m_bJumping, 1);
}

TEST(Npc, RunFlowsClearsTheDeathCheckAndTakesTheScrollSpeed) {
  for (int compat214 : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat214, compat214);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    world.m_ScrollX.m_dSpeed = 1.5;
    world.m_ScrollX.m_bAtLimit = 0;
    world.m_ScrollY.m_dSpeed = -0.5;
    world.m_ScrollY.m_bAtLimit = 1;
    cNpc& follower = world.AddNpc(Flyer(), 3, 2);
    follower.m_bSyncScroll = 1;
    follower.m_dSpeedY = 4;
    world.m_bDeathCheck = 1;
    EXPECT_EQ(follower.RunFlows(0), 0);
    EXPECT_EQ(world.m_bDeathCheck, 0);
    EXPECT_EQ(follower.m_dSpeedX, compat214 ? 0 : 1.5);
    EXPECT_EQ(follower.m_dSpeedY, 0);  // at its limit, or not following
    EXPECT_EQ(follower.m_bDecayImpactX, 1);
  }
}

TEST(Npc, AFlowThatEndsTheHpEndsTheRun) {
  CountingSlots slots;
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cNpc& c = world.AddNpc(WithFlows(Walker(), {FlowOf(0, {Cmd(2, 0)}), FlowOf(0, {Cmd(3, 0)})}), 3, 2);
  c.FireTrigger(0);
  c.m_nHp = 0;
  EXPECT_EQ(c.RunFlows(0), 1);
  EXPECT_EQ(Log().count[2], 1);
  EXPECT_EQ(Log().count[3], 0);  // the run ended after the first flow
}
