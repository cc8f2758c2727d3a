// The hero: stage start, movement types, hit rectangles, the camera and
// clamps, the jump's three height modes and riding, and a hero driven by
// player 1's scripted keys in the test world.
#include "flow_fixture.h"
#include "app/input/key_states.h"
#include "project/stage_globals.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "support/draw_fixture.h"

using namespace objects_test;
using namespace flow_test;

namespace {

enum : int { kButton1 = 11 };

class ScopedKeys {
 public:
  ScopedKeys() : m_vSaved(g_KeyStates) {
    g_KeyStates.assign(1, cKeyState{});
    Press(false);
  }
  ~ScopedKeys() { g_KeyStates = m_vSaved; }
  // Button 1 held (for 5 frames) or released (for 100).
  void Press(bool held) {
    cKeyState& k = g_KeyStates[0];
    k.m_vDirLogs.assign(kDirRunLogs, cRunLog{{0, 100}});
    k.m_vButtonLogs.assign(kButtonRunLogs, cRunLog{{0, 100}});
    if (held) k.m_vButtonLogs[kButton1 - kDirRunLogs] = cRunLog{{1, 5}, {0, 100}};
  }

 private:
  cVector<cKeyState> m_vSaved;
};

cByteVecRec Button1() {
  cByteVecRec s;
  s.m_vKey[kButton1] = KEY_HELD;
  s.m_cAnyHold = 1;
  return s;
}

testkit::cWorldPlan WidePlan(bool floor = true) {
  testkit::cWorldPlan plan;
  plan.hitLevel = 3;
  plan.gravity = 0.9;
  plan.rows.assign(29, std::string(60, '.'));
  plan.rows.push_back(std::string(60, floor ? '#' : '.'));
  return plan;
}

// A jump command state: height mode, parameters 1 to 4, hold limit.
cCmdState JumpState(const cFlowCmd& cmd, int limit, double speed) {
  cCmdState s;
  s.m_pCmd = &cmd;
  s.m_nTotal = limit;
  s.m_dSpeed = speed;
  return s;
}

cFlowCmd JumpCmd(int mode, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) {
  cFlowCmd c = Cmd(10, 0);
  c.m_vParam[0] = mode;
  c.m_vParam[1] = p1;
  c.m_vParam[2] = p2;
  c.m_vParam[3] = p3;
  c.m_vParam[4] = p4;
  return c;
}

// Makes a flow with a key step (button 1) the running flow.
struct KeyedFlow {
  KeyedFlow() {
    flow.m_vKeyStep.push_back(Button1());
    state.m_pFlow = &flow;
    g_pStageWorld->m_pCurFlow = &state;
  }
  ~KeyedFlow() {
    if (g_pStageWorld) g_pStageWorld->m_pCurFlow = nullptr;
  }
  cFlow flow;
  cFlowState state;
};

}  // namespace

TEST(Hero, StageStartSetsTheBoxesKeysAndInertia) {
  ScopedKeys keys;
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  // Walking body 16x24 on the cell's bottom; hit box 16x24 bottom; second
  // box 12x8 and third 16x16 centred in the cell.
  EXPECT_EQ(h.m_nGfxOffX, 8);
  EXPECT_EQ(h.m_nGfxOffY, 8);
  EXPECT_EQ(h.m_HitA.m_nOffX, 0);
  EXPECT_EQ(h.m_HitA.m_nOffY, 0);
  EXPECT_EQ(h.m_HitB.m_nOffX, 2);
  EXPECT_EQ(h.m_HitB.m_nOffY, 4);
  EXPECT_EQ(h.m_HitC.m_nOffX, 0);
  EXPECT_EQ(h.m_HitC.m_nOffY, 0);
  EXPECT_EQ(h.m_HitC.m_nW, 16);
  EXPECT_EQ(h.m_HitC.m_rc.m_dLeft, static_cast<int>(h.m_rcPos.m_dLeft));
  EXPECT_EQ(h.m_pKeys, &g_KeyStates[0]);
  EXPECT_DOUBLE_EQ(h.m_dInertiaStep, 4.0 / 3);
  EXPECT_EQ(h.m_bJumpArmed, 1);
  EXPECT_EQ(world.Hero(), &h);
  EXPECT_EQ(h.GetNpcExt(), nullptr);
  // A player number without a key state gives no keys.
  cCharaDef two = builder::HeroDef();
  two.m_cPlayer = 3;
  EXPECT_EQ(world.AddPlayer(two, 5, 2).m_pKeys, nullptr);
  EXPECT_EQ(&g_Heroes[0], &h);  // hero 0 has not moved
}

TEST(Hero, SetMoveTypeChangesBoxesAndMarksTheChange) {
  for (int compat818b : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat818B, compat818b);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cHero& h = world.AddPlayer(builder::HeroDef(), 3, 8);
    world.StepFrames(20);
    ASSERT_EQ(h.m_bAirborne, 0);
    h.SetMoveType(1, 0, 1, 1);
    EXPECT_EQ(h.m_bFlying, 1);
    EXPECT_EQ(h.m_nH, 16);
    EXPECT_EQ(h.m_nGfxOffY, 8);  // centred
    EXPECT_EQ(h.m_nTypeChange, 2);
    EXPECT_EQ(h.m_bRestorePending, 1);
    EXPECT_EQ(h.m_bRestorePending2, 1);
    EXPECT_EQ(h.m_bAirborne, compat818b ? 0 : 1);
    EXPECT_EQ(h.m_nAirTimer, compat818b ? 0 : 24);
    h.m_dSpeedX = 2;
    h.m_dImpactY = 1;
    h.SetMoveType(0, 0, 0, 0);
    EXPECT_EQ(h.m_dSpeedX, 0);  // stopped flying: speeds and impacts dropped
    EXPECT_EQ(h.m_dImpactY, 0);
    EXPECT_EQ(h.m_nH, 24);
    // The counter runs out over two frames and then clears the second flag.
    h.m_bRestorePending2 = 1;
    EXPECT_EQ(h.ValidateFramePos(), 1);
    EXPECT_EQ(h.m_bRestorePending2, 0);
    h.RunFlows(0);
    h.RunFlows(0);
    EXPECT_EQ(h.m_nTypeChange, 0);
    EXPECT_EQ(h.ValidateFramePos(), 0);
  }
}

TEST(Hero, SetMoveTypeWithScaleMultipliesTheBoxes) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cCharaDef d = builder::HeroDef();
  d.m_cScale = 2;
  cHero& h = world.AddPlayer(d, 3, 2);
  EXPECT_EQ(h.m_HitB.m_nW, 24);
  h.SetMoveType(0, 1, 0, 0);
  EXPECT_EQ(h.m_nW, 32);
  EXPECT_EQ(h.m_HitB.m_nW, 24);
  EXPECT_EQ(h.m_HitB.m_nOffX, 4);
}

TEST(Hero, HitRectanglesLargestFirstEqualAreasInOrder) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  g_PlayStage.m_nShowHit = 1;
  g_PlayStage.m_nHitColour = 40;
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  // Block box 16x24 and first hit box 16x24 (equal), third 16x16, second 12x8.
  ASSERT_EQ(h.m_vHitRects.size(), 4u);
  const int types[] = {HITRECT_BLOCK, HITRECT_HIT_A, HITRECT_HIT_C, HITRECT_HIT_B};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h.m_vHitRects[i].m_nType, types[i]);
  EXPECT_EQ(h.m_vHitRects[1].m_nMode, 1);
  EXPECT_EQ(h.m_vHitRects[1].m_nColour, 40);
  // The colour cycle runs 0..31 with each drawing.
  for (int i = 0; i < 32; ++i) h.DrawWithHitRects(nullptr, true);
  EXPECT_EQ(h.m_vHitRects[1].m_nCycle, 0);
  h.DrawWithHitRects(nullptr, true);
  EXPECT_EQ(h.m_vHitRects[1].m_nCycle, 1);
  EXPECT_EQ(h.m_vHitRects[0].m_nCycle, 0);  // not shown: not cycled
}

TEST(Hero, TheViewFollowsTheHeroInsideTheLimits) {
  testkit::cTestWorld world(WidePlan());
  cHero& h = world.AddPlayer(builder::HeroDef(), 30, 10);
  // x = 40 x 32 + 8.5 = 1288.5; the view's left = x - (320 - 8).
  EXPECT_DOUBLE_EQ(world.m_ScrollX.m_dPos, 976.5);
  // y = 20 x 32 + 8 = 648; the view's top = y - (240 - 12).
  EXPECT_DOUBLE_EQ(world.m_ScrollY.m_dPos, 420);
  h.UpdateScreenRect();
  EXPECT_EQ(h.m_rcScreen.m_nLeft, 304);  // trunc(1288.5 - 976.5 - 8)
  h.m_rcPos.m_dLeft = 330;
  h.AfterMoveX();
  EXPECT_DOUBLE_EQ(world.m_ScrollX.m_dPos, 320);  // held at the lower limit
  h.m_rcPos.m_dLeft = 100;  // a walking hero stays in the play area
  h.AfterMoveX();
  EXPECT_DOUBLE_EQ(h.m_rcPos.m_dLeft, 320);
  h.m_rcPos.m_dLeft = 5000;
  h.AfterMoveX();
  EXPECT_DOUBLE_EQ(h.m_rcPos.m_dLeft, 320 + 60 * 32 - 16);
  EXPECT_DOUBLE_EQ(world.m_ScrollX.m_dPos, 320 + 60 * 32 - 640);
  // With an automatic scroll the view is left alone.
  world.m_ScrollX.m_bAuto = 1;
  world.m_ScrollX.m_dPos = 700;
  h.m_rcPos.m_dLeft = 1000;
  h.AfterMoveX();
  EXPECT_DOUBLE_EQ(world.m_ScrollX.m_dPos, 700);
}

TEST(Hero, WalkingOutReportsSevenFlyingStaysInView) {
  testkit::cTestWorld world(WidePlan(false));
  cHero& h = world.AddPlayer(builder::HeroDef(), 10, 29);  // bottom on the area's last row
  h.m_dSpeedY = 1;
  EXPECT_EQ(h.MoveY(), 7);
  cCharaDef fd = builder::HeroDef();
  fd.m_cFlying = 1;
  cHero& f = world.AddPlayer(fd, 10, 5);
  f.m_rcPos.m_dTop = world.m_ScrollY.m_nLower + 2;
  f.m_dSpeedY = -5;
  f.MoveY();
  EXPECT_DOUBLE_EQ(f.m_rcPos.m_dTop, world.m_ScrollY.m_nLower);
}

TEST(Hero, MoveXWithTheIceFloorEffect) {
  testkit::cTestWorld world(WidePlan());
  cHero& h = world.AddPlayer(builder::HeroDef(), 10, 10);
  h.m_dDecel = 0.1;
  h.m_bDecayImpactX = 1;
  h.m_dImpactX = 1;
  h.m_nFloorKind = 3;
  h.m_nFloorLeft = 5;
  h.m_dFloorFactor = 4;  // adds SubstepsToSeconds(4 / n) x (4 - 1)
  const double x0 = h.m_rcPos.m_dLeft;
  EXPECT_EQ(h.MoveX(), 0);
  const double impact = 1 - 0.1 + (4.0 / 3) / 3 / 60 * 3;
  EXPECT_DOUBLE_EQ(h.m_dImpactX, impact);
  EXPECT_NEAR(h.m_rcPos.m_dLeft - x0, impact, 1e-9);
  h.m_dKnockX = -2;
  h.MoveX();
  EXPECT_DOUBLE_EQ(h.m_dSpeedX, -2);
}

TEST(Hero, FixedHeightJumpStartsOnTheGround) {
  for (int compat845a : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat845A, compat845a);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cHero& h = world.AddPlayer(builder::HeroDef(), 3, 8);
    world.StepFrames(20);
    ASSERT_EQ(h.m_bAirborne, 0);
    const cFlowCmd cmd = JumpCmd(JUMP_FIXED);
    cCmdState s = JumpState(cmd, 10, -3);
    h.m_bJumpDone = 0;
    h.Jump(s);
    EXPECT_EQ(h.m_dSpeedY, -3);
    EXPECT_EQ(h.m_bRising, 1);
    EXPECT_EQ(s.m_bStarted, 1);
    EXPECT_EQ(h.m_nJumpHold, 1);
    h.m_dSpeedY = -1;
    h.Jump(s);  // once a frame
    EXPECT_EQ(h.m_nJumpHold, 1);
  }
}

TEST(Hero, KeyJumpReleasedEarlyIsCut) {
  ScopedKeys keys;
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  KeyedFlow flow;
  const cFlowCmd cmd = JumpCmd(JUMP_BY_KEY);
  cCmdState s = JumpState(cmd, 10, -3);
  // Held for three frames while rising: the hold counts up.
  keys.Press(true);
  h.m_bAirborne = 1;
  h.m_bRising = 1;
  h.m_dSpeedY = -2;
  for (int f = 0; f < 3; ++f) {
    h.m_bJumpDone = 0;
    h.Jump(s);
  }
  EXPECT_EQ(h.m_nJumpHold, 3);
  keys.Press(false);
  h.m_bJumpDone = 0;
  h.Jump(s);
  EXPECT_DOUBLE_EQ(h.m_dSpeedY, -2 * 0.3);
  EXPECT_EQ(h.m_bJumping, 1);
  EXPECT_EQ(h.m_nJumpHold, 0);
  EXPECT_EQ(h.m_bJumpArmed, 1);
  // Released after the hold limit: the speed is left alone.
  keys.Press(true);
  h.m_bJumping = 0;
  h.m_dSpeedY = -2;
  h.m_nJumpHold = 10;
  h.m_bJumpDone = 0;
  h.Jump(s);  // 11: the hold ends
  EXPECT_EQ(h.m_bJumping, 1);
  EXPECT_EQ(h.m_bJumpArmed, 0);
  keys.Press(false);
  h.m_bJumping = 0;
  h.m_nJumpHold = 11;
  h.m_bJumpDone = 0;
  h.Jump(s);
  EXPECT_DOUBLE_EQ(h.m_dSpeedY, -2);
}

TEST(Hero, InertiaJumpHeightFollowsTheImpact) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  // p1 = 30 tenths (1 pixel per sub-step at u = 30) gives 6 half blocks,
  // p3 = 10 tenths (1/3) or less gives 2, in between by proportion.
  const cFlowCmd cmd = JumpCmd(JUMP_BY_INERTIA, 30, 6, 10, 2);
  struct Case {
    double impact;
    int halfBlocks;
  };
  const Case cases[] = {{0, 2}, {1.0 / 3, 2}, {0.5, 4}, {-0.8, 5}, {1.0, 6}, {3, 6}};
  for (const Case& k : cases) {
    cCmdState s = JumpState(cmd, 10, 0);
    h.m_dImpactX = k.impact;
    h.m_bJumpDone = 0;
    h.Jump(s);
    EXPECT_DOUBLE_EQ(s.m_dSpeed, h.JumpSpeedForPixels(16.0 * k.halfBlocks)) << k.impact;
  }
}

TEST(Hero, ARidingHeroJumpsOnTheLastSubStep) {
  for (int compat845a : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat845A, compat845a);
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
    cNpc& lift = world.AddNpc(Walker(), 3, 4);
    const cFlowCmd cmd = JumpCmd(JUMP_FIXED);
    cCmdState s = JumpState(cmd, 10, -3);
    h.m_pRide = &lift;
    h.m_bAirborne = 0;
    world.m_nSubStep = 2;
    h.m_bJumpDone = 0;
    h.Jump(s);
    EXPECT_EQ(h.m_dSpeedY, 0);
    EXPECT_EQ(h.m_pRide, &lift);
    world.m_nSubStep = 3;
    h.m_bJumpDone = 0;
    h.m_nJumpHold = 0;
    h.m_bRising = 0;
    h.Jump(s);
    EXPECT_EQ(h.m_pRide, nullptr);
    EXPECT_DOUBLE_EQ(h.m_dSpeedY, compat845a ? -3 * 1.0199999809265137 : -3);
    EXPECT_EQ(s.m_bStarted, 1);
  }
}

TEST(Hero, RunFlowsRearmsTheJumpWhenNoneWasProcessed) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  h.m_nJumpHold = 4;
  h.m_bJumpArmed = 0;
  h.m_bCeilingHit = 1;
  world.m_bDeathCheck = 1;
  EXPECT_EQ(h.RunFlows(0), 0);
  EXPECT_EQ(world.m_bDeathCheck, 0);
  EXPECT_EQ(h.m_nJumpHold, 0);
  EXPECT_EQ(h.m_bJumpArmed, 1);
  EXPECT_EQ(h.m_bCeilingHit, 0);
  EXPECT_EQ(h.m_nFlowFrames, 1);
}

TEST(Hero, Compat214FlyingHeroTakesTheScrollSpeeds) {
  for (int compat214 : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat214, compat214);
    testkit::cTestWorld world(WidePlan());
    cCharaDef fd = builder::HeroDef();
    fd.m_cFlying = 1;
    cHero& f = world.AddPlayer(fd, 10, 10);
    cHero& w = world.AddPlayer(builder::HeroDef(), 12, 10);
    world.m_ScrollX.m_dSpeed = 1.5;
    world.m_ScrollX.m_bAtLimit = 0;
    world.m_ScrollY.m_dSpeed = 0.5;
    world.m_ScrollY.m_bAtLimit = 0;
    w.m_dSpeedX = w.m_dSpeedY = 2;
    f.RunFlows(0);
    w.RunFlows(0);
    EXPECT_EQ(f.m_dSpeedX, compat214 ? 1.5 : 0);
    EXPECT_EQ(f.m_dSpeedY, compat214 ? 0.5 : 0);
    EXPECT_EQ(w.m_dSpeedX, 0);
    EXPECT_EQ(w.m_dSpeedY, 2);  // a walking hero keeps its vertical speed
  }
}

TEST(Hero, PlayerKeysDriveTheHerosFlowsInTheWorld) {
  ScopedKeys keys;
  CountingSlots slots;
  cFlow f = FlowOf(0, {Cmd(2, 0)});
  f.m_vKeyStep.push_back(Button1());
  f.m_cKeyRepeat = 1;
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  world.AddPlayer(WithFlows(builder::HeroDef(), {f}), 3, 8);
  world.StepFrames(3);
  EXPECT_EQ(Log().count[2], 0);
  keys.Press(true);
  world.StepFrame();
  EXPECT_GE(Log().count[2], 1);
}

TEST(Hero, LinksAndCopies) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  cHero& h = world.AddPlayer(builder::HeroDef(), 3, 2);
  EXPECT_TRUE(h.IsUnlinked(5));
  h.m_lLinked.push_back(5);
  h.m_lLinked.push_back(5);
  EXPECT_FALSE(h.IsUnlinked(5));
  h.RemoveLink(5);
  EXPECT_TRUE(h.IsUnlinked(5));
  h.m_nFacing = 0;
  h.SavePrevFacing();
  EXPECT_EQ(h.m_nPrevFacing, 0);
  h.m_vSysCmds.push_back(Cmd(3, 0));
  cHero copy(h);
  EXPECT_EQ(copy.m_vSysCmds.size(), 1u);
  EXPECT_EQ(copy.m_HitC.m_nW, h.m_HitC.m_nW);
  EXPECT_EQ(copy.m_vHitRects.size(), 4u);
  cHero other;
  other = h;
  EXPECT_EQ(other.m_pKeys, h.m_pKeys);
  EXPECT_EQ(other.m_nId, h.m_nId);
}

namespace {

class LightDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(false);
    testing_support::MakeSurface(&target, 640, 480, 1);
    testing_support::MakeSurface(&light, 1280, 960, 31);
  }
  void TearDown() override {
    DDReleaseSurface(&light);
    DDReleaseSurface(&target);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }
  DDSURFACEDATA target, light;
};

}  // namespace

TEST_F(LightDrawing, TheLightWindowIsCentredOnTheHero) {
  testkit::cTestWorld world(FloorPlan(3, 0.9));
  world.m_pLightSurface = &light;
  struct Case {
    int mode, left, top, facing, viewPx;
    int x, y;  // the light pixel drawn at the target's corner
  };
  const Case cases[] = {
      {1, 304, 224, 1, 0, 320, 240},    // 1280 / 2 - 16 - 304, 960 / 2 - 16 - 224
      {2, 304, 224, 1, 10, 326, 240},   // moved by 16 - 10 toward the facing
      {4, 304, 224, 0, 10, 314, 240},   // facing left
      {1, -1000, 900, 1, 0, 640, 0},    // held inside the surface
  };
  for (const Case& k : cases) {
    cCharaDef d = builder::HeroDef();
    d.m_cSightShape = static_cast<uint8_t>(k.mode);
    cHero& h = world.AddPlayer(d, 3, 2);
    h.m_rcScreen.m_nLeft = k.left;
    h.m_rcScreen.m_nTop = k.top;
    h.m_nFacing = k.facing;
    h.m_nViewPx = k.viewPx;
    DDFillSurface(&light, 31);
    DDBoxFill(&light, k.x, k.y, 1, 1, 30);
    DDFillSurface(&target, 1);
    h.DrawLight(&target);
    EXPECT_EQ(At(0, 0), Colour(30)) << k.mode << " " << k.left;
    EXPECT_EQ(At(1, 0), Colour(31));
    g_Heroes.clear();
    g_Heroes.reserve(4);
  }
  cHero& none = world.AddPlayer(builder::HeroDef(), 3, 2);  // light mode 0
  DDFillSurface(&target, 1);
  none.DrawLight(&target);
  EXPECT_EQ(At(0, 0), Colour(1));
}

TEST(Hero, FirstHitBoxByTheDefinitionsChoice) {
  // Walking body 16x24 at (8, 8) in the cell; choice 0 the hit range 16x24
  // on the bottom, 1 the versus-shot range 12x8, 2 the hero-shot box 16x16,
  // 3 the whole cell; all but 0 centred.
  struct Case {
    int choice, offX, offY, w, h;
  };
  const Case cases[] = {{0, 0, 0, 16, 24}, {1, 2, 4, 12, 8}, {2, 0, 0, 16, 16}, {3, -8, -8, 32, 32}};
  for (const Case& k : cases) {
    testkit::cTestWorld world(FloorPlan(3, 0.9));
    cCharaDef d = builder::HeroDef();
    d.m_cHitRange = static_cast<uint8_t>(k.choice);
    cHero& h = world.AddPlayer(d, 3, 2);
    EXPECT_EQ(h.m_HitA.m_nOffX, k.offX) << k.choice;
    EXPECT_EQ(h.m_HitA.m_nOffY, k.offY) << k.choice;
    EXPECT_EQ(h.m_HitA.m_nW, k.w) << k.choice;
    EXPECT_EQ(h.m_HitA.m_nH, k.h) << k.choice;
  }
}
