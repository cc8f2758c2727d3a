// Block probes, the screen rectangle, visibility and area tests, the jump
// arithmetic and warps.
#include <cmath>

#include "database/play_stage_view.h"
#include "objects_fixture.h"
#include "project/stage_sub_records.h"

using namespace objects_test;

namespace {

// A 32 x 32 body at an exact position. The 3 and 2 given to Setup shift the picture against the
// body, which the screen rectangles below depend on. The position is set before the clamp calls
// because they derive the right and bottom edges and the cells from it.
cStageObj Body(double x, double y, int group = 1) {
  cStageObj o;
  o.Setup(1, 1, 0, group, 0, nullptr, 0, 3, 2, 32, 32, 32, 32, 0, 0, 0);
  o.m_rcPos.m_dLeft = x;
  o.m_rcPos.m_dTop = y;
  o.ClampX(-1);  // no clamp: only the right edge and the cells
  o.ClampY(-1);
  return o;
}

// Stands in for the stage's condition check and refuses every block.
bool FailingConditions(const cBlockDef&) { return false; }

}  // namespace

// Each body is placed so that one chosen corner decides the result. Edges are inclusive, so a body
// at x0 + 32 covers x0 + 32 to x0 + 63 and misses column 0, while one at x0 + 31.9 still has its
// left edge there.
TEST(Probe, CornersFindSolidBlocksForTheGroup) {
  testkit::cWorldPlan plan;
  cBlockDef pass = builder::SolidBlock(2);
  pass.m_cPassFaction = 3;
  cBlockDef cond = builder::SolidBlock(3);
  cond.m_vCond.push_back(cCond{});
  plan.legend['p'] = pass;
  plan.legend['c'] = cond;
  plan.rows = {"#...", "....", "p..c"};
  testkit::cTestWorld world(plan);
  const double x0 = testkit::cTestWorld::BlockPx(0), y0 = testkit::cTestWorld::BlockPx(0);

  EXPECT_TRUE(Body(x0 + 16, y0 + 16).HitsBlockAtCorners());   // top-left corner in '#'
  EXPECT_FALSE(Body(x0 + 32, y0).HitsBlockAtCorners());       // just right of it
  EXPECT_TRUE(Body(x0 + 31.9, y0).HitsBlockAtCorners());      // its left edge touches column 0
  // Bottom-left corner in the passable block: stops group 1, not group 3.
  EXPECT_TRUE(Body(x0, y0 + 40, 1).HitsBlockAtCorners());
  // The top edge at y0 + 40 is in the empty row 1 and the bottom at y0 + 71 in row 2, so only the
  // bottom-left corner meets the passable block.
  cStageObj passer = Body(x0 + 1, y0 + 40, 3);
  EXPECT_FALSE(passer.HitsBlockAtCorners());
  EXPECT_FALSE(passer.CornerBlockHasAttr());
  // A block whose conditions fail stops nobody; holding, it stops.
  const cStageObj nearCond = Body(x0 + 90, y0 + 40);
  // The body spans x0 + 90 to x0 + 121, columns 2 and 3, so its bottom-right corner is in the
  // conditional block.
  g_PlayStageView.BlockConditionsHold = FailingConditions;
  EXPECT_FALSE(nearCond.HitsBlockAtCorners());
  // With no hook the conditions count as met and the block stops the body. Clearing it also keeps
  // the failing hook out of later tests, as it is global.
  g_PlayStageView.BlockConditionsHold = nullptr;
  EXPECT_TRUE(nearCond.HitsBlockAtCorners());
  EXPECT_EQ(nearCond.CornerBlockHasAttr(), nearCond.HitsBlockAtCorners());
}

TEST(Probe, OutsideTheMapCountsAsEmpty) {
  testkit::cWorldPlan plan;
  plan.rows = {"#"};
  testkit::cTestWorld world(plan);
  // The map is 21 x 21 cells with a pitch of 32: a column past the map's
  // width must not read the next row's cells.
  EXPECT_EQ(world.BlockAt(10, 10) != nullptr, true);
  EXPECT_EQ(world.BlockAt(-1, 10), nullptr);
  // Column 42 of row 9 would be index 9 * 32 + 42 = 330, the same as 10 * 32 + 10, where the solid
  // block is. Only a check of the column itself keeps the two apart.
  EXPECT_EQ(world.BlockAt(10 + 32, 9), nullptr);
  EXPECT_EQ(world.BlockAt(10, 21), nullptr);
  EXPECT_FALSE(Body(-100, -100).HitsBlockAtCorners());
  EXPECT_FALSE(Body(5000, 5000).HitsBlockAtCorners());
}

// The rows differ in where fractions are dropped. Walking at 390.5, the scroll is cut to 400 first
// and the result -12.5 is cut to -12; flying over still axes, both positions are cut first, 390 -
// 400 - 3 = -13. Flying along with a running scroll works on the full difference, 96.5 and 88.7,
// and gives 96 and 89.
TEST(Screen, RectangleTruncationByCase) {
  testkit::cTestWorld world(FloorPlan());
  world.m_ScrollX.m_dPos = 400.7;
  world.m_ScrollY.m_dPos = 330.2;
  struct Row {
    const char* name;
    int flying, sync, runX, runY;
    double x, y;
    int left, top;
  } rows[] = {
      {"walking", 0, 0, 1, 1, 500.2, 420.9, 97, 88},
      {"walking left of the view", 0, 0, 0, 0, 390.5, 420.9, -12, 88},
      {"flying, still axes", 1, 0, 0, 0, 500.2, 420.9, 97, 88},
      {"flying, still, left of the view", 1, 0, 0, 0, 390.5, 420.9, -13, 88},
      {"flying, running, following", 1, 1, 1, 1, 500.2, 420.9, 96, 89},
      {"flying, running, not following", 1, 0, 1, 0, 500.2, 420.9, 97, 88},
  };
  for (const Row& r : rows) {
    // All three fields are set in every pass, because the world is shared by the rows and an axis
    // runs only with the scroll on, a speed and no limit reached.
    world.m_ScrollX.m_bAuto = r.runX;
    world.m_ScrollX.m_dSpeed = r.runX ? 1 : 0;
    world.m_ScrollX.m_bAtLimit = 0;
    world.m_ScrollY.m_bAuto = r.runY;
    world.m_ScrollY.m_dSpeed = r.runY ? 1 : 0;
    world.m_ScrollY.m_bAtLimit = 0;
    cStageObj o = Body(r.x, r.y);
    o.m_bFlying = r.flying;
    o.m_bSyncScroll = r.sync;
    o.UpdateScreenRect();
    EXPECT_EQ(o.m_rcScreen.m_nLeft, r.left) << r.name;
    EXPECT_EQ(o.m_rcScreen.m_nTop, r.top) << r.name;
    EXPECT_EQ(o.m_rcScreen.m_nRight, r.left + 31) << r.name;
    EXPECT_EQ(o.m_rcScreen.m_nBottom, r.top + 31) << r.name;
  }
  // An axis held at its limit does not count as running.
  world.m_ScrollX.m_bAuto = 1;
  world.m_ScrollX.m_dSpeed = 1;
  world.m_ScrollX.m_bAtLimit = 1;
  cStageObj o = Body(500.2, 420.9);
  o.m_bFlying = 1;
  o.m_bSyncScroll = 1;
  o.UpdateScreenRect();
  // 97 is the result for a still axis; a running one would give 96 as in the table.
  EXPECT_EQ(o.m_rcScreen.m_nLeft, 97);
}

TEST(Screen, OnScreenAndOverlap) {
  testkit::cTestWorld world(FloorPlan());
  world.m_ScrollX.m_dPos = 320;
  world.m_ScrollY.m_dPos = 320;
  EXPECT_TRUE(Body(320 - 31, 320).IsOnScreen());   // right edge on the view's left
  EXPECT_FALSE(Body(320 - 32, 320).IsOnScreen());
  EXPECT_FALSE(Body(960, 320).IsOnScreen());       // 320 + 640 is not > 960
  EXPECT_TRUE(Body(959.5, 320).IsOnScreen());
  EXPECT_FALSE(Body(400, 800).IsOnScreen());
  // A true argument waives the test of its axis, x first and then y. This body is below the view
  // but within it sideways, and the next one is the reverse.
  EXPECT_TRUE(Body(400, 800).IsOnScreenAxes(false, true));
  EXPECT_TRUE(Body(0, 400).IsOnScreenAxes(true, false));
  const cStageObj o = Body(400, 400);
  // The right and bottom edges are 431 and inclusive, so sharing that single pixel is an overlap
  // and starting at 432 is not.
  EXPECT_TRUE(o.OverlapsRect(431, 431, 500, 500));
  EXPECT_FALSE(o.OverlapsRect(432, 400, 500, 500));
}

TEST(Area, InsideTheStageAndOutOfAreaBySide) {
  testkit::cTestWorld world(FloorPlan());  // x: area 320..960, outer 1280; y: 320..640, 960
  world.m_ScrollX.m_dPos = 320;
  world.m_ScrollY.m_dPos = 320;
  EXPECT_TRUE(Body(320, 320).IsInsideStage(false));
  EXPECT_FALSE(Body(319.5, 320).IsInsideStage(false));
  EXPECT_TRUE(Body(319.5, 320).IsInsideStage(true));
  // The right edge is 1248 + 31 = 1279, the last pixel inside the outer limit of 1280; one pixel
  // further is out.
  EXPECT_TRUE(Body(1248, 320).IsInsideStage(true));
  EXPECT_FALSE(Body(1249, 320).IsInsideStage(true));

  // A side's flag takes a body out once it is wholly two blocks, 64 pixels, past the view: on the
  // right from 960 + 64 = 1024, on the left when its right edge is below 320 - 64 = 256, so 231 is
  // out and 261 is not. Without flags only reaching the outer edge counts.
  struct Row {
    const char* side;
    int l, r, t, b;
    double x, y;
    bool out;
  } rows[] = {
      {"left", 1, 0, 0, 0, 200, 400, true},    {"left", 1, 0, 0, 0, 230, 400, false},
      {"right", 0, 1, 0, 0, 1024, 400, true},  {"right", 0, 1, 0, 0, 1023, 400, false},
      {"bottom", 0, 0, 0, 1, 400, 864, true},  {"bottom", 0, 0, 0, 1, 400, 863, false},
      {"top", 0, 0, 1, 0, 400, 224, true},     {"top", 0, 0, 1, 0, 400, 225.5, false},
      {"none", 0, 0, 0, 0, 200, 400, false},   {"outer left", 0, 0, 0, 0, 0, 400, true},
      {"outer bottom", 0, 0, 0, 0, 400, 928, true},
  };
  for (const Row& r : rows) {
    cStageSetting area;
    area.Set(r.l, r.r, r.t, r.b, 2, 2, 2, 2);
    cStageObj o = Body(r.x, r.y);
    EXPECT_EQ(o.IsOutOfArea(area), r.out) << r.side << " " << r.x << "," << r.y;
    // The on-screen flag overrides every side, even for the rows that were out a moment ago.
    o.m_bOnScreen = 1;
    EXPECT_FALSE(o.IsOutOfArea(area)) << r.side;
  }
}

TEST(Jump, ArithmeticAtLevelOne) {
  testkit::cTestWorld world(FloorPlan(1, 1.0));
  cChara enemy;
  enemy.m_nSide = 1;
  EXPECT_DOUBLE_EQ(enemy.JumpSpeedForPixels(0), -1.0);  // one sub-step of rise
  // Four half blocks are 64 pixels. Losing 1 of speed per step, the rise solves a quadratic whose
  // root holds 1 + 8 * 64 = 513, which gives about -11.82.
  const double v = (-1.0 - std::sqrt(513.0)) / 2;
  EXPECT_DOUBLE_EQ(enemy.JumpSpeedFromHeight(4), v);
  EXPECT_EQ(JumpFramesFromSpeed(v), 12);  // trunc(1 + 11.82)
  EXPECT_EQ(enemy.JumpTenthsFromHeight(4), 3);
  EXPECT_EQ(HalfBlocksToPixels(-3), -48);
  EXPECT_DOUBLE_EQ(SubstepsToSeconds(120), 2.0);
}

// With the switch on, the hero's speed is multiplied by 0.965, here from about -11.82 to -11.41.
// Before that both sides must agree, which shows that the switch and not the side alone brings the
// factor in.
TEST(Jump, TheOldHeroFactorAppliesToTheHerosSideOnly) {
  testkit::cTestWorld world(FloorPlan(1, 1.0));
  cChara hero, enemy;
  hero.m_nSide = 0;
  enemy.m_nSide = 1;
  const double plain = enemy.JumpSpeedForPixels(64);
  EXPECT_DOUBLE_EQ(hero.JumpSpeedForPixels(64), plain);
  ScopedSwitch s(g_SystemData.Compat845C, 1);
  EXPECT_DOUBLE_EQ(hero.JumpSpeedForPixels(64), plain * (0.99 - 0.025 * 1.0));
  EXPECT_DOUBLE_EQ(enemy.JumpSpeedForPixels(64), plain);
}

// A negative height or gravity would put a negative number under the root, and no gravity leaves
// nothing to divide by. The result has to be caught before it becomes an integer, since converting
// a NaN or an infinity is undefined in C++.
TEST(Jump, NoRealResultGivesZeroes) {
  struct Row {
    double gravity;
    int halfBlocks;
  } rows[] = {{0, 4}, {1, -4}, {-1, 4}};
  for (const Row& r : rows) {
    testkit::cTestWorld world(FloorPlan(3, r.gravity));
    cChara c;
    c.m_nSide = 1;
    const double v = c.JumpSpeedFromHeight(static_cast<int8_t>(r.halfBlocks));
    EXPECT_EQ(v, 0) << r.gravity << " " << r.halfBlocks;
    EXPECT_EQ(c.JumpTenthsFromHeight(static_cast<int8_t>(r.halfBlocks)), 0);
  }
  testkit::cTestWorld world(FloorPlan(3, 0));
  EXPECT_EQ(JumpFramesFromSpeed(0), 0);    // 0 / 0
  EXPECT_EQ(JumpFramesFromSpeed(-3), 0);   // -3 / 0
}

// Block numbers count from the play area, which starts at cell 10, so 3 and 2 become 13 and 12.
// The body's offsets of 4 and 6 are added, and a further 0.5 on x only: 420.5 and 390.
TEST(Warp, ToABlockOfThePlayArea) {
  testkit::cTestWorld world(FloorPlan());
  cNpc c;
  c.cChara::Setup(1, 1, 0, 1, 0, nullptr, 0, 4, 6, 24, 26, 32, 32, 0, 0, 0);
  c.m_Def.m_cScale = 1;
  c.WarpToBlock(3, 2, 1);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, 13 * 32 + 4 + 0.5);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 12 * 32 + 6);
  EXPECT_EQ(c.m_nBlockL, 13);
  // The bottom edge is 390 + 26 - 1 = 415, and the shift by 5 divides by the cell size of 32,
  // giving row 12.
  EXPECT_EQ(c.m_nBlockB, (12 * 32 + 6 + 25) >> 5);
}
