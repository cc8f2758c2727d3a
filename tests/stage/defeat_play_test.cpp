// A character defeated in the whole program: a small stage played headless
// and read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_play_fixture.h"
#include "support/temp_dir.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::Field;
using flow_play::FlowPlayTest;
using flow_play::StageVar;

// A character of 1 HP carrying an item meets the hero's body (power 5): it
// dies at once, runs its death flow (S1), adds its score (25) and hands its
// item over to the hero, whose commands run (S2). An item whose commands clear the stage leaves the character where it
// was, not dead, and the clear begins.
TEST_F(FlowPlayTest, ADefeatedCharacterScoresRunsItsDeathFlowAndHandsItsItemToTheHero) {
  for (bool clears : {false, true}) {
    SCOPED_TRACE(clears ? "the item clears the stage" : "a plain item");
    builder::cProjectBuilder p;
    builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
    s.Data().m_nCharaHitW = s.Data().m_nHeroHitW = 40;  // the cells next to each other touch
    cCharaDef hero = builder::HeroDef();
    hero.m_nBodyPower = 5;
    s.Hero(s.AddChara(hero), 5, 12);
    cItemDef item = builder::ItemDef("carried", 1);
    item.m_vCmd.push_back(builder::AsSystem(builder::Code("S2 = 1")));
    if (clears) item.m_vCmd.push_back(builder::AsSystem(builder::StageClear(builder::kNextInOrder)));
    s.Item(s.AddItem(item), 15, 12);
    cCharaDef victim = builder::EnemyDef("victim", 1, 1, 25);
    victim.m_nBodyPower = 0;
    victim.m_vFlow.push_back(builder::MakeFlow(builder::kOnDeath, {builder::Code("S1 = 1")}));
    s.Chara(s.AddChara(victim), 6, 12);
    s.Data().m_vCharas.back().m_nPlaceLink = 0;  // carries the placed item
    const std::vector<std::string> lines = Play(p, "T", 30);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(StageVar(lines[0], 2), 0) << lines[0];
    // The frame of the clear is the first of the clear state.
    const std::string digest = testing_support::ReadAll("digest.txt");
    const size_t clear = digest.find(" state=clear");
    const std::string after = clears ? digest.substr(digest.rfind('\n', clear) + 1, clear - digest.rfind('\n', clear))
                              : lines.size() > 1 ? lines[1]
                                                 : "";
    EXPECT_EQ(StageVar(after, 1), 1) << after;
    EXPECT_EQ(StageVar(after, 2), 1) << after;
    EXPECT_EQ(Field(after, "score"), 25) << after;
    if (clears) {
      EXPECT_EQ(Field(after, "charas"), 1) << after;
      EXPECT_EQ(Field(after, "dead", 1), 0) << after;
      ASSERT_NE(clear, std::string::npos);
    } else {
      EXPECT_EQ(Field(after, "charas"), 0) << after;
    }
  }
}

}  // namespace
