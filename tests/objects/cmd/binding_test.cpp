// Parameter bindings: the descriptor table, the accessors, each operation and
// source, the reference checks, the formation ranges and the arrange command
// in character flows and in an item's system commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/start_state.h"
#include "database/database.h"
#include "database/palette.h"
#include "foundation/log.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/cmd/cmd_params.h"
#include "objects/cmd/param_access.h"
#include "objects/cmd/param_binding.h"
#include "objects/cmd/status_op_layout.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/world/object_services.h"
#include "objects_fixture.h"
#include "platform/video/message_box.h"
#include "project/progress_globals.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using objects_test::FloorPlan;

// A command of a kind (system kinds by their own numbers) with 25 parameters
// of 0, or with shot settings.
cFlowCmd KindCmd(int kind, bool system = false) {
  // The 25 zeros let the tests index any slot up to 24 directly, including those that a parameter
  // number maps to.
  cFlowCmd c;
  c.m_cSystem = system ? 1 : 0;
  c.m_cKind = static_cast<int8_t>(kind);
  c.m_vParam.assign(25, 0);
  return c;
}
cFlowCmd ShotCmd(int kind) {
  cFlowCmd c = KindCmd(kind);
  MakeEdShot(c.m_spShot);
  return c;
}
// The order is fixed by ApplyBinding: kind of the command to change, its parameter number,
// operation, source of the value, and variable number within that source.
cVector<int32_t> Bind(int kind, int param, int op, int source, int var) {
  return cVector<int32_t>{kind, param, op, source, var};
}

// Shared through a function because the box back end is a plain function and has no test object to
// write to.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}
// Answers OK at once, so code that shows a box carries on without waiting for a user.
int RecordBox(const char* text, const char*, int) {
  Boxes().push_back(text);
  return plat::IDOK;
}

// A world with a hero; database and palette lists of known sizes; the common
// variables, the lists and the box back end restored afterwards.
class BindingTest : public ::testing::Test {
 protected:
  BindingTest() : m_World(FloorPlan()), m_Hero(m_World.AddPlayer(builder::HeroDef(), 2, 8)) {
    // The saves must come before the resizes below, or the destructor would put the test sizes
    // back instead of the real lists.
    m_SavedDb = g_Database;
    m_SavedItems = g_CommonPalette.m_vItem;
    m_SavedBlocks = g_CommonPalette.m_vBlock;
    m_SavedVars = g_Progress.m_vVars;
    m_SavedBox = plat::CurrentMessageBoxBackend();
    plat::SetMessageBoxBackend(RecordBox);
    Boxes().clear();
    // ReferenceChecks relies on these sizes. An index is good up to the size less one, so with 10
    // sounds 9 is accepted and 10 refused; changing a size here means changing the cases there.
    g_Database.m_vSound.resize(10);
    g_Database.m_vEffect.resize(6);
    g_Database.m_vAnimeSet.resize(4);
    g_Database.m_vPicture.resize(5);
    g_CommonPalette.m_vItem.resize(3);
    g_CommonPalette.m_vBlock.resize(4);
    g_Progress.m_vVars.assign(kCommonVarCount, 0);
  }
  ~BindingTest() override {
    g_Database = m_SavedDb;
    g_CommonPalette.m_vItem = m_SavedItems;
    g_CommonPalette.m_vBlock = m_SavedBlocks;
    g_Progress.m_vVars = m_SavedVars;
    plat::SetMessageBoxBackend(m_SavedBox);
    bDebugLog = 0;
  }

  // Binds `value` (common variable 7) to parameter p of `cmd` by the operation.
  void BindValue(cFlowCmd& cmd, int k, int p, int op, int32_t value) {
    // Going through ApplyBinding rather than a setter makes the operation, the clamp and the
    // reference check all take part. Variable 7 is overwritten on each call, so a test must not
    // keep its own value there.
    g_Progress.m_vVars.At(7) = value;
    ApplyBinding(cmd, Bind(k, p, op, BIND_SRC_COMMON, 7), m_Hero);
  }

  // Must stay declared ahead of m_Hero: members are initialised in this order, and m_Hero refers
  // to the player that this world creates.
  testkit::cTestWorld m_World;
  cHero& m_Hero;
  cDatabase m_SavedDb;
  cVector<cItemDef> m_SavedItems;
  cVector<cBlockDef> m_SavedBlocks;
  cVector<int32_t> m_SavedVars;
  plat::MessageBoxBackend m_SavedBox;
};

// Checks that the descriptor table and the two accessor arrays agree, since all three are indexed
// by the same command kind. A kind added to one has to be added to the others, and the counts here
// change with it.
TEST(ParamTable, DescriptorsAndAccessorsPerKind) {
  InitCmdParamTable();
  ASSERT_EQ(g_CmdParamTable.Count(), 40);
  int total = 0;
  for (const cVector<cParamDesc>& kind : g_CmdParamTable) total += kind.Count();
  EXPECT_EQ(total, 136);
  const std::vector<int> empty = {0, 1, 3, 4, 7, 8, 16, 18, 23, 27, 28, 37, 38, 39};
  for (int k : empty) EXPECT_EQ(g_CmdParamTable.At(k).Count(), 0) << k;
  EXPECT_EQ(g_CmdParamTable.At(11).Count(), 32);
  EXPECT_EQ(g_CmdParamTable.At(22).Count(), 5);
  struct Row { int kind, param; const char* name; int32_t min, max; };
  const Row rows[] = {
      {2, 4, "角度", -7200, 7200},          {6, 1, "分身値による増加誘導性能の悪さ", 0, 10},
      {11, 26, "分身値よる増加存在時間", -99, 99}, {11, 31, "取得アイテム", 1, 9999},
      {22, 4, "変数（右辺）", 1, 999},      {33, 3, "%", 0, 100},
      {36, 0, "BGM", 1, 999},
  };
  for (const Row& r : rows) {
    const cParamDesc& d = g_CmdParamTable.At(r.kind).At(r.param);
    EXPECT_EQ(d.m_strName, r.name);
    EXPECT_EQ(d.m_nMin, r.min) << r.kind << "/" << r.param;
    EXPECT_EQ(d.m_nMax, r.max) << r.kind << "/" << r.param;
  }
  // Accessors: none for the kinds without parameters but 3, 4 and 7, whose
  // accessors read 0 and write nothing.
  for (int k = 0; k < 40; ++k) {
    // Of the 14 kinds with no descriptors, 3, 4 and 7 still have accessors, which leaves 11 kinds
    // with null entries. Callers have to test for null before they use one.
    const bool none = g_CmdParamTable.At(k).Count() == 0 && k != 3 && k != 4 && k != 7;
    EXPECT_EQ(kParamGetters[k] == nullptr, none) << k;
    EXPECT_EQ(kParamSetters[k] == nullptr, none) << k;
  }
  cFlowCmd circle = KindCmd(4);
  MakeEdMove(circle.m_spMove);
  // Starts at -1 so that the 0 read back proves the getter wrote to it.
  int32_t v = -1;
  EXPECT_TRUE(kParamGetters[4](circle, 0, v));
  EXPECT_EQ(v, 0);
}

TEST(ParamTable, InstallingTheObjectsConnectsStartUpAndTheSlots) {
  // Cleared first, so that the check below can only pass if InstallObjectServices fills it in.
  g_StartupServices.InitCmdParamTable = nullptr;
  InstallObjectServices();
  EXPECT_EQ(g_StartupServices.InitCmdParamTable, &InitCmdParamTable);
  EXPECT_NE(GetCmdExecutor(38), nullptr);
  for (int kind : {0, 1, 23, 24}) EXPECT_NE(GetSysCmdWorker(kind), nullptr) << kind;
  EXPECT_NE(g_pFlowBindings, nullptr);
  EXPECT_NE(g_pPendingFlowChanges, nullptr);
}

TEST_F(BindingTest, EachOperationThenTheClamp) {
  struct Case { int op; int32_t start, a, want; };
  // By number: 0 sets, 1 adds, 2 subtracts, 3 multiplies, 4 divides, 5 takes the remainder, 6
  // takes a percentage, and 7 is unknown and changes nothing. The clamp comes last: 200 + 100 =
  // 300 ends at 255, and 20 - 30 = -10 ends at 0. Division and remainder by zero keep the old
  // value. 150 percent of 7 is 10.5 and gives 11.
  const Case cases[] = {
      {0, 200, 7, 7},    {1, 200, 100, 255}, {2, 20, 30, 0},    {3, 20, 10, 200},
      {4, 200, 7, 28},   {4, 200, 0, 200},   {5, 200, 7, 4},    {5, 200, 0, 200},
      {6, 7, 150, 11},   {6, 200, 50, 100},  {7, 200, 5, 200},
  };
  for (const Case& c : cases) {
    cFlowCmd colour = KindCmd(33);  // "画面の色を変更": R is parameter 0, 0..255
    colour.m_vParam.At(0) = c.start;
    BindValue(colour, 33, 0, c.op, c.a);
    EXPECT_EQ(colour.m_vParam.At(0), c.want) << "op " << c.op << " a " << c.a;
  }
  // A percentage below zero and a product that overflows, on the status
  // operation's constant (-999999..999999).
  cFlowCmd status = KindCmd(22);
  status.m_vParam.At(SOP_CONSTANT) = 7;
  // 7 x -150 / 100 = -10.5 becomes -11, so halves round away from zero on both sides.
  BindValue(status, 22, 1, 6, -150);
  EXPECT_EQ(status.m_vParam.At(SOP_CONSTANT), -11);
  status.m_vParam.At(SOP_CONSTANT) = 2000000000;
  // The product 4000000000 does not fit in 32 bits. Wrapped, it would be negative and end at the
  // lower limit, so the upper limit shows that it is not wrapped before the clamp.
  BindValue(status, 22, 1, 3, 2);
  EXPECT_EQ(status.m_vParam.At(SOP_CONSTANT), 999999);
}

TEST_F(BindingTest, SourcesAndMissingVariables) {
  // Each source holds a different number, so a value taken from the wrong list cannot pass.
  g_Progress.m_vVars.At(3) = 11;
  g_pStageWorld->m_vStageVars.At(4) = 22;
  m_Hero.m_vVars.At(5) = 33;
  // Flow variables are numbered from 1: variable 1 is flowVars[0], variable 2 is flowVars[1], and
  // 0 and 3 fall outside. The other three sources use the number as the index itself.
  int32_t flowVars[2] = {44, 55};
  g_pStageWorld->m_pCurVars = flowVars;
  struct Case { int source, var; int32_t want; };
  const Case cases[] = {
      {BIND_SRC_COMMON, 3, 11}, {BIND_SRC_STAGE, 4, 22}, {BIND_SRC_CHARA, 5, 33},
      {BIND_SRC_FLOW, 1, 44},   {BIND_SRC_FLOW, 2, 55},
      // Nothing changes: variable 0, a number past the list, flow variable 3,
      // an unknown source.
      {BIND_SRC_COMMON, 0, 100}, {BIND_SRC_COMMON, kCommonVarCount, 100},
      {BIND_SRC_STAGE, kStageVars, 100}, {BIND_SRC_CHARA, kCharaVars, 100},
      {BIND_SRC_FLOW, 3, 100},   {BIND_SRC_FLOW, 0, 100}, {4, 1, 100},
  };
  for (const Case& c : cases) {
    // The parameter number is not the slot in m_vParam: for this kind, parameter 2 is stored in
    // slot 13. Bindings use the former, while the checks here read the latter.
    cFlowCmd target = KindCmd(21);  // "キャラ変数と比較する数値" is parameter 13
    target.m_vParam.At(13) = 100;
    ApplyBinding(target, Bind(21, 2, 0, c.source, c.var), m_Hero);
    EXPECT_EQ(target.m_vParam.At(13), c.want) << c.source << "/" << c.var;
  }
  EXPECT_TRUE(Boxes().empty());  // the debug box waits for the debug log
  // The box appears once the log is on and reports the variable number and the value read. The
  // fixture's destructor switches the log off again.
  bDebugLog = 1;
  cFlowCmd target = KindCmd(21);
  ApplyBinding(target, Bind(21, 2, 0, BIND_SRC_FLOW, 2), m_Hero);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "nValNum = 2, nPoint = 55");
  // Without current flow variables a flow-variable binding changes nothing.
  g_pStageWorld->m_pCurVars = nullptr;
  target.m_vParam.At(13) = 9;
  ApplyBinding(target, Bind(21, 2, 0, BIND_SRC_FLOW, 1), m_Hero);
  EXPECT_EQ(target.m_vParam.At(13), 9);
}

TEST_F(BindingTest, OtherKindsAndKindsWithoutAccessorsAreIgnored) {
  cFlowCmd sound = KindCmd(35);
  sound.m_vParam.At(0) = 2;
  // The binding names kind 36 but the command is of kind 35, so the mismatch leaves the 2 in
  // place.
  BindValue(sound, 36, 0, 0, 5);  // for "BGMの再生"
  EXPECT_EQ(sound.m_vParam.At(0), 2);
  cFlowCmd wait = KindCmd(1);
  BindValue(wait, 1, 0, 0, 5);  // no accessors: ignored
  // A system command matches by its kind + 15: "効果音の再生" is system kind 20.
  cFlowCmd sysSound = KindCmd(20, true);
  // 20 is the command's raw system number, and a binding has to name 20 + 15 = 35 to match it.
  BindValue(sysSound, 20, 0, 0, 5);
  EXPECT_EQ(sysSound.m_vParam.At(0), 0);
  BindValue(sysSound, 35, 0, 0, 5);
  EXPECT_EQ(sysSound.m_vParam.At(0), 5);
  // A shot command without its settings record takes nothing.
  cFlowCmd bare = KindCmd(11);
  // The settings record is not created on demand; the pointer stays null.
  BindValue(bare, 11, 28, 0, 5);
  EXPECT_EQ(bare.m_spShot, nullptr);
}

TEST_F(BindingTest, ParametersLandInTheirSettings) {
  cFlowCmd shot = ShotCmd(11);
  // Parameter numbers follow the descriptor list and say nothing about where a value is stored.
  // For one shot command they reach two different count fields, the packed layer and, for the
  // sound, a field of the command rather than of its settings.
  BindValue(shot, 11, 5, 0, 9);     // "発射数": objects per shot
  BindValue(shot, 11, 6, 0, 3);     // "発射数に対する分身数"
  BindValue(shot, 11, 14, 0, 4);    // "効果音": the command's own sound
  BindValue(shot, 11, 28, 0, -5000);
  // 12 is above the limit and ends at 7.
  BindValue(shot, 11, 1, 0, 12);    // "Z座標" 0..7
  EXPECT_EQ(shot.m_spShot->m_cObjCount, 9);
  EXPECT_EQ(shot.m_spShot->m_cCount, 3);
  EXPECT_EQ(shot.m_sSound, 4);
  EXPECT_EQ(shot.m_spShot->m_nPower, -5000);
  EXPECT_EQ(shot.m_spShot->ZLayer(), 7);
  cFlowCmd homing = KindCmd(6);
  MakeEdMove(homing.m_spMove);
  BindValue(homing, 6, 0, 0, 8);
  // -700 is below the limit and ends at -640.
  BindValue(homing, 6, 3, 0, -700);  // target x offset in dots, -640..640
  EXPECT_EQ(homing.m_spMove->HomingSlowness(), 8);
  EXPECT_EQ(homing.m_spMove->m_sXOfs, -640);
  cFlowCmd message = KindCmd(19);
  BindValue(message, 19, 0, 0, 77);  // the message ID is parameter 13
  EXPECT_EQ(message.m_vParam.At(13), 77);
}

TEST_F(BindingTest, FormationAndTrajectoryValuesTakeTheirOwnRanges) {
  // One parameter number can have several ranges. Parameter 2 of kind 11 stops at 40 in formation
  // 3 but at 180 in formation 2, and parameter 4 stops at 50 for kind 14 but at 40 for kind 15.
  struct Case { int kind, formation, trajectory, param; int32_t value, want; };
  const Case cases[] = {
      {11, 3, 0, 2, 100, 40},   // "落雷" "間隔(hbl)" 0..40
      {11, 3, 0, 3, 0, 1},      // "列の数" 1..50
      {11, 2, 0, 2, 500, 180},  // "拡散" "角度" 0..180
      {11, 0, 8, 18, 500, 359}, // "ウェーブ" "開始角度" 0..359
      {11, 0, 4, 17, 5000, 999},
      {13, 5, 0, 1, 90, 40},    // "包囲" "距離(hbl)"
      {14, 3, 0, 4, 70, 50},
      {15, 3, 0, 4, 70, 40},
  };
  for (const Case& c : cases) {
    cFlowCmd cmd = ShotCmd(c.kind);
    // Formation and trajectory must be in place before the bind, because they choose the range
    // that the value is clamped to.
    cmd.m_spShot->m_cFormation = static_cast<int8_t>(c.formation);
    cmd.m_spShot->m_cTrajectory = static_cast<int8_t>(c.trajectory);
    BindValue(cmd, c.kind, c.param, 0, c.value);
    int32_t got = 0;
    // Reading back through the getter keeps the test independent of the field that each parameter
    // is stored in.
    kParamGetters[c.kind](cmd, c.param, got);
    EXPECT_EQ(got, c.want) << c.kind << "/" << c.param;
  }
}

// A number that refers to a list entry is refused when the entry does not exist. Refusing differs
// from clamping: the parameter keeps its old value instead of moving to the nearest good one.
TEST_F(BindingTest, ReferenceChecks) {
  // Each case binds `value` with "＝"; `kept` is what a refused value leaves.
  struct Case {
    const char* what;
    int kind, param;
    int32_t value;
    bool applied;
    int selector;  // the palette or kind selector the parameter depends on
  };
  // The selector decides which list is checked. For the shot item, selector 0 refuses even 1,
  // selector 1 accepts 2 and refuses 3 because the common palette holds 3 items, and selector 7
  // lets 50 through unchecked.
  const Case cases[] = {
      {"sound in range", 35, 0, 9, true, 0},        {"sound past the list", 35, 0, 10, false, 0},
      {"jump sound", 10, 0, 12, false, 0},          {"shot sound", 11, 14, 9, true, 0},
      {"effect", 29, 0, 5, true, 0},                {"effect past the list", 29, 0, 6, false, 0},
      {"sword effect", 12, 4, 6, false, 0},         {"picture", 32, 0, 5, false, 0},
      {"shot item, no palette", 12, 5, 1, false, 0}, {"shot item, common", 12, 5, 2, true, 1},
      {"shot item past common", 12, 5, 3, false, 1}, {"shot item, other selector", 12, 5, 50, true, 7},
      {"summoned block, common", 13, 0, 3, true, 0}, {"summoned block past common", 13, 0, 4, false, 0},
      {"summoned block, other selector", 13, 0, 50, true, 2},
      {"item to get, common", 25, 0, 2, true, 1},   {"item to get past common", 25, 0, 3, false, 1},
      {"graphic", 26, 0, 119, true, 0},             {"graphic past the sheet", 26, 0, 120, false, 0},
      {"animation set", 26, 0, 3, true, 4},         {"animation set past the list", 26, 0, 4, false, 4},
  };
  for (const Case& c : cases) {
    // Kinds 11 to 15 keep these values in the shot settings and need that record; the others use
    // the plain parameter list.
    cFlowCmd cmd = c.kind >= 11 && c.kind <= 15 ? ShotCmd(c.kind) : KindCmd(c.kind);
    if (cmd.m_spShot) {
      // Both selectors get the same number because the item and the summoned block each depend on
      // their own one, and a case tests only one of them.
      cmd.m_spShot->m_cItemPalette = static_cast<int8_t>(c.selector);
      cmd.m_spShot->m_cSummonPalette = static_cast<int8_t>(c.selector);
    } else if (c.kind == 25 || c.kind == 26) {
      // Must be set before the bind, since the check reads it to learn which list the value refers
      // to.
      cmd.m_vParam.At(0) = c.selector;
    }
    int32_t before = 0;
    kParamGetters[c.kind](cmd, c.param, before);
    // The old value was read just above, so a refused case is compared with what was really there.
    BindValue(cmd, c.kind, c.param, 0, c.value);
    int32_t after = 0;
    kParamGetters[c.kind](cmd, c.param, after);
    EXPECT_EQ(after, c.applied ? c.value : before) << c.what;
  }
}

// The status operation has a variable on each side. Parameter 0 names the left one and parameter 4
// the right one, and the settings of that side decide both the limit and the slot. Flow variables
// have a slot of their own on each side, so 2 is stored and 3 refused.
TEST_F(BindingTest, StatusOperationVariablesFollowTheirSides) {
  struct Case {
    const char* what;
    int dest, object, item, scope, operand;
    int param;
    int32_t value;
    int place;  // where the value lands, -1 refused
  };
  const Case cases[] = {
      {"character variable", 0, 0, 0, 0, 0, 0, 8, SOP_DEST_VAR},
      {"character variable past the list", 0, 0, 0, 0, 0, 0, kCharaVars, -1},
      {"target's variable", 0, 2, 0, 0, 0, 0, kCharaVars, -1},
      {"another status", 0, 0, 1, 0, 0, 0, 500, SOP_DEST_VAR},
      {"a system value", 0, 5, 0, 0, 0, 0, 500, SOP_DEST_VAR},
      {"common variable", 1, 0, 0, 0, 0, 0, 999, SOP_DEST_VAR},
      {"flow variable", 2, 0, 0, 0, 0, 0, 2, SOP_DEST_FLOW_VAR},
      {"flow variable 3", 2, 0, 0, 0, 0, 0, 3, -1},
      {"operand: character variable", 0, 0, 0, 0, 2, 4, kCharaVars, -1},
      {"operand: stage variable", 0, 0, 0, 1, 3, 4, 999, SOP_OPD_VAR},
      {"operand: flow variable", 0, 0, 0, 0, 4, 4, 2, SOP_OPD_FLOW_VAR},
      {"operand: flow variable 3", 0, 0, 0, 0, 4, 4, 3, -1},
  };
  for (const Case& c : cases) {
    cFlowCmd cmd = KindCmd(22);
    cVector<int32_t>& p = cmd.m_vParam;
    p.At(SOP_DEST) = c.dest;
    // Both sides get the same object, item and scope, so one row layout serves for either side;
    // c.param picks the side that is bound.
    p.At(SOP_DEST_OBJECT) = p.At(SOP_OPD_OBJECT) = c.object;
    p.At(SOP_DEST_ITEM) = p.At(SOP_OPD_ITEM) = c.item;
    p.At(SOP_DEST_VAR_SCOPE) = p.At(SOP_OPD_VAR_SCOPE) = c.scope;
    p.At(SOP_OPERAND) = c.operand;
    // A copy of the whole list, so that the comparison below also catches a value written to a
    // wrong slot.
    const cVector<int32_t> before = p;
    BindValue(cmd, 22, c.param, 0, c.value);
    cVector<int32_t> want = before;
    if (c.place >= 0) want.At(c.place) = c.value;
    EXPECT_EQ(p, want) << c.what;
  }
}

TEST_F(BindingTest, FlowBindingsApplyToTheNextCommandInOrder) {
  g_Progress.m_vVars.At(5) = 3;
  g_Progress.m_vVars.At(6) = 4;
  cFlowCmd effect = KindCmd(29);
  effect.m_vParam.At(0) = 1;
  cCharaDef def = builder::HeroDef();
  // The flow is read back as number 0 below, which needs a hero definition without flows of its
  // own. The third Arrange is for kind 29 but is followed by a sound, the case in which a binding
  // meets the wrong command.
  def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways,
                                          {builder::Arrange(35, 0, 0, BIND_SRC_COMMON, 5),
                                           builder::Arrange(35, 0, 1, BIND_SRC_COMMON, 6), builder::PlaySound(1),
                                           builder::Arrange(29, 0, 0, BIND_SRC_COMMON, 5), builder::PlaySound(2),
                                           effect}));
  cHero& hero = m_World.AddPlayer(def, 4, 8);
  // Six commands need six frames. The bindings alter the hero's own command list, which is why the
  // results can be read there afterwards.
  m_World.StepFrames(6);  // one command a frame
  const cCmdVector& cmds = hero.m_vFlows.At(0).m_vCmd;
  // Pending bindings apply in the order they were queued: the sound's 1 is replaced by 3, then 4
  // is added. The reverse order would end at 3.
  EXPECT_EQ(cmds.At(2).m_vParam.At(0), 7);  // "＝" 3, then "＋" 4
  EXPECT_EQ(cmds.At(4).m_vParam.At(0), 2);  // the effect binding is lost here
  // Had the binding waited for its kind, the effect would now be 3.
  EXPECT_EQ(cmds.At(5).m_vParam.At(0), 1);  // ... and not kept for the effect
  EXPECT_TRUE(hero.m_vFlowStates.At(0).m_lBindings.empty());
}

TEST_F(BindingTest, AStoppedFlowForgetsItsBindings) {
  cFlowState fs;
  fs.m_bRunning = 1;
  // Left pending on purpose, as when a flow stops between an arrange command and its target. If it
  // stayed, it could change a command in a later run.
  fs.m_lBindings.push_back(Bind(35, 0, 0, 0, 1));
  fs.Stop(m_Hero);
  EXPECT_TRUE(fs.m_lBindings.empty());
}

TEST_F(BindingTest, ItemArrangeBindsTheNextSystemCommandOnly) {
  g_Progress.m_vVars.At(5) = 6;
  std::vector<int32_t> seen;
  // A static pointer lets the worker reach the local vector without capturing anything.
  static std::vector<int32_t>* sink = nullptr;
  sink = &seen;
  // System kind 20 is the sound command, kind 35 to a binding. The replacement records the
  // parameter as it stands when the command runs, after any binding.
  const SysCmdWorker old = SetSysCmdWorker(20, [](cHero&, cFlowCmd& cmd) {
    sink->push_back(cmd.m_vParam.At(0));
    return 0;
  });
  cItem item;
  cItemDef def;
  def.m_vCmd.push_back(builder::AsSystem(builder::Arrange(35, 0, 0, BIND_SRC_COMMON, 5)));
  def.m_vCmd.push_back(builder::AsSystem(builder::PlaySound(1)));
  def.m_vCmd.push_back(builder::AsSystem(builder::PlaySound(2)));
  item.Setup(9, def, 0);
  EXPECT_EQ(m_Hero.RunSysCommands(item), 0);
  // The first sound gets 6 in place of its 1. The second keeps its own 2, because a binding is
  // used up by the first command that follows it.
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 2}));
  EXPECT_TRUE(m_Hero.m_lSysBindings.empty());
  // The worker table outlives the test, so the old entry goes back for the tests that follow.
  SetSysCmdWorker(20, old);
}

}  // namespace
