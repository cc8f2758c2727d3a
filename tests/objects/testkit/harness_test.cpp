// Characters stepped in the test world: falls and jumps at a level above 1
// against hand-worked values, block contact, the order of a frame, and
// identical results from identical worlds.
#include <cstring>

#include "objects_fixture.h"
#include "platform/core/random.h"

using namespace objects_test;

namespace {

// Level 3 with gravity 0.9: n = 3, g = 0.1 per sub-step, limit 6 per sub-step.
testkit::cWorldPlan Level3Plan() { return FloorPlan(3, 0.9); }

}  // namespace

TEST(World, FreeFallFollowsTheSubStepSums) {
  testkit::cTestWorld world(Level3Plan());
  AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& c = AddAwake(world, Walker(), 5, 0);
  const double y0 = c.m_rcPos.m_dTop;
  // After k sub-steps the speed is 0.1 k and the fall 0.1 k (k + 1) / 2.
  const double falls[] = {0.6, 2.1, 4.5, 7.8};
  for (double fall : falls) {
    world.StepFrame();
    EXPECT_NEAR(c.m_rcPos.m_dTop - y0, fall, 1e-9);
  }
  EXPECT_NEAR(c.m_dSpeedY, 1.2, 1e-9);
  EXPECT_EQ(world.m_nSubStepCount, 12);
}

TEST(World, FallingBodiesLandOnTheFloor) {
  testkit::cTestWorld world(Level3Plan());
  AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& c = AddAwake(world, Walker(), 5, 0);
  world.StepFrames(60);
  // The floor is row 9 of the play area: its top at 320 + 288 = 608. A body
  // on it sinks by gravity into the floor's row and is raised out again.
  for (int f = 0; f < 10; ++f) {
    world.StepFrame();
    EXPECT_EQ(static_cast<int>(c.m_rcPos.m_dBottom), 607);
    EXPECT_EQ(c.m_bAirborne, 0);
    EXPECT_LT(c.m_dSpeedY, 0.5);
    EXPECT_TRUE(c.IsOnGround());
  }
}

TEST(World, AJumpRisesToTheHeightAskedFor) {
  testkit::cWorldPlan plan = Level3Plan();
  testkit::cTestWorld world(plan);
  AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& c = AddAwake(world, Walker(), 5, 8);
  world.StepFrames(30);  // settle on the floor
  ASSERT_EQ(c.m_bAirborne, 0);
  const double ground = c.m_rcPos.m_dTop;
  // 63 pixels: v = (-0.1 - sqrt(0.1 x 504.1)) / 2 = -3.6, and the speeds
  // 3.5, 3.4, ... 0.1 add up to 63 over 35 sub-steps.
  c.m_dSpeedY = c.JumpSpeedForPixels(63);
  EXPECT_NEAR(c.m_dSpeedY, -3.6, 1e-12);
  EXPECT_EQ(JumpFramesFromSpeed(-3.6), 39);
  double apex = ground;
  for (int f = 0; f < 12; ++f) {
    world.StepFrame();
    if (c.m_rcPos.m_dTop < apex) apex = c.m_rcPos.m_dTop;
  }
  EXPECT_NEAR(ground - apex, 63, 1e-6);
}

TEST(World, CeilingAndWallStopTheBody) {
  testkit::cWorldPlan plan = Level3Plan();
  plan.rows[3] = "......#.............";
  plan.rows[8] = "..........#.........";
  testkit::cTestWorld world(plan);
  AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& c = AddAwake(world, Walker(), 6, 8);
  world.StepFrames(10);
  c.m_dSpeedY = c.JumpSpeedForPixels(140);
  for (int f = 0; f < 30 && !c.m_bCeilingHit; ++f) world.StepFrame();
  // Stopped under the block of row 3, at the top of row 4.
  ASSERT_EQ(c.m_bCeilingHit, 1);
  EXPECT_GE(c.m_rcPos.m_dTop, testkit::cTestWorld::BlockPx(4));
  EXPECT_LT(c.m_rcPos.m_dTop, testkit::cTestWorld::BlockPx(4) + 8);
  world.StepFrames(60);
  ASSERT_EQ(c.m_bAirborne, 0);
  // Pushed right into the block of column 10: the run of the flows sets the
  // speed afresh every sub-step, so a steady impact does the pushing.
  c.m_dImpactX = 1;
  c.m_dDecel = 0;
  world.StepFrames(60);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, testkit::cTestWorld::BlockPx(10) - 32);
  EXPECT_EQ(c.m_dSpeedX, 0);
  EXPECT_EQ(c.m_nLastBlockSide, 1);
}

TEST(World, AFrameRunsTheSubStepsInOrder) {
  testkit::cTestWorld world(FloorPlan(2));
  AddCellHero(world, builder::HeroDef(), 0, 0);
  AddAwake(world, Walker(), 5, 0);
  world.StepFrame();
  const std::vector<std::string> expected = {
      "s1 frame",   "s1 conditions", "s1 life",  "s1 prepare", "s1 scroll", "s1 hero flows", "s1 chara flows",
      "s1 shots",   "s1 hits",       "s1 items", "s2 conditions", "s2 life", "s2 prepare",  "s2 scroll",
      "s2 hero flows", "s2 chara flows", "s2 shots", "s2 hits", "s2 items"};
  EXPECT_EQ(world.Probe(), expected);
}

TEST(World, WithoutAHeroNothingMoves) {
  testkit::cTestWorld world(FloorPlan(2));
  cNpc& c = AddAwake(world, Walker(), 5, 0);
  const double y = c.m_rcPos.m_dTop;
  world.StepFrames(3);
  EXPECT_EQ(c.m_rcPos.m_dTop, y);
}

TEST(World, LifeCountersRemoveTheirCharacters) {
  testkit::cTestWorld world(FloorPlan(2));
  AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& c = AddAwake(world, Walker(), 5, 0);
  c.m_nLife = 3;  // sub-steps
  world.StepFrames(2);
  ASSERT_EQ(g_Npcs.size(), 0u);
  EXPECT_TRUE(world.m_vFactionCharas[1].empty());
}

namespace {

// Positions and speeds of every character after a run.
std::vector<double> RunWorld(int level) {
  testkit::cWorldPlan plan = FloorPlan(level, 0.7);
  plan.rows[6] = "....##.....#..##....";
  testkit::cTestWorld world(plan);
  AddCellHero(world, builder::HeroDef(), 1, 0);
  for (int i = 0; i < 12; ++i) {
    cNpc& c = AddAwake(world, i % 3 ? Walker() : Flyer(2), i + 3, i % 5);
    c.m_dSpeedX = 0.37 * (i - 6) / level;
    c.m_dKnockY = i % 4 ? 0 : -0.9;
    c.m_dImpactX = 0.11 * i;
    c.m_bDecayImpactX = 1;
    c.m_dDecel = 0.003;
  }
  for (int f = 0; f < 90; ++f) {
    world.StepFrame();
    for (cNpc& c : g_Npcs) c.m_dSpeedX += (plat::rand() % 7 - 3) * 0.01;
  }
  std::vector<double> out;
  for (cNpc& c : g_Npcs) {
    out.push_back(c.m_rcPos.m_dLeft);
    out.push_back(c.m_rcPos.m_dTop);
    out.push_back(c.m_dSpeedX);
    out.push_back(c.m_dSpeedY);
  }
  return out;
}

}  // namespace

TEST(World, TwoRunsOfOneWorldGiveIdenticalDoubles) {
  for (int level : {1, 10}) {
    const std::vector<double> a = RunWorld(level), b = RunWorld(level);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << level;
  }
}
