// Contact of characters with the block map on a small builder stage: walls
// on either side (aligned and not, with and without the exact push), the
// "kills the hero" block, the flying modes, the probe points at each scale,
// landing, the ground snap and the hero's view limits.
#include <gtest/gtest.h>

#include <string>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/scene_harness.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

// Stage blocks sit 10 cells into the map: the pixel of a stage column or row.
constexpr int At(int block) { return (block + 10) * 32; }

class StageContactTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    InstallStageServices();
    builder::WriteDemoMedia(m_dir.path());
    ResetProgramState();
    bDirectStage = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    g_SystemData.Compat912 = g_SystemData.Compat677 = g_SystemData.Compat793 = 0;
  }
  void TearDown() override {
    g_SystemData.Compat912 = g_SystemData.Compat677 = g_SystemData.Compat793 = 0;
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
  }

  // A 20x15 stage with ground along row 14, a solid wall cell at (5, 5), a
  // deadly cell at (12, 5), the hero and an enemy placed out of the way.
  cStage* Enter() {
    builder::cStageBuilder& s = project_.AddStage("T", 20, 15);
    const int ground = s.AddBlock(builder::SolidBlock(1));
    cBlockDef deadly = builder::SolidBlock(2);
    deadly.m_cCollision = 2;
    const int kill = s.AddBlock(deadly);
    s.BlockRow(ground, 0, 19, 14);
    s.Block(ground, 5, 5);
    s.Block(kill, 12, 5);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
    s.Chara(s.AddChara(builder::EnemyDef("e", 1, 3, 10)), 18, 1);
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    project_.Write(m_dir.path());
    EXPECT_EQ(PlayStageFile("data\\stg4\\T.stg4", 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nGameMode = 3;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    Step();
    return LiveStage();
  }
  // Puts a character's box of w x h at scale 1 (or `scale`) at (left, top).
  static void Place(cChara& c, double left, double top, int w = 32, int h = 32, int scale = 1) {
    c.m_Def.m_cScale = static_cast<uint8_t>(scale);
    c.m_nBaseW = w;
    c.m_nBaseH = h;
    c.m_nW = w * (scale > 0 ? scale : 1);
    c.m_nH = h * (scale > 0 ? scale : 1);
    c.m_bFlying = 0;
    c.m_nMoveMode = 1;
    c.m_dSpeedX = c.m_dSpeedY = c.m_dImpactX = c.m_dImpactY = 0;
    c.m_bPushedL = c.m_bPushedR = 0;
    c.m_rcPos.m_dLeft = left;
    c.m_rcPos.m_dTop = top;
    c.RefreshRectX();
    c.RefreshRectY();
  }
  cHero& Hero() { return g_Heroes.front(); }
  cNpc& Enemy() { return g_Npcs.front(); }

  builder::cProjectBuilder project_;
};

TEST_F(StageContactTest, WallsOnEitherSidePushOutByTheCellRule) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  ASSERT_FALSE(g_Npcs.empty());
  const int wallL = At(5), wallR = At(5) + 31, row = At(5);
  struct Case {
    const char* name;
    bool enemy;        // side 1 instead of the hero
    int wallCol;       // 5 the solid cell, 12 the deadly one
    double left;       // box of 32x32 at this left, top at the wall's row
    double speedX;
    int exact;         // Compat912
    int result;
    double leftAfter;
    int pushedL, pushedR;
  };
  const int dl = At(12), dr = At(12) + 31;
  const Case cases[] = {
      // Left wall: the left edge goes to the next cell boundary (a whole cell when aligned).
      {"left unaligned", false, 5, wallR - 11, -1, 0, 0, wallR + 1, 1, 0},
      {"left aligned", false, 5, wallL, -1, 0, 0, wallL + 32, 1, 0},
      {"left exact", false, 5, wallR - 11, -1, 1, 0, wallR + 1, 1, 0},
      // Right wall: back by right mod 32, then 0.1 out; exact: one whole pixel.
      {"right unaligned", false, 5, wallL - 31 + 10, 1, 0, 0, wallL - 31 - 0.1, 0, 1},
      {"right aligned", false, 5, wallL - 31, 1, 0, 0, wallL - 31 - 0.1, 0, 1},
      {"right exact", false, 5, wallL - 31 + 10, 1, 1, 0, wallL - 32, 0, 1},
      // The deadly cell kills the hero from either side and stops the enemy
      // without the fine step (the right side one whole pixel further).
      {"deadly left hero", false, 12, dr - 11, -1, 0, 2, dr - 11, 0, 0},
      {"deadly right hero", false, 12, dl - 21, 1, 0, 2, dl - 21, 0, 0},
      {"deadly left enemy", true, 12, dr - 11, -1, 0, 0, dr + 1, 1, 0},
      {"deadly right enemy", true, 12, dl - 21, 1, 0, 0, dl - 32, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_SystemData.Compat912 = c.exact;
    cChara& ch = c.enemy ? static_cast<cChara&>(Enemy()) : Hero();
    Place(ch, c.left, row);
    ch.m_dSpeedX = c.speedX;
    ch.m_dImpactX = 3;
    EXPECT_EQ(stage->CollideBlocksX(ch), c.result);
    EXPECT_NEAR(ch.m_rcPos.m_dLeft, c.leftAfter, 1e-9);
    EXPECT_EQ(ch.m_bPushedL, c.pushedL);
    EXPECT_EQ(ch.m_bPushedR, c.pushedR);
    if (c.pushedL || c.pushedR) {
      EXPECT_EQ(ch.m_dImpactX, 0);
      EXPECT_EQ(ch.m_nLastBlockSide, c.pushedL ? 0 : 1);
      EXPECT_EQ(ch.m_rcPos.m_dRight, ch.m_rcPos.m_dLeft + 31);
    }
  }
}

TEST_F(StageContactTest, FlyingModesAndTheDeadlyBlockFromAboveAndBelow) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  cHero& h = Hero();
  // Inside the solid wall cell: mode 0 passes, mode 2 dies, mode 1 is pushed.
  const struct {
    int mode, result, pushed;
  } modes[] = {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    Place(h, At(5) + 20, At(5));
    h.m_bFlying = 1;
    h.m_nMoveMode = static_cast<uint8_t>(m.mode);
    EXPECT_EQ(stage->IsPlaceBlocked(h), m.mode == 0 ? 0 : 1);
    EXPECT_EQ(stage->CollideBlocksX(h), m.result);
    EXPECT_EQ(h.m_bPushedL + h.m_bPushedR, m.pushed);
    EXPECT_EQ(stage->IsPlaceBlocked(h), m.mode == 2 ? 1 : 0);
  }
  // The deadly cell met by the head or the feet: the hero dies, the enemy
  // takes it as solid (lands on it, or bumps its head).
  for (bool enemy : {false, true}) {
    SCOPED_TRACE(enemy ? "enemy" : "hero");
    cChara& c = enemy ? static_cast<cChara&>(Enemy()) : h;
    Place(c, At(12), At(5) - 20);
    c.m_dSpeedY = 2;
    EXPECT_EQ(stage->CollideBlocksY(c), enemy ? 0 : 2);
    if (enemy) {
      EXPECT_EQ(c.m_rcPos.m_dTop, At(5) - 32);
      EXPECT_EQ(c.m_bPushedB, 1);
      ASSERT_TRUE(c.m_pFootBlock);
      EXPECT_EQ(c.m_pFootBlock->m_cCollision, 2);
    }
    Place(c, At(12), At(5) + 20);
    c.m_dSpeedY = -2;
    EXPECT_EQ(stage->CollideBlocksY(c), enemy ? 0 : 2);
    if (enemy) { EXPECT_EQ(c.m_rcPos.m_dTop, At(6)); }
  }
}

TEST_F(StageContactTest, ProbePointsGrowWithTheScale) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  cHero& h = Hero();
  const int solid = At(5) / 32 + ((At(5) / 32) << stage->m_ScrollX.m_nShift);
  // A vertical line of base height 32 from two cells above the wall: scale 1
  // probes y0 and y0+31 (both free), scale 2 also y0+62 (the wall).
  for (int scale : {0, 1, 2, 3}) {
    SCOPED_TRACE(scale);
    Place(h, 0, 0, 32, 32, scale);
    const int cell = stage->ProbeBlockLine(h, At(5) + 4, At(3) + 2, At(5) + 4, At(3) + 2 + 200);
    EXPECT_EQ(cell == solid, scale >= 2);
  }
  // A horizontal line of base width 64 across three cells, the wall in the
  // middle: its two ends miss it, the three feet points find it.
  Place(h, At(4) + 16, At(5) - 32 + 0, 64, 32, 1);
  h.m_rcPos.m_dBottom = At(5) + 8;
  EXPECT_NE(stage->ProbeBlockLine(h, At(4) + 16, At(5) + 8, At(4) + 16 + 63, At(5) + 8), solid);
  EXPECT_EQ(stage->ProbeFeet(h), solid);
  // A scale of 0 probes as 1 (no division by zero).
  h.m_Def.m_cScale = 0;
  EXPECT_EQ(stage->ProbeFeet(h), solid);
  // A slanted line probes nothing; points far outside the map read edge cells.
  EXPECT_EQ(stage->ProbeBlockLine(h, 10, 10, 40, 50), 0);
  EXPECT_GE(stage->ProbeBlockLine(h, -500, 100000, -500, 100000), 0);
  // The four corners: the solid corner wins.
  EXPECT_EQ(stage->ProbeCorners(14, 14, 15, 15, 0), solid);
}

TEST_F(StageContactTest, LandingWhileRisingNeedsTheSwitch) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  cHero& h = Hero();
  for (int compat : {0, 1}) {
    SCOPED_TRACE(compat);
    g_SystemData.Compat677 = compat;
    Place(h, At(8), At(14) - 32 + 6);
    h.m_dSpeedY = -1;
    h.m_bAirborne = 1;
    EXPECT_EQ(stage->CollideBlocksY(h), 0);
    EXPECT_EQ(h.m_rcPos.m_dTop, compat ? At(14) - 32 : At(14) - 32 + 6);
    EXPECT_EQ(h.m_bAirborne, compat ? 0 : 1);
    EXPECT_EQ(h.m_dSpeedY, compat ? 0 : -1);
  }
  // Falling it lands, and stepping off into the air counts the air timer up
  // to the in-air threshold.
  Place(h, At(8), At(14) - 32 + 6);
  h.m_dSpeedY = 1;
  EXPECT_EQ(stage->CollideBlocksY(h), 0);
  ASSERT_TRUE(h.m_pFootBlock);
  EXPECT_EQ(h.m_pFootSeen, h.m_pFootBlock);
  Place(h, At(8), At(10));
  h.m_dSpeedY = 1;
  h.m_bAirborne = 0;
  h.m_nAirTimer = 0;
  for (int i = 1; i < g_PlayStage.m_nAirSteps; ++i) stage->CollideBlocksY(h);
  EXPECT_EQ(h.m_bAirborne, 0);
  EXPECT_EQ(h.m_pFootBlock, nullptr);
  stage->CollideBlocksY(h);
  EXPECT_EQ(h.m_bAirborne, 1);
}

TEST_F(StageContactTest, GroundSnapFollowsTheGroundOrAddsOne) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  cHero& h = Hero();
  const double m = steps::CountD();
  const struct {
    int compat;
    double top, speedY;
    int airborne;
    double after;
  } cases[] = {
      {0, At(14) - 32, 0, 0, 7 / m},          // ground 4 pixels below: snap
      {0, At(14) - 32 - 8, 0, 0, 0},          // too high above the ground
      {0, At(14) - 32, 0, 1, 0},              // in the air
      {0, At(14) - 32, -1, 0, -1},            // rising
      {1, At(10), 0.5, 1, 1.5},               // the switch: +1 whenever not rising
      {1, At(10), -1, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    g_SystemData.Compat793 = c.compat;
    Place(h, At(8), c.top);
    h.m_dSpeedY = c.speedY;
    h.m_bAirborne = c.airborne;
    h.m_pRide = nullptr;
    stage->StickToGround(h);
    EXPECT_DOUBLE_EQ(h.m_dSpeedY, c.after);
  }
}

TEST_F(StageContactTest, TheHeroKeptInTheViewAndFallingOutOfItsBottom) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  cHero& h = Hero();
  // Without an automatic scroll a walking hero is not held.
  Place(h, stage->m_ScrollX.m_dPos - 50, At(5));
  EXPECT_EQ(stage->KeepHeroInViewX(h), 0);
  EXPECT_EQ(h.m_bPushedL, 0);
  stage->m_ScrollX.m_bAuto = stage->m_ScrollY.m_bAuto = 1;
  EXPECT_EQ(stage->KeepHeroInViewX(h), 0);
  EXPECT_EQ(h.m_rcPos.m_dLeft, stage->m_ScrollX.m_dPos);
  EXPECT_EQ(h.m_bPushedL, 1);
  Place(h, stage->m_ScrollX.m_dPos + 700, At(5));
  EXPECT_EQ(stage->KeepHeroInViewX(h), 0);
  EXPECT_EQ(h.m_rcPos.m_dLeft, stage->m_ScrollX.m_dPos + 640 - 32 - 1);
  EXPECT_EQ(h.m_bPushedR, 1);
  // Below the view: a walker dies, a flyer is held at the bottom.
  Place(h, stage->m_ScrollX.m_dPos + 100, stage->m_ScrollY.m_dPos + 470);
  EXPECT_EQ(stage->KeepHeroInViewY(h), 2);
  h.m_bFlying = 1;
  EXPECT_EQ(stage->KeepHeroInViewY(h), 0);
  EXPECT_EQ(h.m_rcPos.m_dTop, stage->m_ScrollY.m_dPos + 480 - 32 - 1);
  stage->m_ScrollX.m_bAuto = stage->m_ScrollY.m_bAuto = 0;
}

}  // namespace
