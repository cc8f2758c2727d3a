// Flow commands: stored layout, parameter counts by kind, the database index
// checks, sword times, deep copies and the palette checks.
#include "database/flow.h"

#include <gtest/gtest.h>

#include "database/cmd_kinds.h"
#include "database/database.h"
#include "database/flow_load_hooks.h"
#include "flow_bytes.h"
#include "layout_bytes.h"

using namespace flow_test;
using layout_bytes::LoadFromBytes;
using layout_bytes::SaveToBytes;

namespace {

// Runs flow commands through loading, saving, copying and index checks. Most tests fill a
// CmdLayout, turn it into file bytes with CmdBody and load it, which fits the parameters to the
// kind and resets bad database indexes; others build a cFlowCmd in memory and call CheckValues or
// ValidateIndices directly. The results depend on two globals, the database and the load hooks,
// which tests change. The fixture therefore restores both before and after each test, so that no
// sword list or palette hook leaks into the next one.
class FlowCmdTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Database.SetDefault();
    g_FlowLoadHooks = cFlowLoadHooks();
  }
  void TearDown() override {
    g_Database.SetDefault();
    g_FlowLoadHooks = cFlowLoadHooks();
  }
};

// Loading is where the conversions and checks happen, so the command returned may differ from the
// layout passed in.
cFlowCmd Loaded(int version, const CmdLayout& layout) {
  cFlowCmd cmd;
  LoadFromBytes(cmd, File(version, CmdBody(layout)));
  return cmd;
}

TEST_F(FlowCmdTest, KindTableCounts) {
  EXPECT_STREQ(CmdKindTable[0].m_strName, "");
  EXPECT_STREQ(CmdKindTable[22].m_strName, "ステータスの操作");
  EXPECT_EQ(CmdKindTable[22].m_nParams, 25);
  EXPECT_STREQ(CmdKindTable[39].m_strName, "ループ");
  EXPECT_EQ(CmdKindTable[39].m_nParams, 2);
  // Each system value has its own table: 39 is the last kind for system 0, and 25 is already
  // outside the table for system 1.
  EXPECT_EQ(FindCmdKind(0, 40), nullptr);
  EXPECT_EQ(FindCmdKind(0, -1), nullptr);
  EXPECT_EQ(FindCmdKind(1, 25), nullptr);
  // The pointer is null for an unknown kind, so this has to stop the test before the next line
  // reads through it.
  ASSERT_NE(FindCmdKind(1, 4), nullptr);
  EXPECT_EQ(FindCmdKind(1, 4)->m_nParams, 21);
}

// For the bytes to come back unchanged, no check may find anything to correct: kind 38 takes
// exactly five parameters, and animation 1 and sound 1 exist in the default database. soundCond is
// 0 because its default of 1 would hide a member that was never loaded.
TEST_F(FlowCmdTest, CurrentLayoutRoundTrip) {
  CmdLayout layout;
  layout.kind = 38;
  layout.text = "$A = 1";
  layout.time = 12;
  layout.sound = 1;
  layout.anime = 1;
  layout.soundCond = 0;
  layout.cond = 1;
  layout.params = {11, 22, -3, 4, 5};
  FlowSpec nested;
  nested.id = 4;
  layout.nestedFlows = {FlowBody(988, nested)};
  const std::string bytes = File(988, CmdBody(layout));
  cFlowCmd cmd;
  LoadFromBytes(cmd, bytes);
  EXPECT_EQ(cmd.m_cKind, 38);
  EXPECT_EQ(cmd.m_strText, "$A = 1");
  EXPECT_EQ(cmd.m_sTime, 12);
  EXPECT_EQ(cmd.m_cSoundCond, 0);
  EXPECT_FALSE(cmd.m_spMove);
  EXPECT_FALSE(cmd.m_spShot);
  ASSERT_TRUE(cmd.m_spCond);
  EXPECT_EQ(cmd.m_spCond->m_cSwitch, 1);
  EXPECT_EQ(cmd.m_spCond->m_cMode, 1);
  ASSERT_EQ(cmd.m_vFlow.Count(), 1);
  EXPECT_EQ(cmd.m_vFlow[0].m_cId, 4);
  EXPECT_EQ(cmd.m_vParam, (cVector<int32_t>{11, 22, -3, 4, 5}));
  EXPECT_EQ(SaveToBytes(cmd), bytes);
}

TEST_F(FlowCmdTest, Version763HasNoConditionListWord) {
  CmdLayout layout;
  layout.kind = 35;  // "効果音の再生", untouched by the conversions from 763 on
  layout.params = {1};
  // The layout leaves cond at -1, so no presence word is written. A loader that still expected one
  // would take the nested flow count 0 for it, then read the parameter count 1 as the number of
  // flows.
  const cFlowCmd cmd = Loaded(763, layout);
  EXPECT_FALSE(cmd.m_spCond);
  EXPECT_EQ(cmd.m_vParam, (cVector<int32_t>{1}));
}

// Loading resizes the parameter list to the count for the kind, cutting extra values and filling
// missing ones with 0. The cases cover both directions, an empty list, and a kind that takes no
// parameters.
TEST_F(FlowCmdTest, ParametersFitTheKindOnLoad) {
  struct Case {
    int system, kind;
    int stored;
    int want;
  } cases[] = {
      {0, 38, 3, 5}, {0, 38, 7, 5}, {0, 38, 0, 5}, {1, 4, 30, 21}, {0, 1, 2, 0}, {1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "system " << c.system << " kind " << c.kind << " stored " << c.stored);
    CmdLayout layout;
    layout.system = static_cast<int8_t>(c.system);
    layout.kind = static_cast<int8_t>(c.kind);
    // Files of version 988 hold the presence word; with the default -1 it would be left out and
    // every later field would be read from the wrong place.
    layout.cond = 0;
    for (int i = 0; i < c.stored; i++) layout.params.push_back(100 + i);
    const cFlowCmd cmd = Loaded(988, layout);
    ASSERT_EQ(cmd.m_vParam.Count(), c.want);
    // Three stored values for kind 38 give 100, 101, 102, 0, 0; starting at 100 keeps stored
    // values distinct from the filler.
    for (int i = 0; i < c.want; i++) EXPECT_EQ(cmd.m_vParam[i], i < c.stored ? 100 + i : 0);
  }
}

// An unknown kind becomes kind 0, which takes no parameters, so the three stored ones are dropped
// too. Kind 25 is outside the table only for system 1, so the limit has to follow the system.
TEST_F(FlowCmdTest, KindOutsideItsTableBecomesANoOp) {
  struct Case {
    int system, kind;
  } cases[] = {{0, 40}, {0, -3}, {0, 127}, {1, 25}, {1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "system " << c.system << " kind " << c.kind);
    CmdLayout layout;
    layout.system = static_cast<int8_t>(c.system);
    layout.kind = static_cast<int8_t>(c.kind);
    layout.cond = 0;
    layout.params = {1, 2, 3};
    const cFlowCmd cmd = Loaded(988, layout);
    EXPECT_EQ(cmd.m_cKind, 0);
    EXPECT_TRUE(cmd.m_vParam.empty());
  }
}

TEST_F(FlowCmdTest, DatabaseIndexesAreReset) {
  // Default database: 1 animation set, 2 of every other list.
  struct Case {
    // Bad index parameters go to 1, or to 0 for the animation set. With two entries, 0 and 1 are
    // kept and 2 is the first to be reset. Each params list already has the length its kind needs,
    // so any difference comes from the index check and not from resizing.
    int system, kind;
    std::vector<int32_t> params, want;
  } cases[] = {
      {0, 28, {-1, 0}, {1, 0}},  // animation
      {0, 28, {2, 0}, {1, 0}},
      {0, 28, {0, 0}, {0, 0}},
      {1, 13, {2, 0}, {1, 0}},   // the system twin
      {0, 27, {1}, {0}},         // animation set: reset to 0
      {0, 29, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 30, {-7, 0, 0}, {1, 0, 0}},
      {0, 31, {2, 0, 0}, {1, 0, 0}},
      {1, 17, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 35, {2}, {1}},         // sound
      {1, 20, {2}, {1}},
      {1, 20, {1}, {1}},
      {0, 36, {3, 1}, {1, 1}},   // music
      {0, 26, {4, 2, 0}, {4, 1, 0}},  // special bitmap sheet
      {0, 26, {3, 9, 0}, {3, 9, 0}},  // another sheet: not an index into the list
      {1, 11, {4, -1, 0}, {4, 1, 0}},
      {0, 22, std::vector<int32_t>(25, 77), std::vector<int32_t>(25, 77)},  // no index parameters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "system " << c.system << " kind " << c.kind);
    CmdLayout layout;
    layout.system = static_cast<int8_t>(c.system);
    layout.kind = static_cast<int8_t>(c.kind);
    layout.cond = 0;
    layout.params = c.params;
    const cFlowCmd cmd = Loaded(988, layout);
    EXPECT_EQ(std::vector<int32_t>(cmd.m_vParam.begin(), cmd.m_vParam.end()), c.want);
  }
}

// These two members belong to the command itself and fall back to 0, unlike most index parameters,
// which fall back to 1. Kind 1 has no parameters, so nothing else is involved.
TEST_F(FlowCmdTest, AnimationAndSoundOfEveryCommandAreReset) {
  struct Case {
    int anime, sound, wantAnime, wantSound;
  } cases[] = {{1, 1, 1, 1}, {2, 2, 0, 0}, {-1, -32768, 0, 0}};
  for (const Case& c : cases) {
    CmdLayout layout;
    layout.kind = 1;
    layout.cond = 0;
    layout.anime = static_cast<int16_t>(c.anime);
    layout.sound = static_cast<int16_t>(c.sound);
    const cFlowCmd cmd = Loaded(988, layout);
    EXPECT_EQ(cmd.m_sAnime, c.wantAnime) << c.anime;
    EXPECT_EQ(cmd.m_sSound, c.wantSound) << c.sound;
  }
}

void SetSwordFrames(int type, std::initializer_list<int32_t> times) {
  // The list only grows here, and it must do so before the reference below is taken, because that
  // element has to exist. Types already in the list keep their place, and the frames of the chosen
  // one are replaced.
  if (g_Database.m_vSwordType.Count() <= type) g_Database.m_vSwordType.resize(type + 1);
  cSwordType& sword = g_Database.m_vSwordType[type];
  sword.m_vSub.clear();
  for (int32_t t : times) {
    sword.m_vSub.emplace_back();
    sword.m_vSub.back().m_nTime = t;
  }
}

TEST_F(FlowCmdTest, SwordTimeIsTheSumOfItsFrameTimes) {
  SetSwordFrames(0, {4, 5});
  SetSwordFrames(1, {6000, 5000});  // held at 9999 once it gets there
  SetSwordFrames(2, {9000, 998, 1});
  SetSwordFrames(3, {0x10003, 2});  // low 16 bits of each time
  struct Case {
    // Four types exist, so 4 and -1 are out of range and become type 0 with its time 4 + 5 = 9.
    // Type 1 would add up to 11000 and stops at 9999, type 2 reaches 9999 exactly, and type 3
    // counts 0x10003 as 3, giving 3 + 2 = 5.
    int type, wantType, wantTime;
  } cases[] = {{0, 0, 9}, {1, 1, 9999}, {2, 2, 9999}, {3, 3, 5}, {4, 0, 9}, {-1, 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sword type " << c.type);
    cFlowCmd cmd;
    cmd.m_cKind = CMD_SWORD;
    // A time that no case expects, so a sum that was not written would show.
    cmd.m_sTime = 123;
    MakeEdShot(cmd.m_spShot);
    // For a sword command the trajectory member holds the index of the sword type.
    cmd.m_spShot->m_cTrajectory = static_cast<int8_t>(c.type);
    cmd.CheckValues();
    EXPECT_EQ(cmd.m_spShot->m_cTrajectory, c.wantType);
    EXPECT_EQ(cmd.m_sTime, c.wantTime);
  }
}

// With an empty list there is no type 0 to fall back to or add up, so the time must stay as set
// rather than become 0.
TEST_F(FlowCmdTest, SwordWithoutSwordTypesKeepsItsTime) {
  g_Database.m_vSwordType.clear();
  cFlowCmd cmd;
  cmd.m_cKind = CMD_SWORD;
  cmd.m_sTime = 30;
  MakeEdShot(cmd.m_spShot);
  cmd.CheckValues();
  EXPECT_EQ(cmd.m_sTime, 30);
  EXPECT_EQ(cmd.m_spShot->m_cTrajectory, 0);
}

// A command with all three settings and a nested flow that has a command of
// its own with settings, a condition and a key step.
cFlowCmd FullCommand() {
  cFlowCmd cmd;
  cmd.m_cKind = CMD_FLOW_OP;
  // Five values, as many as this kind takes, so that loading neither cuts nor pads them.
  cmd.m_vParam = {1, 2, 3, 0, 1};
  cmd.m_strText = "テキスト";
  cmd.m_sTimeStep = 4;
  cmd.m_cParallel = 1;
  MakeEdMove(cmd.m_spMove);
  cmd.m_spMove->m_sSpeed = 55;
  cmd.m_spMove->m_dTurnRate = 0.5;
  MakeEdShot(cmd.m_spShot);
  cmd.m_spShot->m_nPower = 1234;
  MakeCondList(cmd.m_spCond);
  cmd.m_spCond->m_cSwitch = 1;
  cmd.m_spCond->m_vCond.resize(1);
  cmd.m_spCond->m_vCond[0].m_cKind = COND_STAGE_VAR;
  cmd.m_spCond->m_vCond[0].m_nValue = 42;

  cFlow nested;
  nested.m_cId = 9;
  nested.m_cTrigger = 26;
  nested.m_vCond.resize(1);
  nested.m_vCond[0].m_cKind = COND_COMMON_VAR;
  nested.m_vKeyStep.resize(1);
  nested.m_vKeyStep[0].m_vKey[3] = KEY_HELD;
  cFlowCmd inner;
  inner.m_cKind = CMD_SHOT;
  MakeEdShot(inner.m_spShot);
  inner.m_spShot->m_sSpeed = 77;
  MakeEdMove(inner.m_spMove);
  MakeCondList(inner.m_spCond);
  // push_back stores a copy with its own settings, so inner has to be complete before this line;
  // the same goes for nested below.
  nested.m_vCmd.push_back(inner);
  cmd.m_vFlow.push_back(nested);
  return cmd;
}

TEST_F(FlowCmdTest, NestedFlowsWithAllSettingsRoundTrip) {
  cFlowCmd cmd = FullCommand();
  const std::string bytes = SaveToBytes(cmd);
  cFlowCmd loaded;
  LoadFromBytes(loaded, bytes);
  // The settings are optional pointers, so their presence is asserted before anything is read
  // through them.
  ASSERT_TRUE(loaded.m_spMove && loaded.m_spShot && loaded.m_spCond);
  EXPECT_EQ(loaded.m_spMove->m_sSpeed, 55);
  EXPECT_EQ(loaded.m_spMove->m_dTurnRate, 0.5);
  EXPECT_EQ(loaded.m_spShot->m_nPower, 1234);
  ASSERT_EQ(loaded.m_spCond->m_vCond.Count(), 1);
  EXPECT_EQ(loaded.m_spCond->m_vCond[0].m_nValue, 42);
  EXPECT_EQ(loaded.m_strText, "テキスト");
  EXPECT_EQ(loaded.m_cParallel, 1);
  EXPECT_EQ(loaded.m_vParam, (cVector<int32_t>{1, 2, 3, 0, 1}));
  ASSERT_EQ(loaded.m_vFlow.Count(), 1);
  const cFlow& flow = loaded.m_vFlow[0];
  EXPECT_EQ(flow.m_cId, 9);
  EXPECT_EQ(flow.m_cTrigger, 26);
  ASSERT_EQ(flow.m_vCond.Count(), 1);
  ASSERT_EQ(flow.m_vKeyStep.Count(), 1);
  EXPECT_EQ(flow.m_vKeyStep[0].m_vKey[3], KEY_HELD);
  ASSERT_EQ(flow.m_vCmd.Count(), 1);
  const cFlowCmd& inner = flow.m_vCmd[0];
  ASSERT_TRUE(inner.m_spShot && inner.m_spMove && inner.m_spCond);
  EXPECT_EQ(inner.m_spShot->m_sSpeed, 77);
  // Saving the loaded command again covers the members not compared one by one, at both levels of
  // nesting.
  EXPECT_EQ(SaveToBytes(loaded), bytes);

  // The layout of the command's own part: body, then the presence words.
  const std::string head = db_test::Bytes()
                               .I32(988)
                               .I32(8).I8(0).I8(16).I16(0).I16(4).I8(1).I16(0).I8(1).I16(0)
                               .I32(1).Str("テキスト")
                               .I32(1)
                               .str();
  // Only the start is compared, up to the word 1 that announces the move settings. The 4 and the 1
  // after the zero time are the time step and the parallel flag from FullCommand, which CmdBody
  // always writes as 0.
  EXPECT_EQ(bytes.substr(0, head.size()), head);
}

TEST_F(FlowCmdTest, CopiesOwnTheirSettings) {
  cFlowCmd source = FullCommand();
  cFlowCmd copy(source);
  cFlowCmd assigned;
  // The target already owns move settings, so the assignment has to replace an existing object as
  // well as create the missing ones.
  MakeEdMove(assigned.m_spMove);
  assigned = source;
  for (cFlowCmd* c : {&copy, &assigned}) {
    ASSERT_TRUE(c->m_spMove && c->m_spShot && c->m_spCond);
    // Different addresses alone would not prove independence, so the loop also writes through each
    // copy, and the source is checked afterwards for its old values.
    EXPECT_NE(c->m_spMove.get(), source.m_spMove.get());
    EXPECT_NE(c->m_spShot.get(), source.m_spShot.get());
    EXPECT_NE(c->m_spCond.get(), source.m_spCond.get());
    // Ownership must hold below the top level too: the shot settings of the command inside the
    // nested flow are also separate objects.
    EXPECT_NE(c->m_vFlow[0].m_vCmd[0].m_spShot.get(), source.m_vFlow[0].m_vCmd[0].m_spShot.get());
    c->m_spMove->m_sSpeed = 1;
    c->m_spCond->m_vCond[0].m_nValue = 2;
    c->m_vFlow[0].m_vCmd[0].m_spShot->m_sSpeed = 3;
  }
  EXPECT_EQ(source.m_spMove->m_sSpeed, 55);
  EXPECT_EQ(source.m_spCond->m_vCond[0].m_nValue, 42);
  EXPECT_EQ(source.m_vFlow[0].m_vCmd[0].m_spShot->m_sSpeed, 77);

  // A source without settings releases the target's.
  cFlowCmd bare;
  copy = bare;
  EXPECT_FALSE(copy.m_spMove || copy.m_spShot || copy.m_spCond);
  // The value comes from the bare command, whose default here is 1, not 0.
  EXPECT_EQ(copy.m_cSoundCond, 1);
}

// Palette sizes for the palette checks: common 3 of each, stage 5 of each.
int TestPaletteCount(ePaletteSource source, ePaletteList list) {
  (void)list;
  // The sizes differ so that indexes 3 and 4 show which palette was asked: both are outside the
  // common one and inside the stage one.
  return source == PAL_SRC_COMMON ? 3 : 5;
}

TEST_F(FlowCmdTest, PaletteIndexesAreValidated) {
  g_FlowLoadHooks.PaletteDefCount = TestPaletteCount;
  struct ShotCase {
    // Here palette 1 is the common one and 2 the stage one, and a bad item clears both the palette
    // and the item. Palette 3 is not checked, so its item 50 stays.
    int kind, itemPalette, item, wantPalette, wantItem;
  } shots[] = {
      {CMD_SHOT, 1, 3, 0, 0}, {CMD_SHOT, 1, 2, 1, 2}, {CMD_SWORD, 2, 4, 2, 4},
      {CMD_SWORD, 2, 5, 0, 0}, {CMD_SHOT, 2, -1, 0, 0}, {CMD_SHOT, 3, 50, 3, 50},
      {CMD_RUN_ANIME, 1, 9, 1, 9},  // not an attack command
  };
  for (const ShotCase& c : shots) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " palette " << c.itemPalette << " item " << c.item);
    cFlowCmd cmd;
    cmd.m_cKind = static_cast<int8_t>(c.kind);
    MakeEdShot(cmd.m_spShot);
    cmd.m_spShot->m_cItemPalette = static_cast<int8_t>(c.itemPalette);
    cmd.m_spShot->m_sItem = static_cast<int16_t>(c.item);
    cmd.ValidateIndices();
    EXPECT_EQ(cmd.m_spShot->m_cItemPalette, c.wantPalette);
    EXPECT_EQ(cmd.m_spShot->m_sItem, c.wantItem);
  }
  struct SummonCase {
    // Summons number the palettes from 0, so 0 is common and 1 is stage. A bad index becomes 1
    // instead of 0: index 3 fails against the common size 3, while 4 passes against the stage size
    // 5.
    int kind, palette, index, want;
  } summons[] = {
      {CMD_SUMMON_BLOCK, 0, 3, 1}, {CMD_SUMMON_CHARA, 0, 2, 2}, {CMD_SUMMON_ITEM, 1, 4, 4},
      {CMD_SUMMON_ITEM, 1, 5, 1},
  };
  for (const SummonCase& c : summons) {
    SCOPED_TRACE(testing::Message() << "summon kind " << c.kind << " index " << c.index);
    cFlowCmd cmd;
    cmd.m_cKind = static_cast<int8_t>(c.kind);
    MakeEdShot(cmd.m_spShot);
    cmd.m_spShot->m_cSummonPalette = static_cast<int8_t>(c.palette);
    cmd.m_spShot->m_sSummon = static_cast<int16_t>(c.index);
    cmd.ValidateIndices();
    EXPECT_EQ(cmd.m_spShot->m_sSummon, c.want);
  }
  struct ItemCase {
    int system, kind;
    // The first parameter picks the palette, 0 for common and 1 for stage, and the second is the
    // item, which becomes 1 when out of range. Kind 10 of system 1 follows the same rule as
    // CMD_GET_ITEM.
    int32_t palette, item, want;
  } items[] = {{0, CMD_GET_ITEM, 0, 3, 1}, {0, CMD_GET_ITEM, 1, 3, 3}, {1, 10, 1, 6, 1}, {1, 10, 0, 2, 2}};
  for (const ItemCase& c : items) {
    SCOPED_TRACE(testing::Message() << "item kind " << c.kind << " item " << c.item);
    cFlowCmd cmd;
    cmd.m_cSystem = static_cast<int8_t>(c.system);
    cmd.m_cKind = static_cast<int8_t>(c.kind);
    cmd.m_vParam = {c.palette, c.item};
    // Nested in a flow of another command: the check reaches it.
    cFlowCmd outer;
    outer.m_vFlow.resize(1);
    outer.m_vFlow[0].m_vCmd.push_back(cmd);
    // Only the outer command is asked, so the inner one is corrected only if the check walks down
    // through the flows.
    outer.ValidateIndices();
    EXPECT_EQ(outer.m_vFlow[0].m_vCmd[0].m_vParam[1], c.want);
  }
}

// Index 500 must survive both with the hooks as SetUp leaves them and with a hook that returns -1.
// Taken as a real size, -1 would put every index out of range and reset it to 1.
TEST_F(FlowCmdTest, UnknownPaletteSizesLeaveIndexesAlone) {
  cFlowCmd cmd;
  cmd.m_cKind = CMD_GET_ITEM;
  cmd.m_vParam = {0, 500};
  cmd.ValidateIndices();
  EXPECT_EQ(cmd.m_vParam[1], 500);
  g_FlowLoadHooks.PaletteDefCount = [](ePaletteSource, ePaletteList) { return -1; };
  cmd.ValidateIndices();
  EXPECT_EQ(cmd.m_vParam[1], 500);
}

}  // namespace
