// Contact with block characters on a small builder stage: riding one down,
// squeezed against a wall, fast and slow falls onto one, pushed from both
// sides and carried up, a flyer pushed out on the other axis; each under the
// three switches that may change it. Also a block character taken off the
// stage inside a walk is no longer ridden.
#include <gtest/gtest.h>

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

// The switch sets every case runs under.
struct cSwitches {
  const char* name;
  int c808, c818A, c839;
};
constexpr cSwitches kSwitchSets[] = {{"none", 0, 0, 0}, {"808", 1, 0, 0}, {"818A", 0, 1, 0}, {"839", 0, 0, 1}};

class BlockCharaContactTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    InstallStageServices();
    builder::WriteDemoMedia(m_dir.path());
    ResetProgramState();
    bDirectStage = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    Switch({"none", 0, 0, 0});
  }
  void TearDown() override {
    Switch({"none", 0, 0, 0});
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
  }
  static void Switch(const cSwitches& s) {
    g_SystemData.Compat808 = s.c808;
    g_SystemData.Compat818A = s.c818A;
    g_SystemData.Compat839 = s.c839;
  }

  // A 20x15 stage with ground along row 14 and a wall in column 10, rows 3 to 9.
  cStage* Enter() {
    builder::cStageBuilder& s = project_.AddStage("T", 20, 15);
    const int ground = s.AddBlock(builder::SolidBlock(1));
    s.BlockRow(ground, 0, 19, 14);
    for (int row = 3; row <= 9; ++row) s.Block(ground, 10, row);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 12);
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    project_.Write(m_dir.path());
    EXPECT_EQ(PlayStageFile("data\\stg4\\T.stg4", 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nGameMode = 3;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    Step();
    return LiveStage();
  }
  // A fresh ordinary character of w x h at (left, top), standing still, its
  // previous box the same.
  static cNpc& Walker(double left, double top, int w = 32, int h = 32) {
    cNpc& c = g_Npcs.emplace_back();
    c.m_nId = 500;
    c.m_nSide = 1;
    c.m_bActive = 1;
    c.m_nW = c.m_nBaseW = w;
    c.m_nH = c.m_nBaseH = h;
    c.m_bAirborne = 0;
    Move(c, left, top);
    c.SavePrevRect();
    return c;
  }
  // A block character; its previous box lies one step back along its speed.
  static cNpc& Block(int id, double left, double top, int w, int h, double vx = 0, double vy = 0) {
    cNpc& k = g_Npcs.emplace_back();
    k.m_nId = id;
    k.m_nSide = 1;
    k.m_bActive = 1;
    k.m_Def.m_cBlockChara = 1;
    k.m_nW = w;
    k.m_nH = h;
    k.m_dSpeedX = vx;
    k.m_dSpeedY = vy;
    Move(k, left - vx, top - vy);
    k.SavePrevRect();
    Move(k, left, top);
    return k;
  }
  static void Move(cChara& c, double left, double top) {
    c.m_rcPos.m_dLeft = left;
    c.m_rcPos.m_dTop = top;
    c.RefreshRectX();
    c.RefreshRectY();
  }
  // Leaves only the stage's hero in the lists.
  static void Clear() { g_Npcs.clear(); }

  builder::cProjectBuilder project_;
};

TEST_F(BlockCharaContactTest, RidingABlockCharacterDownKeepsTheRideWithinFivePixels) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  struct Case {
    double gap;     // how far the block character went down this step (the
                    // strip under the feet reaches bottom + 5: a gap of 4)
    double knockY;  // the rider's vertical knock-back
    bool rides;
  } cases[] = {{3, 0, true}, {4, 0, true}, {5, 0, false}, {3, -2, false}};
  for (const cSwitches& sw : kSwitchSets)
    for (const Case& k : cases) {
      SCOPED_TRACE(sw.name);
      Switch(sw);
      Clear();
      cNpc& block = Block(900, At(3), At(8) + k.gap, 64, 32, 0, k.gap);
      cNpc& rider = Walker(At(3) + 16, At(8) - 32);
      rider.m_pRide = &block;
      rider.m_nRideId = 900;
      rider.m_dKnockY = k.knockY;
      EXPECT_EQ(stage->CollideBlockCharas(rider), 0);
      EXPECT_EQ(rider.m_pRide == &block, k.rides) << k.gap;
      EXPECT_EQ(rider.m_rcPos.m_dTop, At(8) - 32);
      if (k.rides) {
        EXPECT_EQ(rider.m_rcRide.m_dTop, At(8) + k.gap);
        EXPECT_EQ(rider.m_bBumped, 0);
      } else {
        EXPECT_EQ(rider.m_bBumped, 1);
        EXPECT_EQ(rider.m_nBumpId, 900);
        EXPECT_EQ(rider.m_dBumpX, At(3));
      }
    }
}

TEST_F(BlockCharaContactTest, PushedIntoAWallTheCharacterIsSqueezed) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  for (const cSwitches& sw : kSwitchSets) {
    SCOPED_TRACE(sw.name);
    Switch(sw);
    Clear();
    // The character stood 2 pixels into the wall; the wall contact pushed it
    // out to the left. Then a block character from the left pushes it back.
    cNpc& c = Walker(At(10) - 30, At(5));
    c.m_dSpeedX = 1;
    EXPECT_EQ(stage->CollideBlocksX(c), 0);
    ASSERT_EQ(c.m_bPushedR, 1);
    Block(900, c.m_rcPos.m_dLeft - 60, At(5), 64, 32, 4, 0);
    EXPECT_EQ(stage->CollideBlockCharas(c), 2);
    EXPECT_EQ(c.m_bPushedL, 1);
  }
}

TEST_F(BlockCharaContactTest, FastFallsLandAndSlowOnesMeetTheSide) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const double m = steps::CountD();
  struct Case {
    const char* name;
    double speedY;
    int h;          // the falling character's height
    bool landsPlain, lands839;
  } cases[] = {
      {"fast", 30, 32, true, true},
      {"slow", 2 / m, 32, false, false},
      // Its previous bottom was below the block character's: only the
      // switch that leaves that comparison out lets it land.
      {"fast and tall", 30, 64, false, true},
  };
  for (const cSwitches& sw : kSwitchSets)
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(sw.name) + " " + k.name);
      Switch(sw);
      Clear();
      cNpc& block = Block(900, At(3), At(8), 64, k.h == 64 ? 16 : 32);
      cNpc& c = Walker(At(3) + 16, At(8) - 40, 32, k.h);
      Move(c, At(3) + 16, At(8) - 10);  // fell 30 pixels in this step
      c.m_dSpeedY = k.speedY;
      c.m_bJumping = c.m_bAirborne = 1;
      EXPECT_EQ(stage->CollideBlockCharas(c), 0);
      const bool lands = sw.c839 ? k.lands839 : k.landsPlain;
      EXPECT_EQ(c.m_pRide == &block, lands);
      if (lands) {
        EXPECT_EQ(c.m_rcPos.m_dTop, At(8) - k.h);
        EXPECT_EQ(c.m_dSpeedY, 0);
        EXPECT_EQ(c.m_bJumping + c.m_bAirborne, 0);
        EXPECT_EQ(c.m_nRideId, 900);
      } else {
        // Met on its right edge: put beside the block character, half a
        // pixel clear.
        EXPECT_EQ(c.m_bPushedR, 1);
        EXPECT_EQ(c.m_rcPos.m_dLeft, At(3) - 32 - 0.5);
        EXPECT_EQ(c.m_rcPos.m_dTop, At(8) - 10);
      }
    }
}

TEST_F(BlockCharaContactTest, PushedFromBothSidesItIsCarriedUpNotSqueezed) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const double x0 = At(4), y0 = At(6);
  for (const cSwitches& sw : kSwitchSets) {
    SCOPED_TRACE(sw.name);
    Switch(sw);
    Clear();
    // Two block characters over the upper corners, one from each side.
    Block(901, x0 - 60, y0 - 20, 64, 31, 0, -1);
    Block(902, x0 + 28, y0 - 20, 64, 31);
    cNpc& c = Walker(x0, y0);
    c.m_dKnockY = -3;
    EXPECT_EQ(stage->CollideBlockCharas(c), 0);
    EXPECT_EQ(c.m_rcPos.m_dLeft, x0);
    EXPECT_EQ(c.m_rcPos.m_dTop, y0 + 11);  // right under the first one
    EXPECT_EQ(c.m_dSpeedY, -1);
    EXPECT_EQ(c.m_bJumping, 1);
    EXPECT_EQ(c.m_bPushedL + c.m_bPushedR, 0);
    EXPECT_EQ(c.m_dKnockY, sw.c808 ? -3 : 0);
  }
}

TEST_F(BlockCharaContactTest, StepOutOfAWallFollowsAppliedPushesOrThePushFlags) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  for (const cSwitches& sw : kSwitchSets) {
    SCOPED_TRACE(sw.name);
    Switch(sw);
    Clear();
    // One pixel short of the wall; the ceiling contact of this step left its
    // push flag. A block character from the left pushes it 2.5 pixels into
    // the wall: the step-out takes back 15 x 0.1 on the applied side, and
    // with the flag switch also upwards.
    cNpc& c = Walker(At(10) - 33, At(5));
    c.m_bPushedT = 1;
    const double left = c.m_rcPos.m_dLeft;
    Block(900, left - 60, At(5), 64, 32, 4, 0);
    EXPECT_EQ(stage->CollideBlockCharas(c), 0);
    EXPECT_NEAR(c.m_rcPos.m_dLeft, left + 4.5 - 1.5, 1e-9);
    EXPECT_NEAR(c.m_rcPos.m_dTop, sw.c818A ? At(5) - 1.5 : At(5), 1e-9);
    EXPECT_EQ(c.m_bBumped, 1);
    EXPECT_EQ(c.m_nBumpId, 900);
  }
}

TEST_F(BlockCharaContactTest, AFlyerIsPushedOutOnTheOtherAxisByABlockCharacterMovingAway) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const double x0 = At(4), y0 = At(6);
  struct Case {
    int mode;
    double blockSpeedX;
    int result;
    double left, top;
  } cases[] = {
      {1, -2, 0, x0, y0 + 20 - 32},  // moving away: out upwards instead
      {1, 2, 0, x0 + 4, y0},         // moving in: pushed along
      {2, -2, 2, x0, y0},            // dies on the touch
  };
  for (const cSwitches& sw : kSwitchSets)
    for (const Case& k : cases) {
      SCOPED_TRACE(sw.name);
      Switch(sw);
      Clear();
      Block(900, x0 - 60, y0 + 20, 64, 41, k.blockSpeedX, 0);
      cNpc& c = Walker(x0, y0);
      c.m_bFlying = 1;
      c.m_nMoveMode = static_cast<uint8_t>(k.mode);
      EXPECT_EQ(stage->CollideBlockCharas(c), k.result) << k.mode << k.blockSpeedX;
      EXPECT_EQ(c.m_rcPos.m_dLeft, k.left);
      EXPECT_EQ(c.m_rcPos.m_dTop, k.top);
      EXPECT_EQ(c.m_bPushedL, 0 + (k.blockSpeedX > 0 || k.mode == 2 ? 1 : 0));
    }
  // Mode 0 passes through block characters.
  Clear();
  Block(900, x0 - 60, y0 + 20, 64, 41);
  cNpc& ghost = Walker(x0, y0);
  ghost.m_bFlying = 1;
  ghost.m_nMoveMode = 0;
  EXPECT_EQ(stage->IsBlockCharaAt(ghost, -1), 0);
  EXPECT_EQ(stage->CollideBlockCharas(ghost), 0);
  EXPECT_EQ(ghost.m_rcPos.m_dLeft, x0);
  ghost.m_nMoveMode = 1;
  EXPECT_EQ(stage->IsBlockCharaAt(ghost, -1), 1);
  EXPECT_EQ(stage->IsBlockCharaAt(ghost, 900), 0);
}

TEST_F(BlockCharaContactTest, ARisingCharacterStopsUnderABlockCharacterUnlessInAWall) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const double kb = At(6) + 31;  // the block character's bottom
  struct Case {
    const char* name;
    double left;  // the character's left; the block character starts 16 further left
    double blockSpeedY;
    bool applied;
  } cases[] = {{"still", At(4), 0, true},
               {"rising", At(4), -2, true},
               // A rising block character does not stop a character whose
               // corner lies in a wall of the map.
               {"rising, corner in the wall", At(10) - 20, -2, false}};
  for (const cSwitches& sw : kSwitchSets)
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(sw.name) + " " + k.name);
      Switch(sw);
      Clear();
      Block(900, k.left - 16, At(6), 64, 32, 0, k.blockSpeedY);
      cNpc& c = Walker(k.left, kb + 3);
      Move(c, k.left, kb - 4);  // rose 7 pixels into it
      c.m_dSpeedY = -7;
      c.m_dKnockY = -1;
      c.m_bJumping = 1;
      EXPECT_EQ(stage->CollideBlockCharas(c), 0);
      if (k.applied) {
        EXPECT_EQ(c.m_rcPos.m_dTop, kb + 1);
        EXPECT_EQ(c.m_dSpeedY, k.blockSpeedY);
        EXPECT_EQ(c.m_bCeilingHit, 1);
        EXPECT_EQ(c.m_dKnockY, sw.c808 ? -1 : 0);
      } else {
        EXPECT_EQ(c.m_rcPos.m_dTop, kb - 4);
        EXPECT_EQ(c.m_dSpeedY, -7);
      }
    }
}

TEST_F(BlockCharaContactTest, ABlockCharacterRemovedInsideAWalkIsNoLongerRidden) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  Clear();
  cNpc& block = Block(900, At(3), At(8), 64, 32);
  cNpc& rider = Walker(At(3) + 16, At(8) - 32);
  rider.m_pRide = &block;
  rider.m_nRideId = 900;
  rider.m_nHp = 10;
  {
    cNpcWalk walk(*stage);
    block.m_nHp = 0;
    stage->m_fnDefeatDouble = [](cNpc&) { return 0; };
    EXPECT_EQ(stage->RemoveDefeated(), 0);
    EXPECT_EQ(g_Npcs.size(), 2u);  // only marked while the walk runs
    EXPECT_EQ(stage->CollideBlockCharas(rider), 0);
    EXPECT_EQ(rider.m_pRide, nullptr);
    EXPECT_EQ(rider.m_bBumped, 1);
  }
  stage->m_fnDefeatDouble = nullptr;
  ASSERT_EQ(g_Npcs.size(), 1u);
  EXPECT_EQ(&g_Npcs.front(), &rider);
}

// Riders that never reach a contact test again (a character passing through
// blocks, the hero between sub-steps) must not keep pointing at a block
// character that left the list; a ride on another one stays.
TEST_F(BlockCharaContactTest, ABlockCharacterErasedLeavesNoRiderOnIt) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  ASSERT_FALSE(g_Heroes.empty());
  Clear();
  cNpc& gone = Block(900, At(3), At(8), 64, 32);
  cNpc& stays = Block(901, At(6), At(8), 64, 32);
  cNpc& onGone = Walker(At(3) + 16, At(8) - 32);
  cNpc& onStays = Walker(At(6) + 16, At(8) - 32);
  cHero& hero = g_Heroes.front();
  onGone.m_pRide = hero.m_pRide = &gone;
  onStays.m_pRide = &stays;
  stage->RemoveNpc(gone);
  ASSERT_EQ(g_Npcs.size(), 3u);
  EXPECT_EQ(onGone.m_pRide, nullptr);
  EXPECT_EQ(hero.m_pRide, nullptr);
  EXPECT_EQ(onStays.m_pRide, &stays);
  // Marked inside a walk, the rider is let go when the walk sweeps it.
  onStays.m_pRide = hero.m_pRide = &stays;
  {
    cNpcWalk walk(*stage);
    stage->RemoveNpc(stays);
  }
  ASSERT_EQ(g_Npcs.size(), 2u);
  EXPECT_EQ(onStays.m_pRide, nullptr);
  EXPECT_EQ(hero.m_pRide, nullptr);
}

}  // namespace
