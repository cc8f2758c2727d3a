// Hits of a sub-step: shots against characters (hit lists, piercing, the
// harmless shot, invincibility), bodies against bodies, shots against shots,
// early ends by a clear or a defeat on the hero's side; the removal of the
// defeated, also from inside walks over the character list.
#include <gtest/gtest.h>

#include <vector>

#include "database/item_def.h"
#include "foundation/fatal.h"
#include "objects/chara/hero.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/chara/npc.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "objects/flow/trigger_kinds.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

std::vector<int> g_sounds;
plat::LRESULT SoundProc(plat::HWND, plat::UINT m, plat::WPARAM w, plat::LPARAM) {
  if (m == 1029) g_sounds.push_back(static_cast<int>(w));
  return 0;
}

cRectD Rect(double l, double t, double r, double b) {
  cRectD x;
  x.m_dLeft = l;
  x.m_dTop = t;
  x.m_dRight = r;
  x.m_dBottom = b;
  return x;
}

class HitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    InstallCharaCommands();
    window_ = plat::CreateWindowObject(SoundProc);
    hMainWnd = window_;
    g_Heroes.reserve(1);
    g_Heroes.emplace_back().m_nHp = 10;
  }
  void TearDown() override {
    stage_.ClearShots();
    Clean();
    hMainWnd = nullptr;
    plat::DestroyWindow(window_);
  }
  static void Clean() {
    g_Npcs.clear();
    g_Heroes.clear();
    g_sounds.clear();
    g_SystemData.Compat763A = g_SystemData.Compat763B = g_SystemData.m_bKeepDefeated = 0;
    g_PlayStage.m_nShotHitLevel = 0;
    g_PlayStage.m_bOnScreenOnly = 0;
    g_PlayStage.m_nCharaInvincible = g_PlayStage.m_nCharaInvincibleTo = 0;
  }

  // An awake character of a faction whose boxes all cover the same square;
  // flows of the given triggers (each only started, so they show the firing).
  cNpc& Chara(int id, int faction, double x, int hp = 10, std::vector<int> triggers = {}) {
    cCharaDef def = builder::EnemyDef("c", 1, hp, 0);
    def.m_cFaction = static_cast<uint8_t>(faction);
    for (int t : triggers) def.m_vFlow.push_back(builder::MakeFlow(static_cast<builder::eTrigger>(t), {builder::Wait(10)}));
    cNpc& c = g_Npcs.emplace_back();
    c.Setup(id, def, nullptr, 0, 0, 0, 0, 0, nullptr);
    c.m_nPassGroup = faction;
    c.m_bActive = c.m_bOnScreen = 1;
    c.m_nHp = hp;
    c.m_rcPos = c.m_HitA.m_rc = c.m_HitB.m_rc = Rect(x, 100, x + 31, 131);
    stage_.m_vFactionCharas[faction].push_back(&c);
    return c;
  }
  cShot& Shot(int faction, double x, int power, int shot = 1, int pierce = 0) {
    cShot s;
    s.m_nPassGroup = faction;
    s.m_bShot = shot;
    s.m_bActive = s.m_bOnScreen = 1;
    s.m_Settings.m_nPower = power;
    s.m_Settings.m_cPierce = static_cast<int8_t>(pierce);
    s.m_rcPos = s.m_rcHit = Rect(x, 110, x + 7, 117);
    return stage_.AddShot(s);
  }
  static bool Running(const cChara& c, int trigger) {
    for (const cFlowState& f : c.m_vFlowStates)
      if (f.m_pFlow && f.m_pFlow->m_cTrigger == trigger && f.m_bRunning) return true;
    return false;
  }
  static void NextStep(cChara& c) {
    for (cFlowState& f : c.m_vFlowStates) f.Stop(c);
    c.ClearFrameFlags();
  }
  int Sounds(int n) const { return static_cast<int>(std::count(g_sounds.begin(), g_sounds.end(), n)); }

  plat::HWND window_ = nullptr;
  cStage stage_;
};

TEST_F(HitsTest, ShotAgainstCharacterByPowerSwitchAndInvincibility) {
  g_PlayStage.m_nCharaInvincible = 30;
  struct Case {
    const char* name;
    int power, compat763B, invincibleSetting, alreadyInvincible, pierce;
    int triggerSteps;  // steps of two in which trigger 9 fires
    int hp, hitSounds;
    bool invincible, shotLeft;
  } cases[] = {
      {"harmless, switch set: touches every step", 0, 1, 0, 0, 0, 2, 10, 0, false, true},
      {"harmless, switch clear: one zero hit", 0, 0, 0, 0, 1, 1, 10, 1, false, true},
      {"harmless non-piercing shot is spent", 0, 0, 0, 0, 0, 1, 10, 1, false, false},
      {"armed shot hits and goes", 3, 0, 0, 0, 0, 1, 7, 1, true, false},
      {"absorbed hit still spends the shot", 3, 0, 1, 0, 0, 1, 10, 1, true, false},
      {"shots pass through setting 2", 3, 0, 2, 0, 0, 0, 10, 0, false, true},
      {"already invincible", 3, 0, 0, 1, 0, 0, 10, 0, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g_SystemData.Compat763B = k.compat763B;
    cNpc& c = Chara(1, 2, 100, 10, {TRIGGER_HIT_SHOT});
    c.m_Def.m_cInvincible = static_cast<uint8_t>(k.invincibleSetting);
    c.m_nInvincible = k.alreadyInvincible ? 100 : 0;
    Shot(1, 110, k.power, 1, k.pierce);
    int fired = 0;
    for (int step = 0; step < 2; ++step) {
      EXPECT_EQ(stage_.CheckHits(), 0);
      fired += Running(c, TRIGGER_HIT_SHOT) ? 1 : 0;
      NextStep(c);
    }
    EXPECT_EQ(fired, k.triggerSteps);
    EXPECT_EQ(c.m_nHp, k.hp);
    EXPECT_EQ(Sounds(7), k.hitSounds);
    EXPECT_EQ(c.IsInvincible(), k.invincible);
    EXPECT_EQ(stage_.m_lShots.size(), k.shotLeft ? 1u : 0u);
    EXPECT_EQ(stage_.m_vFactionShots[1].size(), k.shotLeft ? 1u : 0u);
    EXPECT_EQ(stage_.m_bHitsBusy, 0);
    stage_.ClearShots();
    stage_.m_vFactionCharas[2].clear();
    g_Npcs.clear();
    g_sounds.clear();
  }
}

TEST_F(HitsTest, PiercingShotsAndSwordsHitEachCharacterOnce) {
  for (int shot : {1, 0}) {
    cNpc& a = Chara(1, 2, 100);
    cNpc& b = Chara(2, 2, 105);
    Shot(0, 110, 2, shot, 1);
    for (int step = 0; step < 3; ++step) EXPECT_EQ(stage_.CheckHits(), 0);
    EXPECT_EQ(a.m_nHp, 8) << shot;
    EXPECT_EQ(b.m_nHp, 8) << shot;
    ASSERT_EQ(stage_.m_lShots.size(), 1u);
    EXPECT_EQ(stage_.m_lShots.front().m_vHitIds, (cVector<int32_t>{1, 2}));
    stage_.ClearShots();
    stage_.m_vFactionCharas[2].clear();
    g_Npcs.clear();
  }
  // A non-piercing shot over two characters of one faction hits both in its
  // last step.
  cNpc& a = Chara(1, 2, 100);
  cNpc& b = Chara(2, 2, 105);
  Shot(0, 110, 2);
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp + b.m_nHp, 16);
  EXPECT_TRUE(stage_.m_lShots.empty());
}

TEST_F(HitsTest, NothingMeetsItsOwnFactionOrWhatIsOffScreenOrOutOfTheStep) {
  cNpc& a = Chara(1, 2, 100, 10, {TRIGGER_HIT_CHARA});
  cNpc& b = Chara(2, 2, 100, 10, {TRIGGER_HIT_CHARA});
  a.m_Def.m_nBodyPower = b.m_Def.m_nBodyPower = 3;
  Shot(2, 110, 5);
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp + b.m_nHp, 20);
  EXPECT_FALSE(Running(a, TRIGGER_HIT_CHARA));
  EXPECT_EQ(stage_.m_lShots.size(), 1u);
  stage_.ClearShots();

  // Only on screen: the shot off screen passes.
  g_PlayStage.m_bOnScreenOnly = 1;
  cShot& s = Shot(1, 110, 1);
  s.m_bOnScreen = 0;
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp, 10);
  s.m_bOnScreen = 1;
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp, 9);
  g_PlayStage.m_bOnScreenOnly = 0;

  // Shots hit only in the sub-steps the mask marks.
  g_PlayStage.m_nShotHitLevel = 1;
  stage_.m_vShotHitMask = {0, 1};
  Shot(1, 110, 1, 1, 1);
  stage_.m_nSubStep = 1;
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp, 9);
  stage_.m_nSubStep = 2;
  EXPECT_EQ(stage_.CheckHits(), 0);
  EXPECT_EQ(a.m_nHp, 8);
}

TEST_F(HitsTest, BodiesHitBothWaysOnceThenStaySafeFromEachOther) {
  g_PlayStage.m_nCharaInvincibleTo = 30;
  for (int compat763A : {0, 1}) {
    g_SystemData.Compat763A = compat763A;
    cNpc& q = Chara(1, 1, 100, 10, {TRIGGER_HIT_CHARA, TRIGGER_DAMAGED});
    cNpc& s = Chara(2, 3, 110, 10, {TRIGGER_HIT_CHARA, TRIGGER_DAMAGED});
    cNpc& block = Chara(3, 4, 100);
    block.m_Def.m_cBlockChara = 1;
    block.m_Def.m_nBodyPower = 9;
    q.m_Def.m_nBodyPower = 2;
    s.m_Def.m_nBodyPower = 3;
    EXPECT_EQ(stage_.CheckHits(), 0);
    EXPECT_EQ(q.m_nHp, 7);
    EXPECT_EQ(s.m_nHp, 8);
    EXPECT_EQ(block.m_nHp, 10);
    EXPECT_EQ(Sounds(7), 1);
    for (cNpc* c : {&q, &s}) {
      EXPECT_TRUE(Running(*c, TRIGGER_HIT_CHARA));
      EXPECT_TRUE(Running(*c, TRIGGER_DAMAGED));
      NextStep(*c);
    }
    EXPECT_TRUE(q.IsInvincibleTo(2));
    q.m_nInvincible = s.m_nInvincible = 0;  // the general timer ran out; the one per attacker holds
    EXPECT_EQ(stage_.CheckHits(), 0);
    EXPECT_EQ(q.m_nHp + s.m_nHp, 15);
    EXPECT_FALSE(Running(q, TRIGGER_HIT_CHARA));
    for (auto& l : stage_.m_vFactionCharas) l.clear();
    g_Npcs.clear();
    g_sounds.clear();
  }
}

TEST_F(HitsTest, ShotsAgainstShotsByFlagsAndStrengths) {
  struct Case {
    int aClash, aPower, bClash, bPower;
    bool aLeft, bLeft;
  } cases[] = {
      {1, 1, 1, 1, false, false}, {1, 2, 1, 1, true, false}, {1, 1, 1, 2, false, true},
      {1, 5, 0, 0, false, true},  {0, 0, 1, 5, true, false}, {0, 0, 0, 0, true, true},
  };
  for (const Case& k : cases) {
    cShot& a = Shot(1, 110, 0);
    cShot& b = Shot(2, 112, 0);
    a.m_Settings.m_cClash = static_cast<int8_t>(k.aClash);
    a.m_Settings.m_cClashPower = static_cast<int8_t>(k.aPower);
    b.m_Settings.m_cClash = static_cast<int8_t>(k.bClash);
    b.m_Settings.m_cClashPower = static_cast<int8_t>(k.bPower);
    EXPECT_EQ(stage_.CheckHits(), 0);
    EXPECT_EQ(stage_.m_vFactionShots[1].size(), k.aLeft ? 1u : 0u) << k.aClash << k.aPower << k.bClash << k.bPower;
    EXPECT_EQ(stage_.m_vFactionShots[2].size(), k.bLeft ? 1u : 0u) << k.aClash << k.aPower << k.bClash << k.bPower;
    EXPECT_EQ(stage_.m_lShots.size(), (k.aLeft ? 1u : 0u) + (k.bLeft ? 1u : 0u));
    stage_.ClearShots();
  }
  // A weaker shot still meets the later shots of the other faction before it
  // goes: it takes the weakest one with it.
  cShot& a = Shot(1, 110, 0);
  cShot& strong = Shot(2, 112, 0);
  cShot& weak = Shot(2, 112, 0);
  for (cShot* s : {&a, &strong, &weak}) s->m_Settings.m_cClash = 1;
  a.m_Settings.m_cClashPower = 2;
  strong.m_Settings.m_cClashPower = 3;
  weak.m_Settings.m_cClashPower = 1;
  EXPECT_EQ(stage_.CheckHits(), 0);
  ASSERT_EQ(stage_.m_lShots.size(), 1u);
  EXPECT_EQ(&stage_.m_lShots.front(), &strong);
}

TEST_F(HitsTest, AClearOrAFallenCharacterOfTheHerosSideEndsTheHitsAtOnce) {
  // The victim carries an item whose commands clear the stage: its death
  // answers 1 and the second victim is not reached.
  cItemDef clearing;
  clearing.m_vCmd.push_back(builder::AsSystem(builder::StageClear(builder::kNextInOrder)));
  clearing.m_sGraphic = 1;
  cNpc& first = Chara(1, 2, 100, 1);
  cNpc& second = Chara(2, 2, 100, 1);
  first.m_Item.Setup(0, clearing, 1);
  first.m_Item.m_bActive = 1;
  ASSERT_TRUE(first.CarriesItem());
  Shot(1, 110, 5, 1, 1);
  EXPECT_EQ(stage_.CheckHits(), 1);
  EXPECT_EQ(second.m_nHp, 1);
  EXPECT_EQ(stage_.m_bHitsBusy, 0);
  stage_.ClearShots();
  stage_.m_bCleared = 0;
  for (auto& l : stage_.m_vFactionCharas) l.clear();
  g_Npcs.clear();

  // A character of the hero's side that is not hero 0: 2, and it does not die here.
  cNpc& ally = Chara(3, 0, 100, 1);
  ally.m_nSide = 0;
  cNpc& enemy = Chara(4, 1, 100, 10);
  enemy.m_Def.m_nBodyPower = 4;
  EXPECT_EQ(stage_.CheckHits(), 2);
  EXPECT_EQ(ally.m_nHp, 0);
  EXPECT_EQ(ally.m_bDead, 0);
  EXPECT_EQ(stage_.KillChara(enemy), 0);
  EXPECT_EQ(enemy.m_bDead, 1);
  EXPECT_EQ(stage_.KillChara(enemy), 0);  // dead already
}

TEST_F(HitsTest, DefeatedCharactersLeaveOrStayByTheKeepSwitch) {
  struct Case {
    int keep, result;
    int answer;
    bool stays;
  } cases[] = {{0, 0, 0, false}, {0, 1, 1, false}, {0, 2, 1, false},
               {1, 0, 0, true},  {1, 1, 1, false}, {1, 2, 1, true}};
  for (const Case& k : cases) {
    g_SystemData.m_bKeepDefeated = k.keep;
    cNpc& c = Chara(1, 2, 100);
    c.m_nHp = 0;
    Chara(2, 2, 200).m_bVanish = 1;
    int defeats = 0;
    stage_.m_fnDefeatDouble = [&](cNpc&) {
      ++defeats;
      return k.result;
    };
    EXPECT_EQ(stage_.RemoveDefeated(), k.answer) << k.keep << k.result;
    // An answer of 1 stops the walk before the vanished one behind it.
    EXPECT_EQ(g_Npcs.size(), (k.stays ? 1u : 0u) + (k.answer ? 1u : 0u)) << k.keep << k.result;
    EXPECT_EQ(stage_.m_vFactionCharas[2].size(), g_Npcs.size());
    EXPECT_EQ(Sounds(9), k.keep && k.result != 1 ? 1 : 0);
    if (k.stays && k.result == 0) {
      // Kept: defeated again, with its sound, on the next pass.
      EXPECT_EQ(stage_.RemoveDefeated(), 0);
      EXPECT_EQ(defeats, 2);
      EXPECT_EQ(Sounds(9), 2);
    }
    stage_.m_vFactionCharas[2].clear();
    g_Npcs.clear();
    g_sounds.clear();
  }
  stage_.m_fnDefeatDouble = nullptr;
  // Hero 0 out of HP: sound 8, its death, and the frame stops.
  g_Heroes.front().m_nHp = 0;
  EXPECT_EQ(stage_.RemoveDefeated(), 1);
  EXPECT_EQ(g_Heroes.front().m_bDead, 1);
  EXPECT_EQ(Sounds(8), 1);
}

TEST_F(HitsTest, WalksSurviveDefeatsOfTheCurrentAndTheNextCharacterAndSummons) {
  for (int id = 1; id <= 4; ++id) Chara(id, 2, 100 * id);
  stage_.m_nNextObjId = 100;
  cEdShot settings;
  cCharaDef summoned = builder::EnemyDef("s", 1, 5, 0);
  summoned.m_cFaction = 2;
  // Each defeat summons a character and adds a shot in the middle of the
  // walk over the list.
  stage_.m_fnDefeatDouble = [&](cNpc& c) {
    stage_.SummonCharaAt(c.m_rcPos.m_dLeft, 0, 0, nullptr, settings, summoned, 2);
    cShot s;
    s.m_nPassGroup = 2;
    stage_.AddShot(s);
    return 0;
  };
  std::vector<int> stepped;
  {
    cNpcWalk frame(stage_);
    for (cNpc& c : g_Npcs) {
      if (c.m_bErased) continue;
      stepped.push_back(c.m_nId);
      if (c.m_nId == 1) {
        // Its own flow brings it and the next one down.
        c.m_nHp = 0;
        std::next(g_Npcs.begin())->m_nHp = 0;
        EXPECT_EQ(stage_.RemoveDefeated(), 0);
      }
    }
  }
  // 2 was skipped; the two summoned ones were reached; 1 and 2 are gone.
  EXPECT_EQ(stepped.size(), 5u);
  EXPECT_EQ(stepped[0], 1);
  EXPECT_EQ(stepped[1], 3);
  EXPECT_EQ(g_Npcs.size(), 4u);
  EXPECT_EQ(stage_.m_vFactionCharas[2].size(), 4u);
  EXPECT_EQ(stage_.m_lShots.size(), 2u);
  for (const cNpc& c : g_Npcs) EXPECT_TRUE(c.m_nId != 1 && c.m_nId != 2);
}

}  // namespace
