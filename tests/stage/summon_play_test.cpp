// Summoned objects in the whole program: a small stage played headless and
// read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/key_state.h"
#include "database/cmd_kinds.h"
#include "flow_play_fixture.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::FlowPlayTest;
using flow_play::StageVar;

// An item summoned into a cell lies where an item placed in that cell lies,
// its body the stage's item box (16 pixels here, 8 in from the cell's left
// and top): the hero walking right takes both on the same frame.
TEST_F(FlowPlayTest, ASummonedItemLiesWhereAnItemPlacedInItsCellLies) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  s.Data().m_nItemBoxW = s.Data().m_nItemBoxH = 16;
  cItemDef placed = builder::ItemDef("placed", 1);
  placed.m_vCmd.push_back(builder::AsSystem(builder::Code("S1 = 1")));
  cItemDef summoned = builder::ItemDef("summoned", 1);
  summoned.m_vCmd.push_back(builder::AsSystem(builder::Code("S2 = 1")));
  const int summonedEntry = s.AddItem(summoned);
  s.Item(s.AddItem(placed), 9, 12);
  cCharaDef hero = builder::HeroDef();
  // On the first frame, from column 2: the cell in front (to the right) is
  // column 3, and six cells on lies column 9.
  hero.m_vFlow.push_back(
      builder::MakeFlow(builder::kOnAlways, {builder::SummonItem(summonedEntry, 3, 6 * 32, 0), builder::Wait(999)}));
  hero.m_vFlow.push_back(builder::MakeKeyHeldFlow(kDirRight, {builder::Walk(3, 10, 1)}));
  s.Hero(s.AddChara(hero), 2, 12);
  const std::vector<std::string> lines = Play(p, "T", 400, "60 RIGHT 340\n");
  size_t first = 0;
  while (first < lines.size() && StageVar(lines[first], 1) == 0 && StageVar(lines[first], 2) == 0) ++first;
  ASSERT_LT(first, lines.size()) << "neither item was taken";
  EXPECT_GT(first, 60u);  // a walk of some 200 pixels at one a frame
  EXPECT_EQ(StageVar(lines[first], 1), 1) << lines[first];
  EXPECT_EQ(StageVar(lines[first], 2), 1) << lines[first];
}

// A summon command asked to count (parameter 0) writes what it placed to
// flow variable A of its flow; with the old switch it also clears B (7 here).
// A character entry that is a hero is never summoned: the count is 0. The
// counts are read through S1 = A + 10 and S2 = B + 10.
TEST_F(FlowPlayTest, SummonsCountWhatTheyPlacedIntoTheFlowVariables) {
  struct Case {
    const char* name;
    int kind;
    bool hero;
    int compat;
    int a, b;
  } cases[] = {
      {"a character", CMD_SUMMON_CHARA, false, 0, 1, 7},
      {"a hero entry", CMD_SUMMON_CHARA, true, 1, 0, 0},
      {"a block", CMD_SUMMON_BLOCK, false, 1, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    builder::cProjectBuilder p;
    p.System().Compat981 = k.compat;
    builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
    const int heroEntry = s.AddChara(builder::HeroDef());
    s.Hero(heroEntry, 2, 12);
    const int enemyEntry = s.AddChara(builder::EnemyDef("summoned", 1, 10, 0));
    const int entry = k.kind == CMD_SUMMON_BLOCK ? 1 : k.hero ? heroEntry : enemyEntry;
    cFlowCmd summon = builder::Summon(k.kind, entry, 0);
    summon.m_vParam.At(0) = 1;
    cCharaDef owner = builder::EnemyDef("owner", 1, 10, 0);
    owner.m_nBodyPower = 0;
    owner.m_vFlow.push_back(
        builder::MakeFlow(builder::kOnAlways, {builder::Code("fB = 7"), summon, builder::Code("S1 = fA + 10"),
                                               builder::Code("S2 = fB + 10"), builder::Wait(999)}));
    s.Chara(s.AddChara(owner), 8, 12);
    const std::vector<std::string> lines = Play(p, "T", 30);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(StageVar(lines.back(), 1), 10 + k.a) << lines.back();
    EXPECT_EQ(StageVar(lines.back(), 2), 10 + k.b) << lines.back();
    EXPECT_EQ(flow_play::Field(lines.back(), "charas"), k.kind == CMD_SUMMON_CHARA && !k.hero ? 2 : 1);
  }
}

}  // namespace
