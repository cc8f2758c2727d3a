// The system commands of items: the runner with its results, the item's values
// as flow variables, and "フローの変更" with the hero's waiting list.
#include <gtest/gtest.h>

#include <vector>

#include "database/database.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/cmd/sys_cmds.h"
#include "objects_fixture.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using objects_test::FloorPlan;

// System kinds used here.
constexpr int kSysStageClear = 2;
constexpr int kSysMessage = 4;
constexpr int kSysStatusOp = 7;
constexpr int kSysSound = 20;

// What the test workers saw: the kinds run, in order, and the current flow
// variables each found.
struct Seen {
  std::vector<int> kinds;
  std::vector<int32_t*> vars;
};
Seen& Log() {
  static Seen seen;
  return seen;
}
int Note(cHero&, cFlowCmd& cmd) {
  Log().kinds.push_back(cmd.m_cKind);
  Log().vars.push_back(g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr);
  return 0;
}
int Kill(cHero& hero, cFlowCmd& cmd) {
  Note(hero, cmd);
  hero.m_nHp = 0;
  return 0;
}
int Clear(cHero& hero, cFlowCmd& cmd) {
  Note(hero, cmd);
  return 1;
}

// Puts a worker into a system-command slot while it lives.
class ScopedWorker {
 public:
  ScopedWorker(int kind, SysCmdWorker w) : m_nKind(kind), m_pOld(SetSysCmdWorker(kind, w)) {}
  ~ScopedWorker() { SetSysCmdWorker(m_nKind, m_pOld); }

 private:
  int m_nKind;
  SysCmdWorker m_pOld;
};

cFlowCmd SysCmd(int kind) {
  cFlowCmd c;
  c.m_cSystem = 1;
  c.m_cKind = static_cast<int8_t>(kind);
  c.m_vParam.assign(25, 0);
  return c;
}

cItem ItemWith(std::vector<cFlowCmd> cmds) {
  cItemDef def = builder::ItemDef("item", 3);
  for (cFlowCmd& c : cmds) def.m_vCmd.push_back(c);
  cItem item;
  item.Setup(70, def, 1);
  return item;
}

class SysCmdTest : public ::testing::Test {
 protected:
  SysCmdTest() : m_World(FloorPlan()), m_Hero(m_World.AddPlayer(builder::HeroDef(), 2, 8)) {
    Log() = Seen{};
    m_Hero.m_nHp = 10;
  }
  testkit::cTestWorld m_World;
  cHero& m_Hero;
};

TEST_F(SysCmdTest, ResultsEndTheList) {
  ScopedWorker note(kSysSound, Note), message(kSysMessage, Note), kill(kSysStatusOp, Kill),
      clear(kSysStageClear, Clear);
  struct Case {
    const char* what;
    std::vector<int> kinds;
    int result;
    std::vector<int> ran;
  };
  const Case cases[] = {
      {"plain list", {kSysSound, 0, 24, kSysSound}, 0, {kSysSound, kSysSound}},
      {"stage clear ends it", {kSysStageClear, kSysMessage}, 1, {kSysStageClear}},
      {"the hero dies", {kSysSound, kSysStatusOp, kSysSound}, 2, {kSysSound, kSysStatusOp}},
      {"an empty slot does nothing", {9, kSysSound}, 0, {kSysSound}},
  };
  for (const Case& c : cases) {
    Log() = Seen{};
    m_Hero.m_nHp = 10;
    std::vector<cFlowCmd> cmds;
    for (int k : c.kinds) cmds.push_back(SysCmd(k));
    cItem item = ItemWith(cmds);
    EXPECT_EQ(m_Hero.RunSysCommands(item), c.result) << c.what;
    EXPECT_EQ(Log().kinds, c.ran) << c.what;
  }
  // A hero without HP reports 2 even after an empty list.
  m_Hero.m_nHp = 0;
  cItem empty = ItemWith({});
  EXPECT_EQ(m_Hero.RunSysCommands(empty), 2);
}

TEST_F(SysCmdTest, TheItemsValuesAreTheFlowVariablesWhileItsListRuns) {
  ScopedWorker note(kSysSound, Note);
  int32_t outer[2] = {1, 2};
  m_World.m_pCurVars = outer;
  m_World.m_bListMsg = 1;
  cItem item = ItemWith({SysCmd(kSysSound)});
  m_Hero.RunSysCommands(item);
  ASSERT_EQ(Log().vars.size(), 1u);
  EXPECT_EQ(Log().vars[0], item.m_nVars);
  EXPECT_EQ(m_World.m_pCurVars, outer);  // given back afterwards
  EXPECT_EQ(m_World.m_bListMsg, 0);
}

// Flow IDs of the hero's flows, in order.
std::vector<int> FlowIds(const cHero& h) {
  std::vector<int> ids;
  for (const cFlow& f : h.m_vFlows) ids.push_back(f.m_cId);
  return ids;
}
cFlow IdFlow(int id) { return builder::MakeFlowWithId(id, builder::kOnFlowOperation, {builder::Wait(1)}); }

TEST_F(SysCmdTest, ChangeFlowAddsChangesAndDeletes) {
  struct Case {
    const char* what;
    int op, id;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"add", CHANGE_FLOW_ADD, 1, {1, 2, 1, 7, 8}},
      {"change puts the new flows at the first removed", CHANGE_FLOW_CHANGE, 1, {7, 8, 2}},
      {"change of an ID no flow has appends", CHANGE_FLOW_CHANGE, 9, {1, 2, 1, 7, 8}},
      {"change of every flow", CHANGE_FLOW_CHANGE, 0, {7, 8}},
      {"delete", CHANGE_FLOW_DELETE, 1, {2}},
      {"delete every flow", CHANGE_FLOW_DELETE, 0, {}},
      {"another operation", 3, 1, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    cCharaDef def = builder::HeroDef();
    for (int id : {1, 2, 1}) def.m_vFlow.push_back(IdFlow(id));
    cHero& hero = m_World.AddPlayer(def, 4, 8);
    cFlowCmd cmd = builder::ChangeFlows(c.op, c.id, {IdFlow(7), IdFlow(8)});
    ChangeFlow(hero, cmd, 0);  // the hero's flows are not stepping: at once
    EXPECT_EQ(FlowIds(hero), c.want) << c.what;
    EXPECT_EQ(hero.m_vFlowStates.Count(), hero.m_vFlows.Count()) << c.what;
    for (int i = 0; i < hero.m_vFlowStates.Count(); ++i)
      EXPECT_EQ(hero.m_vFlowStates[i].m_pFlow, &hero.m_vFlows[i]) << c.what;
    g_Heroes.pop_back();
  }
}

// The hero's flow takes an item whose commands add a flow, as an item-get
// command would; what the hero had while its flows stepped is kept here.
struct DuringStep {
  int flows = -1;
  int waiting = -1;
  bool clearCurrent = false;  // as a trigger fired by the command would
};
DuringStep& During() {
  static DuringStep d;
  return d;
}
void TakeAddingItem(cChara& chara, cCmdState&) {
  cHero& hero = static_cast<cHero&>(chara);
  if (During().clearCurrent) g_pStageWorld->m_pCurChara = nullptr;
  cItem item = ItemWith({builder::ChangeFlows(CHANGE_FLOW_ADD, 0, {IdFlow(7)})});
  hero.RunSysCommands(item);
  During().flows = hero.m_vFlows.Count();
  During().waiting = hero.m_vSysCmds.Count();
}

TEST(SysCmdFlows, AChangeTakenWhileTheHerosFlowsRunWaitsForThem) {
  // Hero 1 as the current character; hero 1 after a trigger cleared the
  // current character; a second hero stepping its own flows.
  struct Case { bool clearCurrent; bool secondHero; };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    testkit::cTestWorld world(FloorPlan());
    const CmdExecutor old = SetCmdExecutor(25, TakeAddingItem);
    During() = DuringStep{};
    During().clearCurrent = c.clearCurrent;
    cFlowCmd take;
    take.m_cKind = 25;
    take.m_vParam.assign(2, 0);
    cCharaDef def = builder::HeroDef();
    def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {take}));
    def.m_vFlow.push_back(IdFlow(3));
    if (c.secondHero) world.AddPlayer(builder::HeroDef(), 6, 8);
    cHero& hero = world.AddPlayer(def, 2, 8);
    world.StepFrame();
    EXPECT_EQ(During().flows, 2) << c.clearCurrent << c.secondHero;  // unchanged while they stepped
    EXPECT_EQ(During().waiting, 1) << c.clearCurrent << c.secondHero;
    EXPECT_EQ(FlowIds(hero), (std::vector<int>{0, 3, 7})) << c.clearCurrent << c.secondHero;
    EXPECT_TRUE(hero.m_vSysCmds.empty());
    SetCmdExecutor(25, old);
  }
}

TEST_F(SysCmdTest, AnItemArrangeBindsTheNextCommandAndIsNotConsumedByArranges) {
  // Two arranges in a row both wait for the next other command; bindings for
  // another kind are dropped with the list.
  std::vector<int32_t> params;
  static std::vector<int32_t>* sink = nullptr;
  sink = &params;
  ScopedWorker sound(kSysSound, [](cHero&, cFlowCmd& cmd) {
    sink->push_back(cmd.m_vParam.At(0));
    return 0;
  });
  const cVector<cSoundDef> sounds = g_Database.m_vSound;
  g_Database.m_vSound.resize(20);
  g_pStageWorld->m_vStageVars.At(2) = 5;
  g_pStageWorld->m_vStageVars.At(3) = 2;
  cItem item = ItemWith({builder::AsSystem(builder::Arrange(35, 0, 0, 1, 2)),
                         builder::AsSystem(builder::Arrange(35, 0, 3, 1, 3)),
                         builder::AsSystem(builder::Arrange(29, 0, 0, 1, 2)), SysCmd(0),
                         builder::AsSystem(builder::PlaySound(1))});
  m_Hero.RunSysCommands(item);
  EXPECT_EQ(params, std::vector<int32_t>{1});  // the empty command took the bindings
  cItem item2 = ItemWith({builder::AsSystem(builder::Arrange(35, 0, 0, 1, 2)),
                          builder::AsSystem(builder::Arrange(35, 0, 3, 1, 3)),
                          builder::AsSystem(builder::PlaySound(1))});
  params.clear();
  m_Hero.RunSysCommands(item2);
  EXPECT_EQ(params, std::vector<int32_t>{10});  // "＝" 5, then "×" 2
  g_Database.m_vSound = sounds;
}

}  // namespace
