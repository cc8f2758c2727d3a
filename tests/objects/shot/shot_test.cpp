// Shots and swords stepped in the test world: the range countdown and its
// rescale, lifetime, range end, scroll following, acceleration, the stage
// edge, swords' placement and timing, the block test, links and the lists.
#include <cmath>
#include <vector>

#include "shot_fixture.h"

using namespace objects_test;

namespace {

constexpr int kX0 = 320 + 5 * 32;  // a stage pixel inside the play area
constexpr int kY0 = 320 + 2 * 32;

struct ShotWorld {
  testkit::cTestWorld world;
  cNpc* owner;
  explicit ShotWorld(int level = 1, int columns = 20) : world(Plan(level, columns)) {
    AddCellHero(world, builder::HeroDef(), 0, 8);
    owner = &AddAwake(world, Flyer(), 3, 3);
  }
  static testkit::cWorldPlan Plan(int level, int columns) {
    testkit::cWorldPlan p = FloorPlan(level);
    for (std::string& r : p.rows) r.resize(columns, r[0]);
    return p;
  }
};

}  // namespace

TEST(ShotSetup, RangeCountdownAndItsOneFrameRescale) {
  struct Case {
    int level, size, range;
    double vx, vy, speed;
    int countdown;
    double velX, velY;  // per sub-step
  } cases[] = {
      {1, 1, 2, 5, 0, 5, 3, 5, 0},         // (32 - 16) / 5
      {1, 1, 2, 30, 0, 30, 1, 16, 0},      // within one frame: 16 pixels in it
      {1, 1, 2, 15, -15, 21.2, 1, 8, -8},  // rescaled along both axes
      {1, 1, 0, 5, 0, 5, 1, 5, 0},         // nothing to cover: n sub-steps
      {3, 1, 4, -6, 0, 6, 24, -2, 0},      // n = 3: 48 / 2
      {1, 2, 4, 8, 0, 8, 4, 8, 0},         // a 32-pixel shot: (64 - 32) / 8
      {1, 1, 2, 0, 0, 30, 1, 0, 0},        // spawn velocity (0, 0) stays 0
      {1, 1, 2, 5, 0, 0, 1, 5, 0},         // speed 0: n sub-steps
  };
  for (const Case& c : cases) {
    ShotWorld w(c.level);
    cEdShot e = PlainShot();
    e.m_cSize = static_cast<int8_t>(c.size);
    e.m_cUseRange = 1;
    ShotSpawn sp = SpawnAt(kX0, kY0, c.vx, c.vy, c.speed);
    sp.m_nRange = c.range;
    cShot& s = AddShotTo(w.world, *w.owner, e, sp);
    SCOPED_TRACE(testing::Message() << "range " << c.range << " speed " << c.speed << " level " << c.level);
    EXPECT_EQ(s.m_nRange, c.countdown);
    EXPECT_NEAR(s.m_dVelX, c.velX, 1e-9);
    EXPECT_NEAR(s.m_dVelY, c.velY, 1e-9);
    EXPECT_EQ(s.m_nW, 16 * c.size);
  }
}

TEST(ShotSetup, FacingFactionHitBoxAndScale) {
  ShotWorld w;
  g_PlayStage.m_nCharaShotW = 10;
  g_PlayStage.m_nCharaShotH = 6;
  w.owner->m_nFacing = 1;
  cEdShot e = PlainShot();
  e.m_cSize = 2;
  e.m_cFaction = 5;  // replaced by the owner's faction
  cShot& right = AddShotTo(w.world, *w.owner, e, SpawnAt(kX0, kY0, 0, 3));
  EXPECT_EQ(right.m_nFacing, 1);  // the owner's when the x velocity is 0
  EXPECT_EQ(right.m_nPassGroup, w.owner->m_nPassGroup);
  EXPECT_EQ(right.m_nW, 32);
  // The hit box is centred in the 16-pixel cell, then scaled.
  EXPECT_EQ(right.m_nHitX, 2 * (8 - 5));
  EXPECT_EQ(right.m_nHitY, 2 * (8 - 3));
  EXPECT_EQ(right.m_nHitW, 20);
  EXPECT_DOUBLE_EQ(right.m_rcHit.m_dLeft, kX0 + 6);
  EXPECT_DOUBLE_EQ(right.m_rcHit.m_dRight, kX0 + 6 + 19);
  e.m_cUserFaction = 0;
  cShot& left = AddShotTo(w.world, *w.owner, e, SpawnAt(kX0, kY0, -1, 0));
  EXPECT_EQ(left.m_nFacing, 0);
  EXPECT_EQ(left.m_nPassGroup, 5);
  EXPECT_EQ(w.world.m_vFactionShots[5].size(), 1u);
  g_PlayStage.SetDefaultBoxes();
}

TEST(ShotSetup, AccelerationIsSplitAlongTheVelocity) {
  ShotWorld w(2);
  cEdShot e = PlainShot();
  e.m_cAccel = 1;
  e.m_sAccel = 10;
  e.m_sAccelStep = 10;
  ShotSpawn sp = SpawnAt(kX0, kY0, 6, 8);
  sp.m_nIndex = 1;  // (10 + 10) x 0.1 / 2 = 1.0
  cShot& both = AddShotTo(w.world, *w.owner, e, sp);
  EXPECT_NEAR(both.m_dAccel, 1.0, 1e-12);
  EXPECT_NEAR(both.m_dImpactX, 0.6 / 2 / 60, 1e-12);
  EXPECT_NEAR(both.m_dImpactY, 0.8 / 2 / 60, 1e-12);
  sp = SpawnAt(kX0, kY0, -4, 0);
  cShot& one = AddShotTo(w.world, *w.owner, e, sp);
  EXPECT_NEAR(one.m_dImpactX, -(1.0 / 2) / 2 / 60, 1e-12);
  EXPECT_EQ(one.m_dImpactY, 0);
  // Stepped: the velocity grows by the acceleration, the move by it twice.
  const double x0 = one.m_rcPos.m_dLeft;
  w.world.StepFrame();
  const double a = -(1.0 / 2) / 2 / 60;
  EXPECT_NEAR(one.m_dVelX, -2 + 2 * a, 1e-12);
  EXPECT_NEAR(one.m_rcPos.m_dLeft - x0, (-2 + a + a) + (-2 + 2 * a + a), 1e-9);
}

TEST(ShotUpdate, LifetimeEndsTheShot) {
  ShotWorld w;
  cEdShot e = PlainShot();
  e.m_cUseLife = 1;
  ShotSpawn sp = SpawnAt(kX0, kY0, 1, 0);
  sp.m_nLife = 1;  // 6 sub-steps
  AddShotTo(w.world, *w.owner, e, sp);
  w.world.StepFrames(6);
  EXPECT_EQ(w.world.m_lShots.size(), 1u);
  w.world.StepFrame();
  EXPECT_TRUE(w.world.m_lShots.empty());
  EXPECT_TRUE(w.world.m_vFactionShots[w.owner->m_nPassGroup].empty());
}

TEST(ShotUpdate, RangeEndRemovesOrStops) {
  for (int stay : {0, 1}) {
    ShotWorld w;
    cEdShot e = PlainShot();
    e.m_cUseRange = 1;
    e.m_cStopAtRange = static_cast<int8_t>(stay);
    e.m_cTrajectory = 9;
    ShotSpawn sp = SpawnAt(kX0, kY0, 5, 0);
    sp.m_nRange = 2;  // 3 sub-steps
    cShot& s = AddShotTo(w.world, *w.owner, e, sp);
    w.world.StepFrames(4);
    SCOPED_TRACE(stay);
    if (!stay) {
      EXPECT_TRUE(w.world.m_lShots.empty());
      continue;
    }
    ASSERT_EQ(w.world.m_lShots.size(), 1u);
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, kX0 + 15);
    EXPECT_EQ(s.m_Settings.m_cTrajectory, 0);
    w.world.StepFrames(5);
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, kX0 + 15);
  }
}

TEST(ShotUpdate, ScrollFollowingAndCompat214) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat214, compat);
    ShotWorld w(1, 60);
    w.world.m_ScrollX.m_bAuto = 1;
    w.world.m_ScrollX.m_dSpeed = 2;
    cEdShot e = PlainShot();
    e.m_cScrollSync = 1;
    e.m_cUseRange = 1;
    e.m_cStopAtRange = 1;
    ShotSpawn sp = SpawnAt(kX0, kY0, 3, 0);
    sp.m_nRange = 2;  // (32 - 16) / 3 = 5 sub-steps
    cShot& s = AddShotTo(w.world, *w.owner, e, sp);
    const double follow = compat ? 0 : 2;
    w.world.StepFrames(5);
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, kX0 + 5 * (3 + follow)) << compat;
    // Stopped: the scroll is followed whatever Compat214 says.
    w.world.StepFrame();
    const double stop = s.m_rcPos.m_dLeft;
    w.world.StepFrames(3);
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, stop + 6) << compat;
  }
}

TEST(ShotUpdate, ShotAtTheLeftEdgeStaysAtZero) {
  ShotWorld w;
  cEdShot e = PlainShot();
  e.m_cUseLife = 1;
  ShotSpawn sp = SpawnAt(5, kY0, -3, 0);
  sp.m_nLife = 10;
  cShot& s = AddShotTo(w.world, *w.owner, e, sp);
  // Moved by hand: at the outer edge the stage's out-of-area test would
  // take it.
  for (int f = 0; f < 4; ++f) {
    ASSERT_EQ(s.Update(), 0);
    s.MoveX();
  }
  EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, 0);
  EXPECT_EQ(s.m_nBlockL, 0);
  EXPECT_EQ(s.m_nFacing, 0);
}

TEST(ShotBlocks, PassThroughAndTheGridOfAWideShot) {
  testkit::cWorldPlan plan = FloorPlan();
  plan.rows[2][7] = '#';
  testkit::cTestWorld world(plan);
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& owner = AddAwake(world, Flyer(), 3, 3);
  const int bx = testkit::cTestWorld::BlockPx(7), by = testkit::cTestWorld::BlockPx(2);
  cEdShot e = PlainShot();
  // A 64-pixel shot whose corners are in columns 6 and 8: only its middle
  // column of points lies in the block.
  e.m_cSize = 4;
  cShot& wide = AddShotTo(world, owner, e, SpawnAt(bx - 31, by + 1, 0, 0));
  EXPECT_EQ(wide.HitsBlock(), 1);
  EXPECT_FALSE(wide.HitsBlockAtCorners());
  e.m_cShotOpt17 = 1;  // passes blocks
  cShot& through = AddShotTo(world, owner, e, SpawnAt(bx - 31, by + 1, 0, 0));
  EXPECT_EQ(through.HitsBlock(), 0);
  e = PlainShot();
  cShot& small = AddShotTo(world, owner, e, SpawnAt(bx - 10, by + 4, 0, 0));
  EXPECT_EQ(small.HitsBlock(), 1);
  cShot& clear = AddShotTo(world, owner, e, SpawnAt(bx - 17, by + 4, 0, 0));
  EXPECT_EQ(clear.HitsBlock(), 0);
  // Outside the block map nothing is read.
  cShot& outside = AddShotTo(world, owner, e, SpawnAt(0, 0, 0, 0));
  outside.m_rcPos = {-100, -100, -85, -85};
  EXPECT_EQ(outside.HitsBlock(), 0);
  // Stepped, the wide and the small shot end at the block and the one at
  // the outer edge leaves the area: the passing and the clear one stay.
  world.StepFrame();
  ASSERT_EQ(world.m_lShots.size(), 2u);
  EXPECT_EQ(&world.m_lShots.front(), &through);
  EXPECT_EQ(&world.m_lShots.back(), &clear);
}

TEST(ShotLinks, TargetAndOwnerLinksFollowTheStoredShot) {
  ShotWorld w;
  cNpc& target = AddAwake(w.world, Flyer(), 10, 3);
  w.owner->SetTarget(1, &target, 1);
  cEdShot e = PlainShot();
  e.m_cTargetB = 1;
  e.m_cTrajectory = 3;
  cShot& aimed = AddShotTo(w.world, *w.owner, e, SpawnAt(kX0, kY0, 1, 0));
  e.m_cTrajectory = 0;
  cShot& plain = AddShotTo(w.world, *w.owner, e, SpawnAt(kX0, kY0, 1, 0));
  EXPECT_EQ(aimed.m_pTarget, &target);
  EXPECT_EQ(plain.m_pTarget, nullptr);
  ASSERT_EQ(target.m_vShotLinks.size(), 1u);
  EXPECT_EQ(target.m_vShotLinks[0].m_pObj, &aimed);
  EXPECT_EQ(w.owner->m_vShotLinks.size(), 2u);
  // Removal unlinks; a character that goes clears the shots' pointers.
  w.world.RemoveShot(w.world.m_lShots.begin());
  EXPECT_TRUE(target.m_vShotLinks.empty());
  EXPECT_EQ(w.owner->m_vShotLinks.size(), 1u);
  w.owner->UnlinkAll();
  EXPECT_EQ(plain.m_pOwner, nullptr);
  // A copy keeps the links' pointers but is not linked itself.
  cShot copy(plain);
  EXPECT_EQ(copy.m_pOwner, nullptr);
  EXPECT_EQ(copy.m_Settings.m_cTargetB, 1);
}

// A character's shots leave its link list in any order, each without a
// search: the list always holds exactly the shots still there, and every
// shot knows its place in it.
TEST(ShotLinks, ManyShotsLeaveTheirOwnerInAnyOrder) {
  ShotWorld w;
  std::vector<cShot*> shots;
  for (int i = 0; i < 9; ++i) shots.push_back(&AddShotTo(w.world, *w.owner, PlainShot(), SpawnAt(kX0, kY0, 1, 0)));
  // A temporary copy of a linked shot is linked nowhere: its end takes nothing off.
  { cShot copy(*shots[0]); }
  ASSERT_EQ(w.owner->m_vShotLinks.Count(), 9);
  for (int gone : {4, 0, 8, 5}) {
    cShot* s = shots[static_cast<size_t>(gone)];
    w.world.RemoveShot(*s);
    shots[static_cast<size_t>(gone)] = nullptr;
    int left = 0;
    for (cShot* k : shots) {
      if (!k) continue;
      ++left;
      ASSERT_GE(k->m_nOwnerLinkAt, 0);
      ASSERT_LT(k->m_nOwnerLinkAt, w.owner->m_vShotLinks.Count());
      EXPECT_EQ(w.owner->m_vShotLinks[k->m_nOwnerLinkAt], (cShotLink{k, kShotLinkOwner}));
    }
    EXPECT_EQ(w.owner->m_vShotLinks.Count(), left);
  }
  w.owner->UnlinkAll();
  for (cShot* k : shots) {
    if (k) {
      EXPECT_EQ(k->m_pOwner, nullptr);
    }
  }
  EXPECT_TRUE(w.owner->m_vShotLinks.empty());
}

TEST(Sword, PlacementKindsFlipsAndOffsets) {
  struct Case {
    int side, facing, flipX, flipY;
    int dx, dy;  // from the owner's left and top
    int swordFacing;
  } cases[] = {
      {0, 1, 1, 0, 32 - 4, 16 - 5 + 2, 1},   // in front, right: x offset subtracted
      {0, 1, 0, 1, 32 + 4, 16 - 5 - 2, 1},   // y subtracted with flip-y
      {0, 0, 1, 1, -20 + 4, 16 - 5 + 2, 0},  // facing left: both added
      {1, 1, 1, 0, -20 - 4, 16 - 5 + 2, 0},  // behind, turned round
      {1, 0, 1, 0, 32 + 4, 16 - 5 + 2, 1},  {2, 1, 0, 0, 16 - 10 + 4, -10 + 2, 1},  // above
      {3, 0, 0, 0, 16 - 10 + 4, 32 + 2, 0},                                         // below
  };
  for (const Case& c : cases) {
    ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, c.side, 4, 2, c.flipX, c.flipY, 1)})});
    ShotWorld w;
    w.owner->m_nFacing = c.facing;
    cEdShot e = PlainShot();
    cShot& s = AddShotTo(w.world, *w.owner, e, SpawnAt(0, 0, 0, 0), SHOT_CMD_SWORD);
    EXPECT_EQ(s.m_bShot, 0);
    EXPECT_EQ(s.UpdateSword(), 0);
    SCOPED_TRACE(testing::Message() << "side " << c.side << " facing " << c.facing);
    // The owner's screen rectangle plus the scroll: whole pixels.
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dLeft, std::trunc(w.owner->m_rcPos.m_dLeft) + c.dx);
    EXPECT_DOUBLE_EQ(s.m_rcPos.m_dTop, std::trunc(w.owner->m_rcPos.m_dTop) + c.dy);
    EXPECT_EQ(s.m_nFacing, c.swordFacing);
    EXPECT_EQ(s.m_nW, 20);
  }
}

TEST(Sword, FramesAdvanceAndTheSwordEnds) {
  ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, 0, 0, 0, 0, 0, 1), SwordFrame(30, 12, 0, 0, 0, 0, 0, 1)})});
  ShotWorld w;
  cEdShot e = PlainShot();
  e.m_cSize = 2;
  cShot& s = AddShotTo(w.world, *w.owner, e, SpawnAt(0, 0, 0, 0), SHOT_CMD_SWORD);
  // A frame of 0.1 s lasts while 6 is at least the counter: 7 sub-steps.
  w.world.StepFrames(7);
  EXPECT_EQ(s.m_nSwordFrame, 1);
  w.world.StepFrame();
  EXPECT_EQ(s.m_nW, 60);  // the second frame at scale 2
  EXPECT_EQ(s.m_nHitH, 24);
  w.world.StepFrames(5);
  EXPECT_EQ(w.world.m_lShots.size(), 1u);
  w.world.StepFrame();
  EXPECT_TRUE(w.world.m_lShots.empty());
}

TEST(Sword, OwnerGoneEndsTheSword) {
  ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, 0, 0, 0, 0, 0, 50)})});
  ShotWorld w;
  AddShotTo(w.world, *w.owner, PlainShot(), SpawnAt(0, 0, 0, 0), SHOT_CMD_SWORD);
  w.world.StepFrame();
  ASSERT_EQ(w.world.m_lShots.size(), 1u);
  w.owner->UnlinkAll();
  g_Npcs.remove_if([&](const cNpc& c) { return &c == w.owner; });
  w.world.m_vFactionCharas[1].clear();
  w.world.StepFrame();
  EXPECT_TRUE(w.world.m_lShots.empty());
}
