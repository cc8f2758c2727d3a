// Flows and key steps: stored layout by version, trigger conversions, the name
// emptied on load, key-step padding and the removal of test-play flows.
#include "database/flow.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/flow_load_hooks.h"
#include "flow_bytes.h"
#include "layout_bytes.h"

using namespace flow_test;
using layout_bytes::LoadFromBytes;
using layout_bytes::SaveToBytes;

namespace {

// Flows and commands are written as bytes by hand, loaded through a temporary file, and then
// checked field by field or saved again and compared byte for byte. Because the expected bytes do
// not come from Save, a loader and saver that were wrong in the same way would still be noticed.
// The database and the load hooks are global, so SetUp resets both before a test, and TearDown
// clears the hooks again to keep one test's lambdas from reaching the next.
class FlowTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Database.SetDefault();
    g_FlowLoadHooks = cFlowLoadHooks();
  }
  void TearDown() override { g_FlowLoadHooks = cFlowLoadHooks(); }
};

// Several rows load the same trigger on both sides of a version limit, so a limit moved by one
// fails. Trigger 11 becomes 16 at version 131 but 15 at 132, 18 becomes 25 at 761 but 20 at 762,
// and 20 becomes 24 at 899 but stays 20 at 900.
TEST_F(FlowTest, TriggerConversionsOfOlderVersions) {
  struct Case {
    int version;
    int trigger, sw;
    int wantTrigger, wantSwitch;
  } cases[] = {
      {100, 11, 3, 16, 0},  // 12 (step 1), switch cleared, 14, then 15, 16
      {131, 11, 0, 16, 0},
      {132, 11, 0, 15, 0},  // step 1 is for 131 and older only
      {150, 3, 2, 5, 0},    // switch cleared, then 4, 5
      {150, 0, 2, 0, 2},    // trigger 0 keeps its switch letter
      {163, 3, 2, 5, 2},    // switch no longer cleared; +2 still applies below 164
      {164, 5, 0, 7, 0},
      {761, 18, 0, 25, 0},  // 21, then each of the four sub-steps
      {762, 18, 0, 20, 0},
      {899, 20, 0, 24, 0},
      {900, 20, 0, 20, 0},
      {899, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " trigger " << c.trigger);
    FlowSpec layout;
    layout.trigger = static_cast<int8_t>(c.trigger);
    layout.sw = static_cast<int8_t>(c.sw);
    cFlow flow;
    // A failed ASSERT inside the helper ends only the helper, so the checks below would still run,
    // on a flow that was not loaded.
    LoadFromBytes(flow, File(c.version, FlowBody(c.version, layout)));
    EXPECT_EQ(flow.m_cTrigger, c.wantTrigger);
    EXPECT_EQ(flow.m_cSwitch, c.wantSwitch);
  }
}

TEST_F(FlowTest, Version675HoldsNoNameAndReadsItsMembers) {
  FlowSpec layout;
  layout.id = 7;
  layout.testPlayOnly = 1;
  layout.keyLeeway = 9;
  layout.keyRepeat = 1;
  cFlow flow;
  // Set before the load so that the empty name at the end proves Load clears it, and does not just
  // show the state of a new flow.
  flow.m_strName = "old";
  LoadFromBytes(flow, File(675, FlowBody(675, layout)));
  EXPECT_EQ(flow.m_cId, 7);
  EXPECT_EQ(flow.m_cTestPlayOnly, 1);
  EXPECT_EQ(flow.m_cKeyLeeway, 9);
  EXPECT_EQ(flow.m_cKeyRepeat, 1);
  EXPECT_EQ(flow.m_strName, "");
}

TEST_F(FlowTest, CurrentLayoutWithNameKeyStepsAndCommandsSavesTheNameEmpty) {
  FlowSpec layout;
  layout.name = "ジャンプ攻撃";
  layout.id = 2;
  layout.trigger = 4;
  layout.setPartner = 1;
  layout.partnerSlot = 3;
  std::vector<uint8_t> keys(19, 0);
  // Two different values at separate places, so keys shifted or swapped on load do not compare
  // equal.
  keys[2] = 1;
  keys[12] = 2;
  layout.keySteps = {KeyStepBody(keys, 1, 2, 30, 0, 2)};
  CmdLayout wait;
  wait.kind = 1;
  wait.time = 5;
  wait.cond = 0;
  layout.cmds = {CmdBody(wait)};
  cFlow flow;
  LoadFromBytes(flow, File(988, FlowBody(988, layout)));
  EXPECT_EQ(flow.m_strName, "");
  EXPECT_EQ(flow.m_cTrigger, 4);
  EXPECT_EQ(flow.m_cPartnerSlot, 3);
  ASSERT_EQ(flow.m_vKeyStep.Count(), 1);
  EXPECT_EQ(flow.m_vKeyStep[0].m_vKey, keys);
  EXPECT_EQ(flow.m_vKeyStep[0].m_sHoldMax, 30);
  EXPECT_EQ(flow.m_vKeyStep[0].m_cKeyMode, 2);
  ASSERT_EQ(flow.m_vCmd.Count(), 1);
  EXPECT_EQ(flow.m_vCmd[0].m_sTime, 5);

  // Only the name changes in the expected layout. The other members, the key step and the command
  // must come back exactly as they were stored.
  layout.name = "";
  EXPECT_EQ(SaveToBytes(flow), File(988, FlowBody(988, layout)));
}

TEST_F(FlowTest, KeyStepsKeepTheKeysTheyStore) {
  struct Case {
    int stored;
    int want;
  } cases[] = {{0, 19}, {5, 5}, {19, 19}, {21, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " keys");
    std::vector<uint8_t> keys(static_cast<size_t>(c.stored), 0);
    // Alternates 1 and 2, so no stored key can be mistaken for a padding 0. Five keys give 1, 2,
    // 1, 2, 1.
    for (size_t i = 0; i < keys.size(); i++) keys[i] = static_cast<uint8_t>(1 + i % 2);
    FlowSpec layout;
    layout.keySteps = {KeyStepBody(keys)};
    cFlow flow;
    LoadFromBytes(flow, File(988, FlowBody(988, layout)));
    ASSERT_EQ(flow.m_vKeyStep.Count(), 1);
    const cByteVecRec& step = flow.m_vKeyStep[0];
    EXPECT_EQ(step.m_vKey.Count(), c.want);
    // Entries the step does not hold are not tested.
    for (int i = -1; i < 24; i++) {
      // The range runs past both ends on purpose. With 5 keys stored, 0 to 4 give the keys, while
      // -1 and 5 to 23 must give KEY_NOT_TESTED instead of reading outside the vector.
      const uint8_t want = i >= 0 && i < c.stored ? keys[static_cast<size_t>(i)] : uint8_t{KEY_NOT_TESTED};
      EXPECT_EQ(step.KeyState(i), want) << "key " << i;
    }
    // Saved as loaded: a step with no keys stored gets the 19 of a new step.
    if (c.stored == 0) layout.keySteps = {KeyStepBody(std::vector<uint8_t>(19, 0))};
    // For the other counts the layout is unchanged, so 5 stored keys are written as 5 and not
    // padded to 19.
    EXPECT_EQ(SaveToBytes(flow), File(988, FlowBody(988, layout)));
  }
}

TEST_F(FlowTest, DefaultsOfFlowAndKeyStep) {
  cFlow flow;
  EXPECT_EQ(flow.m_cKeyLeeway, 3);
  EXPECT_EQ(flow.m_cTrigger, 0);
  cByteVecRec step;
  EXPECT_EQ(step.m_vKey, cVector<uint8_t>(19, 0));
}

// A command holding four nested flows, the first and third test-play only.
std::string CmdWithNestedFlows() {
  CmdLayout cmd;
  cmd.kind = 1;
  cmd.cond = 0;
  for (int i = 1; i <= 4; i++) {
    FlowSpec f;
    f.id = static_cast<int8_t>(i);
    f.testPlayOnly = (i % 2) ? 1 : 0;
    cmd.nestedFlows.push_back(FlowBody(988, f));
  }
  // The version stands once, before the outer command; the nested flow bodies carry none of their
  // own.
  return File(988, CmdBody(cmd));
}

TEST_F(FlowTest, TestPlayFlowsAreRemovedUnlessStartedByTheEditorOrKept) {
  struct Case {
    int editor, keep;
    std::vector<int> ids;
  } cases[] = {
      {0, 0, {2, 4}},
      {1, 0, {1, 2, 3, 4}},
      {0, 1, {1, 2, 3, 4}},
  };
  // Static, so the lambdas can read them without a capture. The hooks are installed once and see
  // the values each case sets.
  static int editor, keep;
  g_FlowLoadHooks.EditorStart = [] { return editor; };
  g_FlowLoadHooks.KeepTestPlayFlows = [] { return keep; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "editor " << c.editor << " keep " << c.keep);
    editor = c.editor;
    keep = c.keep;
    cFlowCmd cmd;
    LoadFromBytes(cmd, CmdWithNestedFlows());
    std::vector<int> ids;
    // Comparing the whole list also checks that the flows left keep their stored order.
    for (const cFlow& f : cmd.m_vFlow) ids.push_back(f.m_cId);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(FlowTest, WithoutHooksTestPlayFlowsAreRemoved) {
  cFlowCmd cmd;
  LoadFromBytes(cmd, CmdWithNestedFlows());
  ASSERT_EQ(cmd.m_vFlow.Count(), 2);
  EXPECT_EQ(cmd.m_vFlow[0].m_cId, 2);

  // Calls the removal directly, without a load, on a list whose sole flow must go, so the list
  // ends up empty.
  cFlowVector only(1);
  only[0].m_cTestPlayOnly = 1;
  DropTestPlayFlowsUnlessKept(only);
  EXPECT_TRUE(only.empty());
}

TEST_F(FlowTest, ImpossibleCountsFailTheFile) {
  // The flow's body and no conditions, then a key-step count far beyond the file.
  const Bytes hugeStepCount = Bytes()
                                  .I32(10).I8(0).I8(0).I8(0).I8(0).I8(0).I8(0).I8(0).I8(0).I8(3).I8(0)
                                  .I32(1).Str("")
                                  .I32(0)
                                  .I32(1000000)
                                  .I32(0);
  // One key step whose key count is beyond the file.
  FlowSpec layout;
  // The leading 5 counts the five small fields after it. The last number promises 500 keys, but
  // none are written.
  layout.keySteps = {Bytes().I32(5).I8(0).I16(0).I16(0).I8(0).I8(0).I32(0).I32(500)};
  for (const Bytes& body : {hugeStepCount, FlowBody(988, layout)}) {
    // The file is opened by hand because LoadFromBytes expects the close to return 1, and after a
    // failed read it must return 0.
    testing_support::TempDir dir;
    testing_support::WriteAll(dir.path() / "f.dat", File(988, body));
    auto file = OpenDataFile((dir.path() / "f.dat").string());
    ASSERT_TRUE(file);
    cFlow flow;
    flow.Load(*file);
    EXPECT_TRUE(file->Failed());
    // The first body must not produce a million steps; the second may leave the one step whose
    // keys could not be read.
    EXPECT_LE(flow.m_vKeyStep.Count(), 1);
    EXPECT_EQ(CloseDataFile(file), 0);
  }
}

}  // namespace
