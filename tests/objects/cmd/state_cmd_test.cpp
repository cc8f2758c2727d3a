// Status operation 2 (kind 23), vanish (24), item get (25), the graphic (26),
// the basic animation set (27) and the animation (28), with their system
// twins.
#include <algorithm>

#include "database/database.h"
#include "database/flow_cmd.h"
#include "database/palette.h"
#include "flow_fixture.h"
#include "objects/cmd/attack_cmds.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/status_table.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/flow/cond_check.h"
#include "objects/shot/shot.h"
#include "project/progress_globals.h"
#include "shot_fixture.h"

using namespace objects_test;
using namespace flow_test;

namespace {

cFlowCmd WithParams(int kind, std::initializer_list<int> params) {
  cFlowCmd c = Cmd(kind, 0);
  int i = 0;
  for (int p : params) c.m_vParam[i++] = p;
  return c;
}

struct StateWorld {
  StateWorld() : world(FloorPlan(1)), hero(AddCellHero(world, builder::HeroDef(), 0, 8)), c(AddAwake(world, Walker(), 5, 8)) {
    other = &AddAwake(world, Walker(), 8, 8);
    c.SetTarget(1, other, 1);
    world.m_pCurVars = vars;
  }
  testkit::cTestWorld world;
  cHero& hero;
  cNpc& c;
  cNpc* other;
  int32_t vars[2] = {};
};

}  // namespace

TEST(Status2Cmd, FlagStatusesOfCharacters) {
  StateWorld w;
  struct Case {
    int subject, status, value;
    int result;
  } cases[] = {
      {0, 1, 1, 1}, {0, 2, 0, 1}, {0, 4, 2, 1}, {2, 6, 1, 1}, {3, 1, 1, 2},  // slot 3 is empty
  };
  for (const Case& k : cases) {
    w.vars[0] = 0;
    EXPECT_EQ(SetStatus2(w.c, WithParams(23, {k.subject, k.status, k.value})), k.result);
  }
  EXPECT_EQ(w.c.m_Def.m_cTransparent, 1);
  EXPECT_EQ(w.c.m_Def.m_cFixedFacing, 0);
  EXPECT_EQ(w.c.m_Def.m_cInvincible, 2);
  EXPECT_EQ(w.other->m_Def.m_cSyncScroll, 1);
  EXPECT_EQ(w.other->m_bSyncScroll, 1);
  // Vanish: an enemy vanishes, one of the hero's side loses its HP; another
  // than the running character asks for the death check.
  SetStatus2(w.c, WithParams(23, {0, 0, 1}));
  EXPECT_EQ(w.c.m_bVanish, 1);
  EXPECT_EQ(w.world.m_bDeathCheck, 0);
  w.c.SetTarget(0, &w.hero, 1);
  SetStatus2(w.c, WithParams(23, {1, 0, 1}));
  EXPECT_EQ(w.hero.m_nHp, 0);
  EXPECT_EQ(w.world.m_bDeathCheck, 1);
}

TEST(Status2Cmd, FlyingChangesHeroOneOnlyForTheHerosSide) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat981, compat);
    StateWorld w;
    cCmdState state;
    cFlowCmd fly = WithParams(23, {0, 3, 1, 1, 0, 1});
    state.m_pCmd = &fly;
    w.vars[1] = 7;
    CmdStatusOp2(w.c, state);  // an enemy: nothing changes
    EXPECT_EQ(w.vars[0], 2);
    EXPECT_EQ(w.vars[1], compat ? 0 : 7);
    EXPECT_EQ(w.hero.m_bFlying, 0);
    EXPECT_EQ(w.c.m_Def.m_cFlying, 0);
    GetSysCmdWorker(8)(w.hero, fly);
    EXPECT_EQ(w.vars[0], 1);
    EXPECT_EQ(w.hero.m_Def.m_cFlying, 1);
    EXPECT_EQ(w.hero.m_bFlying, 1);
    EXPECT_EQ(w.hero.m_bRestorePending, 1);  // the saved rectangle
  }
}

TEST(Status2Cmd, GiantSetsTheTypeChangeCounterUnlessOldSwitch) {
  struct Case {
    int compat, from, to, counter;
  } cases[] = {{0, 1, 2, 2}, {1, 1, 2, 0}, {0, 2, 2, 0}, {0, 1, 40, 2}, {0, 1, 255, 2}, {0, 1, 1000, 2}, {0, 3, 0, 2}};
  for (const Case& k : cases) {
    ScopedSwitch sw(g_SystemData.Compat831, k.compat);
    StateWorld w;
    if (k.from != 1) SetStatus2(w.hero, WithParams(23, {0, 5, k.from}));
    w.hero.m_nTypeChange = 0;
    const int baseW = w.hero.m_nBaseW;
    EXPECT_EQ(SetStatus2(w.hero, WithParams(23, {0, 5, k.to})), 1);
    const int scale = std::clamp(k.to, 1, 255);  // 0 is scale 1; the scale byte holds 255
    EXPECT_EQ(w.hero.m_nTypeChange, k.counter) << k.compat << " " << k.from << " " << k.to;
    EXPECT_EQ(w.hero.Scale(), scale);
    EXPECT_EQ(w.hero.m_nW, baseW * scale);
    ASSERT_FALSE(w.hero.m_vHitRects.empty());
    EXPECT_EQ(w.hero.m_vHitRects[0].m_nW, baseW * scale);
  }
}

TEST(Status2Cmd, ScrollSpeedsAreTheValuesConditionsRead) {
  StateWorld w;
  g_PlayStage.m_bAutoScrollX = 1;
  EXPECT_EQ(SetStatus2(w.c, WithParams(23, {5, 0, 25})), 1);
  EXPECT_EQ(SetStatus2(w.c, WithParams(23, {5, 1, -900})), 1);
  EXPECT_EQ(g_PlayStage.m_nAutoScrollX, 25);
  EXPECT_EQ(g_PlayStage.m_nAutoScrollY, -kScrollLimit);
  EXPECT_EQ(w.world.m_ScrollX.SpeedValue(), 25);
  EXPECT_NE(w.world.m_ScrollX.m_dSpeed, 0);
  cCond cond;
  cond.m_cKind = COND_STATUS2;
  cond.m_cSubject = 5;
  cond.m_cItem = 0;
  cond.m_sNumber = 25;
  EXPECT_TRUE(CheckCond(cond, &w.c, nullptr));
  cond.m_cItem = 1;
  cond.m_sNumber = -kScrollLimit;
  EXPECT_TRUE(CheckCond(cond, &w.c, nullptr));
  SetScrollSpeedValue(SST_SCROLL_X, 0);
  SetScrollSpeedValue(SST_SCROLL_Y, 0);
  g_PlayStage.m_bAutoScrollX = 0;
}

namespace {

// The character, its child A, A's child B, and a shot of each of the three.
struct Family {
  explicit Family(StateWorld& w) {
    cCharaDef def = Walker();
    a = &AddAwake(w.world, def, 10, 8);
    b = &AddAwake(w.world, def, 12, 8);
    a->RegisterLinks(&w.c);
    b->RegisterLinks(a);
    for (cChara* x : {static_cast<cChara*>(&w.c), a, b}) {
      x->m_bActive = 1;
      cShot& s = AddShotTo(w.world, *x, PlainShot(), SpawnAt(100, 100, 1, 0));
      s.m_bActive = 1;
      shots.push_back(&s);
    }
  }
  cChara *a, *b;
  std::vector<cShot*> shots;
};

bool HasShot(const testkit::cTestWorld& world, const cShot* s) {
  for (const cShot& x : world.m_lShots)
    if (&x == s && !x.m_bRemoveMark) return true;
  return false;
}

}  // namespace

TEST(VanishCmd, DescendantsAndTheirShotsByMode) {
  struct Case {
    int mode;
    bool aGone, bGone, ownShot, aShot, bShot;  // true: still there
  } cases[] = {
      {2, true, true, true, true, true},
      {3, false, false, false, true, true},
      {4, true, true, false, false, false},
      {5, true, true, true, false, false},
  };
  for (const Case& k : cases) {
    StateWorld w;
    Family f(w);
    VanishByCommand(w.c, WithParams(24, {k.mode, 1, 1, 1}));
    EXPECT_EQ(f.a->m_bVanish != 0, k.aGone) << k.mode;
    EXPECT_EQ(f.b->m_bVanish != 0, k.bGone) << k.mode;
    EXPECT_EQ(w.c.m_bVanish, 0) << k.mode;
    EXPECT_EQ(HasShot(w.world, f.shots[0]), k.ownShot) << k.mode;
    EXPECT_EQ(HasShot(w.world, f.shots[1]), k.aShot) << k.mode;
    EXPECT_EQ(HasShot(w.world, f.shots[2]), k.bShot) << k.mode;
    // The counts of what went.
    EXPECT_EQ(w.vars[0], (k.aGone ? 1 : 0) + (k.bGone ? 1 : 0)) << k.mode;
    EXPECT_EQ(w.vars[1], 3 - k.ownShot - k.aShot - k.bShot) << k.mode;
    EXPECT_EQ(w.world.m_bDeathCheck, k.aGone ? 1 : 0);
  }
}

TEST(VanishCmd, FactionRangeAndShotsDuringTheShotWalk) {
  StateWorld w;
  Family f(w);
  for (cNpc& n : g_Npcs) n.m_bActive = 1;
  f.b->m_bOnScreen = 0;
  w.c.m_bOnScreen = f.a->m_bOnScreen = w.other->m_bOnScreen = 1;
  VanishByCommand(w.c, WithParams(24, {0, 1, 0, 1}));  // faction 1, on screen
  EXPECT_EQ(f.b->m_bVanish, 0);
  EXPECT_EQ(f.a->m_bVanish, 1);
  EXPECT_EQ(w.c.m_bVanish, 1);  // itself too, without the death check for it
  EXPECT_EQ(w.vars[0], 3);
  // Shots of the faction while the stage walks them: marked, counted gone,
  // taken out by the walk.
  const int faction = f.shots[0]->m_nPassGroup;
  w.world.m_bWalkingShots = 1;
  VanishByCommand(w.c, WithParams(24, {1, faction, 1, 1}));
  w.world.m_bWalkingShots = 0;
  EXPECT_EQ(w.world.m_lShots.size(), 3u);
  EXPECT_EQ(w.vars[1], 3);
  EXPECT_EQ(CountLiveShots(), 0);
  EXPECT_EQ(f.shots[0]->UpdateObject(), 1);
}

TEST(VanishCmd, ChainDeeperThanTheLimitStops) {
  StateWorld w;
  // A chain of 1003 links of the same two characters taking turns is too
  // costly to build; a cycle shows the depth limit instead.
  cChara* a = w.other;
  a->RegisterLinks(&w.c);
  w.c.m_vLinks.push_back({&w.c, kChildSlot});  // itself as a child: a cycle
  w.c.m_bActive = a->m_bActive = 1;
  VanishChildren(w.c, 0, false);
  EXPECT_EQ(a->m_bVanish, 1);
  EXPECT_EQ(w.c.m_bVanish, 1);
}

TEST(ItemGetCmd, CommonItemRunsItsCommandsForHeroOne) {
  StateWorld w;
  cVector<cItemDef> saved = g_CommonPalette.m_vItem;
  // An item that clears the stage and then would change the graphic: the
  // clear ends its list.
  cItemDef item = builder::ItemDef("goal", 3);
  cFlowCmd clear = WithParams(17, {1, 7});
  clear.m_cSystem = 1;
  clear.m_cKind = 2;
  cFlowCmd graphic = WithParams(26, {1, 44, 0});
  graphic.m_cSystem = 1;
  graphic.m_cKind = 11;
  item.m_vCmd.push_back(clear);
  item.m_vCmd.push_back(graphic);
  cItemDef plain = builder::ItemDef("gem", 4);
  plain.m_vCmd.push_back(graphic);
  g_CommonPalette.m_vItem.clear();
  g_CommonPalette.m_vItem.push_back(item);
  g_CommonPalette.m_vItem.push_back(plain);
  const int graphicBefore = w.hero.m_nGraphic;
  struct Case {
    int palette, number, result;
  } cases[] = {{1, 5, 0}, {2, 0, 0}, {0, 99, 0}, {1, 0, 1}};
  for (const Case& k : cases) EXPECT_EQ(GetItemByCommand(WithParams(25, {k.palette, k.number})), k.result);
  EXPECT_EQ(w.world.m_bEndRequest, 1);
  EXPECT_EQ(g_Progress.m_nNextStageNo, 7);
  EXPECT_EQ(w.hero.m_nGraphic, graphicBefore);
  // An item whose list ends normally leaves a request made before.
  cCmdState state;
  cFlowCmd get = WithParams(25, {1, 1});
  state.m_pCmd = &get;
  CmdItemGet(w.c, state);
  EXPECT_EQ(w.hero.m_nGraphic, 44);
  EXPECT_EQ(w.world.m_bEndRequest, 1);
  g_CommonPalette.m_vItem = saved;
}

TEST(GraphicCmds, GraphicAnimeSetAndAnimations) {
  StateWorld w;
  SetGraphicByCommand(w.c, WithParams(26, {2, 17, 3}));
  EXPECT_EQ(w.c.m_Def.m_cSheet, 2);
  EXPECT_EQ(w.c.m_nGraphic, 17);
  EXPECT_EQ(w.c.m_Def.m_sGraphic, 17);
  EXPECT_EQ(w.c.m_Def.m_sFrame, 3);
  SetAnimeSetByCommand(w.c, WithParams(27, {0}));
  EXPECT_EQ(w.c.m_nAnimeSet, 0);
  // Two runs of animation 0 tagged with the flow, one of animation 1 in
  // front; stopping 0 removes both of its runs.
  cVector<cAnime> savedAnime = g_Database.m_vAnime;
  g_Database.m_vAnime.resize(2);
  g_Database.BuildAnimeFrameTables(vAnimeSteps);
  cFlowState flow;
  flow.m_nFlowId = 12;
  w.world.m_pCurFlow = &flow;
  for (int a : {0, 0, 1}) RunAnimeByCommand(w.c, WithParams(28, {a, 0}));
  ASSERT_EQ(w.c.m_lAnimeRuns.size(), 3u);
  EXPECT_EQ(w.c.m_lAnimeRuns.front().m_nAnime, 1);
  EXPECT_EQ(w.c.m_lAnimeRuns.front().m_nFlowId, 12);
  cFlowCmd sysAnime = WithParams(28, {0, 0});
  GetSysCmdWorker(13)(w.hero, sysAnime);
  EXPECT_EQ(w.hero.m_lAnimeRuns.front().m_nFlowId, 12);
  w.world.m_pCurFlow = nullptr;
  RunAnimeByCommand(w.c, WithParams(28, {0, 1}));
  ASSERT_EQ(w.c.m_lAnimeRuns.size(), 1u);
  EXPECT_EQ(w.c.m_lAnimeRuns.front().m_nAnime, 1);
  RunAnimeByCommand(w.c, WithParams(28, {1, 0}));
  EXPECT_EQ(w.c.m_lAnimeRuns.front().m_nFlowId, -1);
  g_Database.m_vAnime = savedAnime;
  g_Database.BuildAnimeFrameTables(vAnimeSteps);
}
