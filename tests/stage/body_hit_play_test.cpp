// Body hits between characters in the whole program: a small stage played
// headless and read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/cond.h"
#include "flow_play_fixture.h"
#include "objects/flow/trigger_kinds.h"
#include "project/system_data.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::Field;
using flow_play::FlowPlayTest;
using flow_play::StageVar;

// Two characters of factions 2 and 3 meet on the floor; each hits the other
// for 1. The first one's damage flow takes its attacker as target 1 and starts
// only while that attacker still has all its 3 HP, writing S1 = 1. With the
// old switch a side's damage triggers fire right after its own damage, before
// the other side's: the attacker is still whole. Without it they fire after
// both damages: the attacker has 2 HP left and the flow does not start.
TEST_F(FlowPlayTest, BodyHitDamageTriggersFireBeforeOrAfterTheOtherSidesDamageByTheSwitch) {
  for (int compat : {1, 0}) {
    builder::cProjectBuilder p;
    p.System().Compat763A = compat;
    builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
    s.Hero(s.AddChara(builder::HeroDef()), 16, 12);
    cCharaDef first = builder::EnemyDef("first", 1, 10, 0);
    first.m_cFaction = 2;
    cCond whole;
    whole.m_cKind = COND_STATUS;
    whole.m_cSubject = 1;  // target 1
    whole.m_cItem = 1;     // HP
    whole.m_nValue = 3;    // equal to 3
    cFlow damaged = builder::MakeFlow(static_cast<builder::eTrigger>(TRIGGER_DAMAGED),
                                      {builder::Code("S1 = 1"), builder::Wait(10)}, {whole});
    damaged.m_cSetPartner = 1;
    damaged.m_cPartnerSlot = 0;
    first.m_vFlow.push_back(damaged);
    cCharaDef second = builder::EnemyDef("second", 1, 3, 0);
    second.m_cFaction = 3;
    s.Chara(s.AddChara(first), 5, 12);
    s.Chara(s.AddChara(second), 5, 12);
    const std::vector<std::string> lines = Play(p, "T", 60);
    ASSERT_GE(lines.size(), 30u);
    // The first hit (the hero's hp comes first in a line).
    size_t hit = 0;
    while (hit < lines.size() && Field(lines[hit], "hp", 2) == 3) ++hit;
    ASSERT_LT(hit, lines.size()) << "they never met";
    EXPECT_EQ(Field(lines[hit], "hp", 1), 9) << compat;
    EXPECT_EQ(Field(lines[hit], "hp", 2), 2) << compat;
    EXPECT_EQ(StageVar(lines.back(), 1), compat) << compat;
  }
}

// One character of faction 2 touches nine of faction 3 at once (the stage
// makes every body box 320 pixels wide); victim k has k HP. The nine stand in
// an order of the character list that is not their order along the floor.
// The striker's contact flow takes its partner as target 1 and, once running,
// is not started again by the later contacts of the step: it writes the HP
// of the first victim met to S1. The contacts come in the order of the list,
// whatever the places: the first one is victim 1.
TEST_F(FlowPlayTest, BodyContactsOfOneStepComeInTheOrderOfTheCharacterList) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  s.Data().m_nCharaHitW = 320;
  s.Hero(s.AddChara(builder::HeroDef()), 18, 12);  // out of their reach
  cCharaDef striker = builder::EnemyDef("striker", 1, 10, 0);
  striker.m_cFaction = 2;
  striker.m_nBodyPower = 0;
  cFlow first = builder::MakeFlow(builder::kOnCharaHit, {builder::Code("S1 = tg1.hp")}, {builder::StageVarIs(1, 0)});
  first.m_cSetPartner = 1;
  first.m_cPartnerSlot = 0;
  striker.m_vFlow.push_back(first);
  s.Chara(s.AddChara(striker), 2, 12);
  const int columns[] = {10, 4, 8, 3, 6, 9, 5, 7, 2};
  for (int k = 1; k <= 9; ++k) {
    cCharaDef victim = builder::EnemyDef("victim", 1, k, 0);
    victim.m_cFaction = 3;
    victim.m_nBodyPower = 0;
    s.Chara(s.AddChara(victim), columns[k - 1], 12);
  }
  const std::vector<std::string> lines = Play(p, "T", 30);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(StageVar(lines.back(), 1), 1);
}

}  // namespace
