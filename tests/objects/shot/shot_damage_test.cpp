// Damage by shots and swords: the power against the defence, knock-back along
// the shot's motion or a sword's facing, and the triggers of the victim and
// of the shot's owner filtered by flow ID.
#include "flow_fixture.h"
#include "shot_fixture.h"

using namespace objects_test;
using namespace flow_test;

namespace {

std::vector<int>& Order() {
  static std::vector<int> order;
  return order;
}
void OrderExec(cChara&, cCmdState& cmd) { Order().push_back(cmd.m_pCmd->m_cKind); }

struct OrderSlots {
  OrderSlots()
      : a(2, OrderExec), b(3, OrderExec), c(4, OrderExec), d(5, OrderExec), e(16, OrderExec), f(17, OrderExec) {
    Order().clear();
  }
  ScopedExecutor a, b, c, d, e, f;
};

}  // namespace

TEST(ShotDamage, PowerDefenceAndKnockDirection) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& owner = AddAwake(world, Flyer(), 3, 3);
  cCharaDef vd = Flyer();
  vd.m_nDefence = 3;
  cNpc& victim = AddAwake(world, vd, 8, 3);
  victim.m_Def.m_nMaxHp = victim.m_nHp = 100;
  cEdShot e = PlainShot();
  e.m_nPower = 10;
  e.m_cImpact = 4;
  cShot& shot = AddShotTo(world, owner, e, SpawnAt(100, 100, -2, 0));
  shot.m_dSpeedX = -2;
  int damage = 0, impact = 0;
  EXPECT_EQ(victim.ReceiveShotDamage(shot, &damage, &impact), 0);
  EXPECT_EQ(damage, 7);
  EXPECT_EQ(victim.m_nHp, 93);
  EXPECT_EQ(impact, 4);
  EXPECT_LT(victim.m_dKnockX, 0);
  EXPECT_EQ(victim.m_dKnockY, 0);
  // A sword pushes by its facing.
  ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, 0, 0, 0, 0, 0, 1)})});
  owner.m_nFacing = 1;
  cShot& sword = AddShotTo(world, owner, e, SpawnAt(0, 0, 0, 0), SHOT_CMD_SWORD);
  victim.ReceiveShotDamage(sword, &damage, &impact);
  EXPECT_GT(victim.m_dKnockX, 0);
  EXPECT_EQ(victim.m_nHp, 86);
}

TEST(ShotDamage, VictimTriggersThenOwnerTriggersByFlowId) {
  struct Case {
    int power, impact, damage, impactGiven, ownerFlag;
    std::vector<int> kinds;  // victim's commands, then the owner's
  };
  const Case cases[] = {
      {10, 0, 7, 0, 1, {2, 3, 16, 17}},  // power: victim 1, 2; owner 20, 21
      {10, 0, 0, 0, 1, {2, 16}},         // no damage done: 1 and 20 only
      {0, 3, 0, 3, 1, {4, 5, 4, 5}},     // impact: victim 3, 4; owner 22, 23
      {10, 3, 7, 0, 0, {2, 3, 4}},       // the owner's flag off: the victim only
  };
  for (const Case& k : cases) {
    OrderSlots slots;
    testkit::cTestWorld world(FloorPlan(1));
    AddCellHero(world, builder::HeroDef(), 0, 8);
    cCharaDef vd = Flyer();
    const int victimKinds[] = {2, 3, 4, 5};
    for (int t = 1; t <= 4; ++t) vd.m_vFlow.push_back(FlowOf(t, {Cmd(victimKinds[t - 1], 0)}));
    cCharaDef od = Flyer();
    // Flow ID 7 answers; ID 8 is filtered out.
    const int ownerKinds[] = {16, 17, 4, 5};
    for (int t = 20; t <= 23; ++t) {
      od.m_vFlow.push_back(builder::MakeFlowWithId(7, static_cast<builder::eTrigger>(t), {Cmd(ownerKinds[t - 20], 0)}));
      od.m_vFlow.push_back(builder::MakeFlowWithId(8, static_cast<builder::eTrigger>(t), {Cmd(2, 0)}));
    }
    cNpc& owner = AddAwake(world, od, 3, 3);
    cNpc& victim = AddAwake(world, vd, 8, 3);
    cEdShot e = PlainShot();
    e.m_nPower = k.power;
    e.m_cImpact = static_cast<int8_t>(k.impact);
    e.m_cHitTrigger = static_cast<int8_t>(k.ownerFlag);
    e.m_cHitFlowId = 7;
    cShot& shot = AddShotTo(world, owner, e, SpawnAt(100, 100, 1, 0));
    victim.FireShotHitTriggers(shot, k.damage, k.impactGiven);
    victim.RunFlows(0);
    owner.RunFlows(0);
    EXPECT_EQ(Order(), k.kinds) << "power " << k.power << " impact " << k.impact;
  }
}
