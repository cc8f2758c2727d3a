// The block under the hero's feet (springs, jump cut, speed factor, pushes,
// the block's item), items touched by the hero and riders carried along.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/item_def.h"
#include "database/play_stage_view.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "tools/builder/project/project_builder.h"

namespace {

// A stage whose item taking is recorded; the answer is m_nResult.
class TakingStage : public cStage {
 public:
  int OnItemTaken(cItem& item, cHero&) override {
    m_vTaken.push_back(item.m_Def.m_strName);
    return m_nResult;
  }
  std::vector<std::string> m_vTaken;
  int m_nResult = 0;
};

class FootItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_PlayStage.m_vItemPalette;
    if (!g_PlayStageView.m_pItemPalette) g_PlayStageView.m_pItemPalette = &g_PlayStage.m_vItemPalette;
    g_PlayStage.SetHitCheckLevel(2);
    g_PlayStage.m_dStepGravity = 0.5;
    g_SystemData.Compat845C = g_SystemData.Compat845D = 0;
    g_Items.clear();
    g_Npcs.clear();
    hero_.m_pFootBlock = &block_;
    hero_.m_bAirborne = 0;
  }
  void TearDown() override {
    g_PlayStage.m_vItemPalette = saved_;
    g_Items.clear();
    g_Npcs.clear();
    g_SystemData.Compat845D = 0;
  }
  // The foot block's effect.
  void Effect(int kind, int value) {
    block_.m_cSpecial = static_cast<uint8_t>(kind);
    block_.m_nSpecialX = value;
  }

  TakingStage stage_;
  cBlockDef block_ = builder::SolidBlock(1);
  cHero hero_;
  decltype(g_PlayStage.m_vItemPalette) saved_;
};

TEST_F(FootItemsTest, ASpringThrowsTheHeroUpAndAJumpCutBlockCutsTheJump) {
  Effect(1, 4);  // 4 half blocks: 64 pixels
  EXPECT_EQ(stage_.ApplyFootBlock(hero_), 0);
  // v = (-g - sqrt(g (8h + g))) / 2 with g = 0.5 a sub-step, h = 64.
  const double v = (-0.5 - std::sqrt(0.5 * (8 * 64 + 0.5))) / 2;
  EXPECT_DOUBLE_EQ(hero_.m_dSpeedY, v);
  EXPECT_EQ(hero_.m_nJumpHold, 18);  // trunc(n - v / g) = trunc(2 + 16.51)
  EXPECT_EQ(hero_.m_bJumping, 1);
  EXPECT_EQ(hero_.m_bRising, 1);
  EXPECT_EQ(hero_.m_bJumpArmed, 0);
  Effect(2, 0);
  stage_.ApplyFootBlock(hero_);
  EXPECT_EQ(hero_.m_bJumpCut, 1);
  Effect(0, 0);
  stage_.ApplyFootBlock(hero_);
  EXPECT_EQ(hero_.m_bJumpCut, 0);
  // A flying hero feels nothing.
  Effect(2, 0);
  hero_.m_bFlying = 1;
  stage_.ApplyFootBlock(hero_);
  EXPECT_EQ(hero_.m_bJumpCut, 0);
}

TEST_F(FootItemsTest, SpeedEffectsLastTheSubStepsOfAFrame) {
  const struct {
    int kind, value;
    double speed, impact;
    double speeds[3];  // after each of three sub-steps
    double impactAfter;
  } cases[] = {
      {3, 50, 4, 1, {2, 1, 0.5}, 1},           // factor 0.5 every sub-step, set again after n
      {4, 10, 0, 1, {-0.5, -1, -1.5}, 0},       // 10 x 0.1 / 2 to the left; an impact rightwards stops
      {4, 10, 0, -1, {-0.5, -1, -1.5}, -1},     // one leftwards stays
      {5, 10, 0, -1, {0.5, 1, 1.5}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.value);
    cHero h;
    h.m_pFootBlock = &block_;
    h.m_bAirborne = 0;
    h.m_dSpeedX = c.speed;
    h.m_dImpactX = c.impact;
    Effect(c.kind, c.value);
    for (int i = 0; i < 3; ++i) {
      stage_.ApplyFootBlock(h);
      EXPECT_DOUBLE_EQ(h.m_dSpeedX, c.speeds[i]);
      EXPECT_EQ(h.m_nFloorLeft, i == 0 ? 1 : i == 1 ? 0 : 1);
    }
    EXPECT_DOUBLE_EQ(h.m_dImpactX, c.impactAfter);
  }
}

TEST_F(FootItemsTest, AFootBlockHandsItsItemOutOncePerBlockEntered) {
  g_PlayStage.m_vItemPalette.clear();
  g_PlayStage.m_vItemPalette.push_back(builder::ItemDef("gem", 1));
  block_.m_cItemKind = 2;
  block_.m_sItemIndex = 0;
  EXPECT_EQ(stage_.TakeFootBlockItem(hero_), 0);
  EXPECT_EQ(stage_.m_vTaken.size(), 1u);
  EXPECT_EQ(hero_.m_nFootItemCool, 2 * 60 - 1);
  // Standing on: nothing more while the cool-down runs.
  for (int i = 0; i < 10; ++i) stage_.TakeFootBlockItem(hero_);
  EXPECT_EQ(stage_.m_vTaken.size(), 1u);
  EXPECT_EQ(hero_.m_nFootItemCool, 2 * 60 - 11);
  // Stepping onto another block ends it; the next call hands out again.
  cBlockDef other = block_;
  hero_.m_pFootSeenPrev = &block_;
  hero_.m_pFootSeen = &other;
  stage_.TakeFootBlockItem(hero_);
  EXPECT_EQ(hero_.m_nFootItemCool, 0);
  EXPECT_EQ(stage_.m_vTaken.size(), 1u);
  hero_.m_pFootSeenPrev = hero_.m_pFootSeen;
  stage_.TakeFootBlockItem(hero_);
  EXPECT_EQ(stage_.m_vTaken.size(), 2u);
  // Leaving the ground ends the cool-down too; a result is handed on.
  hero_.m_bAirborne = 1;
  stage_.TakeFootBlockItem(hero_);
  EXPECT_EQ(hero_.m_nFootItemCool, 0);
  hero_.m_bAirborne = 0;
  stage_.m_nResult = 1;
  EXPECT_EQ(stage_.TakeFootBlockItem(hero_), 1);
  EXPECT_EQ(hero_.m_nFootItemCool, 0);
  // A spring carrying an item hands it out as it throws.
  stage_.m_nResult = 0;
  Effect(1, 2);
  stage_.ApplyFootBlock(hero_);
  EXPECT_EQ(stage_.m_vTaken.size(), 4u);
}

TEST_F(FootItemsTest, TouchKindsAndTheLinkListOfItemsTakenOnEveryVisit) {
  hero_.m_HitC.m_rc = {100, 100, 131, 131};
  const struct {
    const char* name;
    uint8_t kind;
  } items[] = {{"once", ITEM_TAKE_ONCE}, {"always", ITEM_TAKE_ALWAYS}, {"never", ITEM_NOT_TAKEN}};
  int id = 1;
  for (const auto& i : items) {
    cItem& item = g_Items.emplace_back();
    item.m_Def.m_strName = i.name;
    item.m_Def.m_cPickup = i.kind;
    item.m_nId = id++;
    item.m_bActive = 1;
    item.m_rcPos = {131, 131, 160, 160};  // shares a corner pixel
  }
  EXPECT_EQ(stage_.TouchItems(hero_), 0);
  EXPECT_EQ(stage_.m_vTaken, (std::vector<std::string>{"once", "always"}));
  EXPECT_EQ(g_Items.size(), 2u);
  // Staying on: the visit goes on.
  stage_.TouchItems(hero_);
  EXPECT_EQ(stage_.m_vTaken.size(), 2u);
  // Leaving and coming back takes it again.
  hero_.m_HitC.m_rc = {0, 0, 31, 31};
  stage_.TouchItems(hero_);
  hero_.m_HitC.m_rc = {100, 100, 131, 131};
  stage_.m_nResult = 2;
  EXPECT_EQ(stage_.TouchItems(hero_), 2);
  EXPECT_EQ(stage_.m_vTaken.size(), 3u);
  // An inactive item is not touched.
  g_Items.back().m_bActive = 0;
  g_Items.front().m_bActive = 0;
  hero_.m_lLinked.clear();
  EXPECT_EQ(stage_.TouchItems(hero_), 0);
}

TEST_F(FootItemsTest, ARiderMovesWithItsCarrier) {
  const struct {
    int compat, carrierAirborne, carrierFlying;
    double speedY;
  } cases[] = {
      {0, 0, 0, 10},  // follows the carrier's rise and fall
      {1, 0, 0, 3},   // a carrier on the ground leaves it
      {1, 1, 0, 10},
      {1, 0, 1, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compat * 100 + c.carrierAirborne * 10 + c.carrierFlying);
    g_Npcs.clear();
    g_SystemData.Compat845D = c.compat;
    cNpc& carrier = g_Npcs.emplace_back();
    carrier.m_nId = 5;
    carrier.m_rcPos = {110, 200, 170, 231};
    carrier.m_bAirborne = c.carrierAirborne;
    carrier.m_bFlying = c.carrierFlying;
    cNpc rider;
    rider.m_nRideId = 5;
    rider.m_rcRide = {100, 190, 160, 221};
    rider.m_dSpeedX = 1;
    rider.m_dSpeedY = 3;
    stage_.CarryRider(rider, g_Npcs);
    EXPECT_DOUBLE_EQ(rider.m_dSpeedX, 11);
    EXPECT_DOUBLE_EQ(rider.m_dSpeedY, c.speedY);
    // A flying rider or one whose carrier is gone stays as it is.
    rider.m_bFlying = 1;
    stage_.CarryRider(rider, g_Npcs);
    rider.m_bFlying = 0;
    rider.m_nRideId = 6;
    stage_.CarryRider(rider, g_Npcs);
    EXPECT_DOUBLE_EQ(rider.m_dSpeedX, 11);
  }
}

}  // namespace
