// Characters taken off the stage while walks run over its lists.
#include <gtest/gtest.h>

#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"

namespace {

// Removes characters through RemoveNpc with and without cNpcWalk objects alive, and checks that
// g_Npcs and the stage's faction list, which points into it, lose the same entries.
class EraseTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Npcs.clear(); }
  void TearDown() override { g_Npcs.clear(); }
  cNpc& Add(int id) {
    cNpc& c = g_Npcs.emplace_back();
    c.m_nId = id;
    // A raw pointer is kept, so g_Npcs must not move its elements when later ones are appended.
    stage_.m_vFactionCharas[2].push_back(&c);
    return c;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const cNpc& c : g_Npcs) ids.push_back(c.m_nId);
    return ids;
  }
  cStage stage_;
};

TEST_F(EraseTest, OutsideAWalkTheCharacterGoesAtOnce) {
  Add(1);
  cNpc& b = Add(2);
  Add(3);
  stage_.RemoveNpc(b);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  EXPECT_EQ(stage_.m_vFactionCharas[2].size(), 2u);
}

TEST_F(EraseTest, InsideWalksItIsMarkedAndTheOutermostWalkSweeps) {
  Add(1);
  Add(2);
  Add(3);
  std::vector<int> stepped;
  {
    cNpcWalk outer(stage_);
    for (cNpc& c : g_Npcs) {
      // Marked characters stay in the list until the sweep, so the loop skips them itself: 2 is
      // marked during 1's step.
      if (c.m_bErased) continue;
      stepped.push_back(c.m_nId);
      if (c.m_nId == 1) {
        cNpcWalk inner(stage_);
        stage_.RemoveNpc(c);               // the current one
        // Character 1 is only marked, so 2 is still second.
        stage_.RemoveNpc(*std::next(g_Npcs.begin()));  // the next one
      }
    }
    EXPECT_EQ(g_Npcs.size(), 3u);  // the inner walk's end does not sweep
  }
  EXPECT_EQ(stepped, (std::vector<int>{1, 3}));
  EXPECT_EQ(Ids(), (std::vector<int>{3}));
  // The sweep drops the pointers to 1 and 2 too, which would otherwise dangle.
  ASSERT_EQ(stage_.m_vFactionCharas[2].size(), 1u);
  EXPECT_EQ(stage_.m_vFactionCharas[2].front()->m_nId, 3);
}

}  // namespace
