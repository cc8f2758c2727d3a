// Damage by bodies, knock-back, invincibility and death on the real
// character classes in the test world (level 3: n = 3, g = 0.1).
#include <climits>
#include <cmath>

#include "flow_fixture.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"

using namespace objects_test;
using namespace flow_test;

namespace {

testkit::cWorldPlan Level3() { return FloorPlan(3, 0.9); }

// The command kinds executed, in order.
std::vector<int>& Order() {
  static std::vector<int> order;
  return order;
}
void OrderExec(cChara&, cCmdState& cmd) { Order().push_back(cmd.m_pCmd->m_cKind); }

struct OrderSlots {
  OrderSlots() : a(2, OrderExec), b(3, OrderExec), c(4, OrderExec), d(5, OrderExec), e(16, OrderExec) {
    Order().clear();
  }
  ScopedExecutor a, b, c, d, e;
};

// A character whose flows of triggers 1 to 5 run commands of kinds 2, 3, 4,
// 5 and 16.
cCharaDef Logged(cCharaDef def) {
  const int kinds[] = {2, 3, 4, 5, 16};
  for (int t = 1; t <= 5; ++t) def.m_vFlow.push_back(FlowOf(t, {Cmd(kinds[t - 1], 0)}));
  return def;
}

}  // namespace

TEST(Damage, BodyDamageTable) {
  struct Case {
    int power, defence, invincible, hp, maxHp;
    int damage, hpAfter, dead, barWidth;
    double delta;  // gauge change in bar pixels; 0: no gauge started
  };
  const Case cases[] = {
      {10, 15, 0, 10, 10, 0, 10, 0, 0, 0},         // defence above the power: no damage
      {7, 2, 0, 10, 10, 5, 5, 0, 25, -25},         // 5 of 10: half the bar lost
      {1, 0, 0, 3, 3, 1, 2, 0, 33, -50.0 / 3},     // the bar by integer division, the change as a double
      {-5, 3, 1, 4, 10, 0, 9, 0, 45, 25},          // a heal ignores defence and invincibility
      {-5, 0, 0, 8, 10, -5, 10, 0, 50, 10},        // a heal stops at max HP
      {20, 0, 2, 10, 10, 0, 10, 0, 0, 0},          // invincible: no loss, no damage reported
      {30, 5, 0, 10, 10, 25, 0, 1, 0, 0},          // HP out: reports 1, no gauge
      {2000000000, 0, 0, 10, 10, 999999, 0, 1, 0, 0},  // the power is held at 999999
      {INT_MIN, 0, 0, 5, 10, INT_MIN, 10, 0, 50, 25},   // a damaged definition heals without overflow
      {-3, 0, 0, 5, -4, -3, 0, 1, 0, 0},                // negative max HP: nothing to heal, HP held at 0
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "power " << k.power << " defence " << k.defence);
    testkit::cTestWorld world(Level3());
    cCharaDef vd = Walker(), ad = Walker();
    vd.m_nDefence = k.defence;
    vd.m_cInvincible = static_cast<uint8_t>(k.invincible);
    vd.m_nMaxHp = k.maxHp;
    ad.m_nBodyPower = k.power;
    cNpc& victim = world.AddNpc(vd, 3, 3);
    cNpc& attacker = world.AddNpc(ad, 5, 3);
    victim.m_nHp = k.hp;
    int damage = -1, impact = -1;
    EXPECT_EQ(victim.ReceiveDamage(attacker, &damage, &impact), k.dead);
    EXPECT_EQ(damage, k.damage);
    EXPECT_EQ(impact, -1);  // no impact: nothing written
    EXPECT_EQ(victim.m_nHp, k.hpAfter);
    if (k.delta == 0) {
      EXPECT_EQ(victim.m_HpGauge.m_nShowFrames, 0);
    } else {
      EXPECT_EQ(victim.m_HpGauge.m_nShowFrames, 120);
      EXPECT_EQ(victim.m_HpGauge.m_nBarWidth, k.barWidth);
      EXPECT_DOUBLE_EQ(victim.m_HpGauge.m_dDelta, k.delta);
      EXPECT_DOUBLE_EQ(victim.m_HpGauge.m_dDeltaStep, k.delta / 60);
    }
  }
}

TEST(Damage, ForcedLossesReachInvincibleCharactersAndSpIsClamped) {
  testkit::cTestWorld world(Level3());
  cCharaDef d = Walker();
  d.m_cInvincible = 1;
  d.m_nMaxSp = 20;
  cNpc& c = world.AddNpc(d, 3, 3);
  c.m_nHp = 10;
  EXPECT_EQ(c.ChangeHp(-4, 0, 1), 0);
  EXPECT_EQ(c.m_nHp, 10);
  EXPECT_EQ(c.ChangeHp(-4, 1, 1), 0);
  EXPECT_EQ(c.m_nHp, 6);
  c.m_nSp = 15;
  c.ChangeSp(10, 1);
  EXPECT_EQ(c.m_nSp, 20);
  EXPECT_DOUBLE_EQ(c.m_SpGauge.m_dDelta, 5 * 50.0 / 20);
  c.ChangeSp(-30, 0);
  EXPECT_EQ(c.m_nSp, 0);
  cCharaDef none = Walker();
  none.m_nMaxSp = 0;
  cNpc& n = world.AddNpc(none, 6, 3);
  n.ChangeSp(5, 1);  // no SP: no gauge, no division
  EXPECT_EQ(n.m_nSp, 0);
  EXPECT_EQ(n.m_SpGauge.m_nShowFrames, 0);
}

TEST(Damage, KnockbackClampsTheImpact) {
  struct Case {
    int impact, resist, effective;
  };
  const Case cases[] = {{25, 0, 20}, {-3, 5, 0}, {-25, 2, -20}, {10, 3, 7}, {-10, 3, -7}, {3, 9, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.impact << " against " << k.resist);
    testkit::cTestWorld world(Level3());
    cCharaDef d = Walker();
    d.m_cImpactResist = static_cast<uint8_t>(k.resist);
    cNpc& c = world.AddNpc(d, 3, 3);
    int e = 99;
    c.StartKnockback(k.impact, 1, 0, &e);
    EXPECT_EQ(e, k.effective);
    EXPECT_EQ(c.m_bKnocked, 1);  // set even when nothing is left of the impact
    if (k.effective == 0) {
      EXPECT_EQ(c.m_dKnockX, 0);
    }
  }
  testkit::cTestWorld world(Level3());
  cNpc& c = world.AddNpc(Walker(), 3, 3);
  int e = 99;
  c.StartKnockback(0, 1, 0, &e);
  EXPECT_EQ(e, 99);
  EXPECT_EQ(c.m_bKnocked, 0);
}

TEST(Damage, KnockSpeedsShareTheImpactAndTravelSixteenPixelsAHalfBlock) {
  testkit::cTestWorld world(Level3());
  cNpc& c = world.AddNpc(Walker(), 3, 3);
  c.KnockSpeeds(7, 3, -4);
  // ex = 3, ey = -4; v = (sqrt(128 n |e| + 1) - 1) / 2n with n = 3.
  EXPECT_NEAR(c.m_dKnockX, (std::sqrt(1153.0) - 1) / 6, 1e-12);
  EXPECT_NEAR(c.m_dKnockY, -(std::sqrt(1537.0) - 1) / 6, 1e-12);
  EXPECT_NEAR(c.m_dKnockX, 5.4926424, 1e-6);
  // The ticks take 1/n off each sub-step: the travel is 16 x 3 pixels, give
  // or take the last partial step.
  double travel = 0;
  while (c.m_dKnockX != 0) {
    travel += c.m_dKnockX;
    c.TickKnockX();
  }
  EXPECT_NEAR(travel, 48, 1.0);
  c.KnockSpeeds(5, 0, 0);
  EXPECT_EQ(c.m_dKnockX, 0);
  EXPECT_EQ(c.m_dKnockY, 0);
}

TEST(Damage, KnockbackDropsOpposedImpactsAndKeepsThePreviousKnockOnlyWithCompat897) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat897, compat);
    testkit::cTestWorld world(Level3());
    cNpc& c = world.AddNpc(Walker(), 3, 3);
    c.m_dImpactX = 2;    // opposed to a knock to the left: dropped
    c.m_dImpactY = 1;    // the knock is purely sideways (sign 0): kept
    c.m_dSpeedY = -1.5;  // likewise kept
    c.m_dKnockYPrev = 0.7;
    c.StartKnockback(4, -1, 0, nullptr);
    EXPECT_LT(c.m_dKnockX, 0);
    EXPECT_EQ(c.m_dImpactX, 0);
    EXPECT_EQ(c.m_dImpactY, 1);
    EXPECT_EQ(c.m_dSpeedY, -1.5);
    EXPECT_EQ(c.m_dKnockYPrev, compat ? 0.7 : 0.0);
    c.m_dImpactX = -2;  // same sign as the knock: kept
    c.m_dSpeedY = 2;
    c.StartKnockback(4, -1, -1, nullptr);
    EXPECT_EQ(c.m_dImpactX, -2);
    EXPECT_EQ(c.m_dSpeedY, 0);  // falling against an upward knock
  }
}

TEST(Damage, AWalkingAttackerKnocksDownOnlyWhenFallingFast) {
  // 8 n g = 8 x 3 x 0.1 = 2.4 pixels per sub-step.
  struct Case {
    int flying;
    double speedY;
    bool vertical;
  };
  const Case cases[] = {{0, 2.3, false}, {0, 2.5, true}, {1, 0.5, true}};
  for (const Case& k : cases) {
    testkit::cTestWorld world(Level3());
    cCharaDef ad = k.flying ? Flyer() : Walker();
    ad.m_cBodyImpact = 6;
    cNpc& victim = world.AddNpc(Walker(), 3, 3);
    cNpc& attacker = world.AddNpc(ad, 4, 2);
    attacker.m_dSpeedX = 1;
    attacker.m_dSpeedY = k.speedY;
    int e = 0;
    victim.KnockFromBody(attacker, &e);
    EXPECT_EQ(e, 6);
    EXPECT_EQ(victim.m_dKnockY > 0, k.vertical) << k.speedY;
  }
}

TEST(Damage, DamageTriggersStartTheirFlows) {
  struct Case {
    int power, impact, defence, impactGiven;
    std::vector<int> kinds;  // the commands of the started flows, by trigger
  };
  const Case cases[] = {
      {10, 0, 15, 0, {2}},        // power 10 against defence 15: trigger 1 only
      {10, 0, 0, 0, {2, 3}},      // damage 10: triggers 1 and 2
      {0, 3, 0, 3, {4, 5}},       // no power, impact: triggers 3 and 4
      {0, 3, 0, 0, {4}},          // impact resisted: trigger 3 only
      {-5, 2, 0, 2, {2, 4, 5}},   // a heal: trigger 1 but not 2
  };
  for (const Case& k : cases) {
    OrderSlots slots;
    testkit::cTestWorld world(Level3());
    cCharaDef vd = Logged(Walker());
    vd.m_nDefence = k.defence;
    cCharaDef ad = Walker();
    ad.m_nBodyPower = k.power;
    ad.m_cBodyImpact = static_cast<int8_t>(k.impact);
    cNpc& victim = world.AddNpc(vd, 3, 3);
    cNpc& attacker = world.AddNpc(ad, 5, 3);
    victim.m_nHp = 100;
    victim.m_Def.m_nMaxHp = 100;
    int damage = 0, impact = 0;
    victim.ReceiveDamage(attacker, &damage, &impact);
    victim.FireDamageTriggers(attacker, damage, k.impactGiven);
    victim.RunFlows(0);
    EXPECT_EQ(Order(), k.kinds) << "power " << k.power << " impact " << k.impact;
  }
}

TEST(Damage, InvincibilityCountsSubStepsPerSideAndPerAttacker) {
  testkit::cTestWorld world(Level3());
  g_PlayStage.m_nHeroInvincible = 2;
  g_PlayStage.m_nCharaInvincible = 5;
  g_PlayStage.m_nCharaInvincibleTo = 4;
  cCharaDef ally = Walker();
  ally.m_cController = 0;  // the hero's side
  cNpc& friendChara = world.AddNpc(ally, 2, 3);
  cNpc& enemy = world.AddNpc(Walker(), 4, 3);
  friendChara.StartInvincible();
  enemy.StartInvincible();
  EXPECT_EQ(friendChara.m_nInvincible, 6);
  EXPECT_EQ(enemy.m_nInvincible, 15);
  for (int i = 0; i < 6; ++i) friendChara.TickInvincible();
  EXPECT_FALSE(friendChara.IsInvincible());
  friendChara.TickInvincible();
  EXPECT_EQ(friendChara.m_nInvincible, 0);

  enemy.m_nInvincible = 0;
  g_PlayStage.m_nCharaInvincible = 0;
  enemy.StartInvincibleTo(7);
  ASSERT_EQ(enemy.m_lInvincibleTo.size(), 1u);
  EXPECT_EQ(enemy.m_lInvincibleTo.front().m_nFrames, 12);
  for (int i = 0; i < 11; ++i) enemy.TickInvincible();
  EXPECT_TRUE(enemy.IsInvincibleTo(7));
  EXPECT_FALSE(enemy.IsInvincibleTo(8));
  EXPECT_FALSE(enemy.IsInvincible());
  enemy.TickInvincible();
  EXPECT_FALSE(enemy.IsInvincibleTo(7));
  EXPECT_TRUE(enemy.m_lInvincibleTo.empty());
  // A damaged setting is held inside an int.
  g_PlayStage.m_nCharaInvincible = INT_MAX;
  enemy.StartInvincible();
  EXPECT_EQ(enemy.m_nInvincible, INT_MAX);
}

TEST(Damage, DeathRunsItsFlowsScoresAndHandsTheCarriedItemOver) {
  struct Case {
    int32_t scoreBefore, defScore, scoreAfter;
  };
  const Case cases[] = {{999990, 50, 999999}, {30, -100, 0}, {100, 25, 125}};
  for (const Case& k : cases) {
    OrderSlots slots;
    testkit::cTestWorld world(Level3());
    world.AddPlayer(builder::HeroDef(), 1, 8);
    cCharaDef d = Logged(Walker());
    d.m_nScore = k.defScore;
    cItemDef idef;
    idef.m_sGraphic = 3;
    cItem carried;
    carried.Setup(50, idef, 1);
    cNpc& c = world.AddNpc(d, 3, 3, &carried);
    ASSERT_TRUE(c.CarriesItem());
    g_Progress.m_nScore = k.scoreBefore;
    EXPECT_EQ(c.Die(), 0);
    EXPECT_EQ(g_Progress.m_nScore, k.scoreAfter);
    EXPECT_EQ(Order(), std::vector<int>{16});  // only the death flow ran
    EXPECT_EQ(world.m_vTaken.size(), 1u);
    EXPECT_EQ(c.m_bDead, 1);
  }
  g_Progress.m_nScore = 0;
}

TEST(Damage, DeathOnAClearedStageLeavesTheCharacter) {
  for (int how : {0, 1}) {
    testkit::cTestWorld world(Level3());
    world.AddPlayer(builder::HeroDef(), 1, 8);
    cItemDef idef;
    idef.m_sGraphic = 3;
    cItem carried;
    carried.Setup(50, idef, 1);
    cNpc& c = world.AddNpc(Walker(), 3, 3, &carried);
    cNpc& other = world.AddNpc(Walker(), 5, 3);
    c.SetTarget(0, &other, 1);
    if (how == 0)
      world.m_bCleared = 1;  // cleared by the stage-clear command
    else
      world.m_nItemResult = 1;  // taking the item clears it
    EXPECT_EQ(c.Die(), 1);
    EXPECT_EQ(c.m_bDead, 0);
    EXPECT_EQ(c.m_vTargets[0], &other);  // still linked
  }
  g_Progress.m_nScore = 0;
}

TEST(Damage, ADeadCharacterIsUnlinked) {
  testkit::cTestWorld world(Level3());
  cNpc& c = world.AddNpc(Walker(), 3, 3);
  cNpc& other = world.AddNpc(Walker(), 5, 3);
  c.SetTarget(0, &other, 1);
  EXPECT_EQ(c.Die(), 0);  // no carried item, no hero: nothing is taken
  EXPECT_EQ(c.m_bDead, 1);
  EXPECT_EQ(c.m_vTargets[0], nullptr);
  EXPECT_TRUE(world.m_vTaken.empty());
  g_Progress.m_nScore = 0;
}

namespace {

// Records what the effects would show.
class RecordingEffects : public iCharaEffectPlayer {
 public:
  RecordingEffects() : m_pOld(g_pCharaEffectPlayer) { g_pCharaEffectPlayer = this; }
  ~RecordingEffects() override { g_pCharaEffectPlayer = m_pOld; }
  void Start(cChara& chara, int index, int mode, int repeat) override {
    started.push_back({index, mode, repeat});
    chara.m_nEffect = static_cast<int16_t>(index);
  }
  bool Step(cChara&) override { return false; }
  bool Draw(cChara&, DDSURFACEDATA*, const cGraphicSrc&, bool) override { return false; }
  void AddHitEffect(int index, const cRectD& a, const cRectD& b, int scale) override {
    hits.push_back({index, scale});
    victimBox = a;
    attackerBox = b;
  }
  std::vector<std::vector<int>> started, hits;
  cRectD victimBox, attackerBox;

 private:
  iCharaEffectPlayer* m_pOld;
};

}  // namespace

TEST(Damage, HitAndDeathEffectsGoThroughTheEffectPlayer) {
  RecordingEffects fx;
  testkit::cTestWorld world(Level3());
  cCharaDef ad = Walker();
  ad.m_nBodyPower = 1;
  ad.m_sEffect = 4;
  ad.m_cScale = 2;
  cCharaDef vd = Walker();
  vd.m_sDeathFx = 6;
  vd.m_cDeathFxMode = 2;
  cNpc& victim = world.AddNpc(vd, 3, 3);
  cNpc& attacker = world.AddNpc(ad, 5, 3);
  victim.m_nHp = 10;
  victim.ReceiveDamage(attacker, nullptr, nullptr);
  ASSERT_EQ(fx.hits.size(), 1u);
  EXPECT_EQ(fx.hits[0], (std::vector<int>{4, 2}));  // at the attacker's scale
  EXPECT_EQ(fx.victimBox.m_dLeft, victim.m_HitA.m_rc.m_dLeft);
  EXPECT_EQ(fx.attackerBox.m_dRight, attacker.m_HitA.m_rc.m_dRight);
  attacker.m_Def.m_sEffect = 0;
  victim.ReceiveDamage(attacker, nullptr, nullptr);
  EXPECT_EQ(fx.hits.size(), 1u);  // no hit effect: none shown
  EXPECT_EQ(victim.Die(), 0);
  ASSERT_EQ(fx.started.size(), 1u);
  EXPECT_EQ(fx.started[0], (std::vector<int>{6, 2, 0}));  // a death effect does not loop
  EXPECT_EQ(victim.m_nEffect, 6);
  g_Progress.m_nScore = 0;
}

TEST(Damage, ACopiedCharacterKeepsItsItemAndActivation) {
  testkit::cTestWorld world(Level3());
  cItemDef idef;
  idef.m_sGraphic = 3;
  cItem carried;
  carried.Setup(50, idef, 1);
  cCharaDef d = Walker();
  d.m_cActArea = 2;
  cNpc& c = world.AddNpc(d, 3, 3, &carried);
  c.m_nHp = 7;
  c.m_nIndicator = 12;
  c.m_bWasActivated = 1;
  cNpc copy(c);
  EXPECT_TRUE(copy.CarriesItem());
  EXPECT_EQ(copy.m_Item.m_Def.m_sGraphic, 3);
  EXPECT_EQ(copy.m_nHp, 7);
  EXPECT_EQ(copy.m_nIndicator, 12);
  EXPECT_EQ(copy.m_bIgnoreViewX, 1);
  EXPECT_EQ(copy.m_bWasActivated, 1);
  EXPECT_EQ(copy.m_HitB.m_nW, c.m_HitB.m_nW);
}
