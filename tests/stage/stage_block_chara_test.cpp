// Block characters found under a character's feet, over its box and around
// the corners of a box it is about to take.
#include <gtest/gtest.h>

#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "stage/stage.h"

namespace {

class BlockCharaTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Npcs.clear(); g_SystemData.Compat912 = 0; }
  void TearDown() override { g_Npcs.clear(); g_SystemData.Compat912 = 0; }

  static void Box(cChara& c, double l, double t, double r, double b) {
    c.m_rcPos.m_dLeft = l;
    c.m_rcPos.m_dTop = t;
    c.m_rcPos.m_dRight = r;
    c.m_rcPos.m_dBottom = b;
  }
  // A live, active block character with the box.
  cNpc& Block(int id, double l, double t, double r, double b) {
    cNpc& k = g_Npcs.emplace_back();
    k.m_nId = id;
    k.m_Def.m_cBlockChara = 1;
    k.m_bActive = 1;
    Box(k, l, t, r, b);
    return k;
  }
  cStage stage_;
};

TEST_F(BlockCharaTest, TheFootStripAndTheRideTarget) {
  cNpc walker;
  Box(walker, 100, 100, 131, 131);
  walker.m_nRideId = 7;
  cNpc& far = Block(6, 100, 137, 131, 160);   // 6 pixels below: outside the strip
  cNpc& under = Block(7, 120, 136, 160, 160); // touches bottom + 5
  EXPECT_EQ(stage_.FindBlockCharaBelow(walker), &under);
  EXPECT_TRUE(stage_.IsOnBlockChara(walker));
  walker.m_nRideId = 6;
  EXPECT_FALSE(stage_.IsOnBlockChara(walker));
  // Dead, inactive or not a block: not counted.
  const struct {
    int dead, active, block;
  } off[] = {{1, 1, 1}, {0, 0, 1}, {0, 1, 0}};
  for (const auto& o : off) {
    under.m_bDead = o.dead;
    under.m_bActive = o.active;
    under.m_Def.m_cBlockChara = static_cast<uint8_t>(o.block);
    EXPECT_EQ(stage_.FindBlockCharaBelow(walker), nullptr);
  }
  (void)far;
}

TEST_F(BlockCharaTest, OverlapAndBoxingRespectFlyingAndTheExactSwitch) {
  cNpc walker;
  Box(walker, 100, 100, 131, 131);
  Block(1, 131, 90, 200, 95);  // only touches the walker's right edge column, above it
  EXPECT_FALSE(stage_.TouchesBlockChara(walker, g_Npcs));
  Block(2, 131, 131, 200, 200);  // shares the bottom-right corner pixel
  EXPECT_TRUE(stage_.TouchesBlockChara(walker, g_Npcs));
  walker.m_bFlying = 1;
  walker.m_nMoveMode = 0;
  EXPECT_FALSE(stage_.TouchesBlockChara(walker, g_Npcs));
  walker.m_bFlying = 0;

  // Boxed: every corner pair has a point inside some block character. The
  // walls at x 0..99 and 131..200 hold the left corners and, only with the
  // exact switch, the right ones (right - 1 = 130 is free).
  g_Npcs.clear();
  Block(3, 0, 0, 99, 300);
  Block(4, 131, 0, 200, 300);
  cRectD target;
  target.m_dLeft = 99;
  target.m_dTop = 100;
  target.m_dRight = 130;
  target.m_dBottom = 131;
  EXPECT_FALSE(stage_.IsBoxedByBlockCharas(walker, target));
  g_SystemData.Compat912 = 1;
  EXPECT_TRUE(stage_.IsBoxedByBlockCharas(walker, target));
  walker.m_bFlying = 1;
  walker.m_nMoveMode = 0;
  EXPECT_FALSE(stage_.IsBoxedByBlockCharas(walker, target));
}

// While a walk over the lists runs, the block characters are looked up once;
// one appended meanwhile (as a summon appends) counts at once, one taken off
// stops counting, and after the walk the lists are read afresh.
TEST_F(BlockCharaTest, CharactersAddedAndRemovedDuringAWalkCountAtOnce) {
  cNpc walker;
  Box(walker, 100, 100, 131, 131);
  Block(1, 0, 0, 10, 10);
  {
    cNpcWalk walk(stage_);
    EXPECT_FALSE(stage_.TouchesBlockChara(walker, g_Npcs));
    cNpc& summoned = Block(2, 120, 120, 140, 140);
    EXPECT_TRUE(stage_.TouchesBlockChara(walker, g_Npcs));
    EXPECT_EQ(stage_.FindBlockCharaBelow(walker), &summoned);
    stage_.RemoveNpc(summoned);
    EXPECT_FALSE(stage_.TouchesBlockChara(walker, g_Npcs));
    EXPECT_EQ(stage_.FindBlockCharaBelow(walker), nullptr);
    Block(3, 90, 90, 100, 100);  // the top-left corner pixel
    EXPECT_EQ(stage_.IsBlockCharaAt(walker, 0), 1);
  }
  ASSERT_EQ(g_Npcs.size(), 2u);  // the removed one left with the walk
  EXPECT_EQ(stage_.IsBlockCharaAt(walker, 3), 0);
  g_Npcs.clear();
  Block(4, 120, 120, 140, 140);
  EXPECT_TRUE(stage_.TouchesBlockChara(walker, g_Npcs));
}

}  // namespace
