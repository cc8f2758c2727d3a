// The stage clear (kind 17 and system kind 2) and the target command (kind
// 21): the next stage in four modes, the world-map position and the next
// start, the save-after-clear flag; each target choice, the filter, the two
// no-match rules and the result pair.
#include <cstdint>
#include <string>

#include "app/scene/scene_mgr.h"
#include "database/flow_cmd.h"
#include "flow_fixture.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/world/stage_lists.h"
#include "platform/video/message_box.h"
#include "project/progress_globals.h"

using namespace objects_test;
using namespace flow_test;

namespace {

std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}
int RecordBox(const char* text, const char*, int) {
  Boxes().push_back(text);
  return 1;
}

cFlowCmd Clear(int next, int number, const std::string& path = "") {
  cFlowCmd c = Cmd(17, 0);
  c.m_vParam[0] = next;
  c.m_vParam[1] = number;
  c.m_strText = path;
  return c;
}

}  // namespace

TEST(StageClearCmd, NextStageByModeAndPath) {
  const plat::MessageBoxBackend old = plat::CurrentMessageBoxBackend();
  plat::SetMessageBoxBackend(RecordBox);
  struct Case {
    int next, number;
    const char* path;
    int wantNo;
    const char* wantPath;
    size_t boxes;
    int stageNo = 4;
  } cases[] = {
      {0, 9, "", 5, "", 0},
      {1, 9, "", 9, "", 0},
      {2, 9, "stages\\cave.stg", 4, "stages\\cave.", 0},
      {2, 9, "plain", 4, "plain.", 0},
      {2, 9, "", 4, "", 1},  // the message, and play goes on
      {3, 9, "x", 0, "", 0},
      {0, 9, "", INT32_MAX, "", 0, INT32_MAX},  // a replay's stage number at the top: no number past it
  };
  for (const Case& k : cases) {
    Boxes().clear();
    g_Progress.m_nStageNo = k.stageNo;
    g_Progress.m_strNextStage = "old.";
    EXPECT_EQ(SetupStageClear(Clear(k.next, k.number, k.path)), 1);
    EXPECT_EQ(g_Progress.m_nNextStageNo, k.wantNo) << k.next << " " << k.path;
    EXPECT_EQ(g_Progress.m_strNextStage, k.wantPath) << k.next << " " << k.path;
    ASSERT_EQ(Boxes().size(), k.boxes);
    if (k.boxes) { EXPECT_EQ(Boxes()[0], "ステージファイル  が不正です。\nステージファイルとして認識できません。"); }
  }
  plat::SetMessageBoxBackend(old);
}

TEST(StageClearCmd, MapPositionStartAndSaveFlagInStoryModesOnly) {
  testkit::cTestWorld world(FloorPlan(1));
  cHero& hero = AddCellHero(world, builder::HeroDef(), 0, 8);
  hero.m_nFacing = 1;
  g_WorldMap.m_nMapWidth = 20;
  g_WorldMap.m_nMapHeight = 15;
  cFlowCmd c = Clear(0, 0);
  c.m_vParam[2] = 1;  // map position (cut to the map)
  c.m_vParam[3] = 25;
  c.m_vParam[4] = 7;
  c.m_vParam[5] = 1;  // start position and facing as at the clear
  c.m_vParam[6] = 3;
  c.m_vParam[7] = 6;
  c.m_vParam[8] = 2;
  c.m_vParam[9] = 1;
  c.m_vParam[10] = 5;
  struct Case {
    int mode, clearOption, save, mapX;
  } cases[] = {{0, 0, 1, 19}, {1, 1, 1, 19}, {2, 0, 0, 2}, {4, 0, 0, 2}};
  for (const Case& k : cases) {
    ScopedSwitch mode(g_SceneMgr.m_nGameMode, k.mode);
    ScopedSwitch option(g_SystemData.m_nClearOption, k.clearOption);
    world.m_bSaveAfterClear = 0;
    g_Progress.m_nMapX = 2;
    g_Progress.m_nMapFacing = 3;
    cCmdState state;
    state.m_pCmd = &c;
    world.m_bEndRequest = 0;
    CmdStageClear(hero, state);
    EXPECT_EQ(world.m_bEndRequest, 1);
    EXPECT_EQ(world.m_bSaveAfterClear, k.save) << k.mode;
    EXPECT_EQ(g_Progress.m_nMapX, k.mapX) << k.mode;
    EXPECT_EQ(g_Progress.m_nMapFacing, k.mapX == 19 ? 0 : 3) << k.mode;
    EXPECT_EQ(g_Progress.m_bNextPos, 1);
    EXPECT_EQ(g_Progress.m_nNextPosX, 3);
    EXPECT_EQ(g_Progress.m_nNextPosY, 6);
    EXPECT_EQ(g_Progress.m_nNextDir, 1);
    EXPECT_EQ(g_Progress.m_bNextOption, 1);
  }
  // Without the save setting the clear option of System.dat decides alone.
  ScopedSwitch mode(g_SceneMgr.m_nGameMode, 0);
  c.m_vParam[9] = 0;
  c.m_vParam[5] = 0;
  c.m_vParam[10] = 0;
  SetupStageClear(c);
  EXPECT_EQ(world.m_bSaveAfterClear, 0);
  EXPECT_EQ(g_Progress.m_bNextPos, 0);
  EXPECT_EQ(g_Progress.m_bNextOption, 0);
  // The system command ends the item's list.
  EXPECT_EQ(GetSysCmdWorker(2)(hero, c), 1);
}

namespace {

cFlowCmd Target(int slot, int choice, int noMatch = 0) {
  cFlowCmd c = Cmd(21, 0);
  c.m_vParam[0] = slot;
  c.m_vParam[1] = choice;
  c.m_vParam[15] = noMatch;
  c.m_vParam[16] = 1;
  return c;
}

struct TargetWorld {
  TargetWorld() : world(FloorPlan(1)), hero(AddCellHero(world, builder::HeroDef(), 0, 8)) {
    self = &AddAwake(world, Walker(), 5, 8);
    near1 = &AddAwake(world, Walker(), 7, 8);  // faction 1
    cCharaDef far = Walker();
    far.m_cFaction = 2;
    far.m_cCharaId = 42;
    far2 = &AddAwake(world, far, 15, 8);
    cCharaDef nearer = far;
    nearer.m_cCharaId = 7;
    near2 = &AddAwake(world, nearer, 6, 8);  // faction 2, the nearest of all
    for (cChara* c : {self, near1, far2, near2}) c->m_bActive = c->m_bOnScreen = 1;
    world.m_pCurVars = vars;
  }
  testkit::cTestWorld world;
  cHero& hero;
  cChara *self, *near1, *far2, *near2;
  int32_t vars[2] = {};
};

}  // namespace

TEST(TargetCmd, ChoicesAndFilter) {
  TargetWorld w;
  cChara& self = *w.self;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> params;
    cChara* want;
  } cases[] = {
      {"hero", {{1, 0}}, &w.hero},
      {"self", {{1, 1}}, &self},
      {"nearest of faction 1, leaving itself out", {{1, 2}, {2, 1}, {5, 1}}, w.near1},
      {"nearest of faction 1 is itself", {{1, 2}, {2, 1}}, &self},
      {"nearest of every faction", {{1, 2}, {2, 1}, {3, 1}, {5, 1}}, w.near2},
      {"by identity in faction 2", {{1, 3}, {2, 2}, {9, 1}, {10, 42}}, w.far2},
      {"by identity, every faction", {{1, 3}, {2, 0}, {3, 1}, {9, 1}, {10, 7}}, w.near2},
      {"identity nowhere", {{1, 3}, {2, 2}, {9, 1}, {10, 8}}, nullptr},
      {"character variable 2 > 4", {{1, 3}, {2, 2}, {11, 1}, {12, 2}, {13, 4}, {14, 4}}, w.near2},
      {"invincible 1 left out", {{1, 3}, {2, 2}, {6, 1}}, w.near2},
      {"slot 3", {{1, 9}}, w.far2},
  };
  w.near2->m_Def.m_cInvincible = 2;
  w.far2->m_Def.m_cInvincible = 1;
  w.near2->m_Def.m_cInvincible = 0;
  w.far2->m_vVars.At(2) = 4;
  w.near2->m_vVars.At(2) = 5;
  for (const Case& k : cases) {
    self.SetTarget(2, w.far2, 1);
    cFlowCmd c = Target(1, 0);
    for (auto [p, v] : k.params) c.m_vParam[p] = v;
    SetTargetByCommand(self, c);
    EXPECT_EQ(self.m_vTargets[1], k.want) << k.what;
    EXPECT_EQ(w.vars[0], k.want ? 1 : 2) << k.what;
  }
}

TEST(TargetCmd, ParentChildrenAndNoMatchRules) {
  TargetWorld w;
  cChara& self = *w.self;
  // Two children: the newer of faction 2, the older of faction 1.
  self.m_vLinks.push_back({w.near1, kChildSlot});
  self.m_vLinks.push_back({w.near2, kChildSlot});
  w.near1->m_pParent = &self;
  struct Case {
    int choice, faction, every, noMatch;
    cChara* before;
    cChara* want;
    int a, b;
  } cases[] = {
      {5, 0, 0, 0, nullptr, w.near2, 1, 1},   // last child
      {6, 1, 0, 0, nullptr, w.near1, 1, 1},   // a child of faction 1
      {6, 1, 1, 0, nullptr, w.near2, 1, 1},   // any faction: the newer
      {6, 3, 0, 0, w.far2, nullptr, 2, 1},    // none: the slot empties
      {6, 3, 0, 1, w.far2, w.far2, 1, 2},     // none: the slot stays
      {6, 3, 0, 1, nullptr, nullptr, 2, 2},
      {4, 0, 0, 2, w.far2, w.far2, 1, 2},     // another rule leaves the slot
      {0, 0, 0, 1, &w.hero, &w.hero, 1, 2},   // the same again
  };
  for (const Case& k : cases) {
    self.SetTarget(0, k.before, 1);
    cFlowCmd c = Target(0, k.choice, k.noMatch);
    c.m_vParam[2] = k.faction;
    c.m_vParam[3] = k.every;
    w.vars[0] = w.vars[1] = 9;
    SetTargetByCommand(self, c);
    EXPECT_EQ(self.m_vTargets[0], k.want) << k.choice << " " << k.noMatch;
    EXPECT_EQ(w.vars[0], k.a) << k.choice << " " << k.noMatch;
    EXPECT_EQ(w.vars[1], k.b) << k.choice << " " << k.noMatch;
  }
  // The parent, and the back-link of a target.
  SetTargetByCommand(*w.near1, Target(3, 4));
  EXPECT_EQ(w.near1->m_vTargets[3], &self);
  EXPECT_TRUE(cChara::IsLinked(self.m_vLinks, {w.near1, 3}));
  // Without the result setting the flow variables stay.
  w.vars[0] = w.vars[1] = 9;
  cFlowCmd quiet = Target(3, 1);
  quiet.m_vParam[16] = 0;
  GetSysCmdWorker(6)(w.hero, quiet);
  EXPECT_EQ(w.hero.m_vTargets[3], &w.hero);
  EXPECT_EQ(w.vars[0], 9);
}
