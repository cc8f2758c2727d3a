// The game wait and the message: the requests handed to the pause thread,
// the pop-ups shown meanwhile, the chosen value and the choice log, message
// IDs, chained messages and the list's message flag.
#include <gtest/gtest.h>

#include "app/scene/scene_mgr.h"
#include "flow_fixture.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/cmd/message_cmds.h"
#include "popup_fixture.h"

using namespace popup_test;
using objects_test::ScopedSwitch;

namespace {

constexpr int kGameWait = 18, kMessage = 19;

// A message: text, display position, display end, wait.
cFlowCmd Message(const std::string& text, int end = 0, int wait = 1) {
  cFlowCmd c = flow_test::Cmd(kMessage, 0);
  c.m_strText = text;
  // Parameter 6 decides how the display ends: the tests use 0 for a key press, 2 for a time in
  // parameter 7 and 1 for a pop-up that stays until the stage ends.
  c.m_vParam.At(6) = end;
  c.m_vParam.At(8) = wait;
  return c;
}
// The command is taken by value, so a call can wrap a temporary from Message. Parameter 12
// switches the message ID on, 13 holds it, and 15 turns the command into an erase of that ID.
cFlowCmd WithId(cFlowCmd c, int id, int erase = 0) {
  c.m_vParam.At(12) = 1;
  c.m_vParam.At(13) = id;
  c.m_vParam.At(15) = erase;
  return c;
}

// The tests call ShowMessage or SysCmdMessage directly, or run a flow that holds the command, and
// then read what was recorded in the world: waits, live pop-ups and the choice log. The hero and
// the character stand apart and have their own identities, so an anchor can be told from the
// other.
class MessageCmd : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    hero = &objects_test::AddCellHero(world, builder::HeroDef(), 0, 8);
    chara = &objects_test::AddAwake(world, objects_test::Walker(), 5, 8);
    world.m_pCurChara = chara;
  }
  void TearDown() override {
    // The game mode is a global that outlives the fixture, and the playback test sets it to 4, so
    // it goes back to 0 here.
    g_SceneMgr.m_nGameMode = 0;
    PopupFixture::TearDown();
  }
  cHero* hero = nullptr;
  cNpc* chara = nullptr;
};

}  // namespace

TEST_F(MessageCmd, GameWaitRunsATimerPopupWithoutPosting) {
  cCharaDef def = flow_test::WithFlows(objects_test::Walker(), {flow_test::FlowOf(0, {flow_test::Cmd(kGameWait, 0)})});
  // The time is in tenths of a second, 6 frames each: 5 gives the 30 frames expected below.
  def.m_vFlow.back().m_vCmd.At(0).m_vParam.At(0) = 5;
  objects_test::AddAwake(world, def, 8, 8);
  // The world keeps one request object between waits. Stale choices and a stale lead-in are
  // planted to show that a game wait clears what a message left behind.
  world.m_WaitRequest.m_vChoices.resize(3);  // left from an earlier message
  world.m_WaitRequest.m_nLeadIn = 20;
  world.StepFrame();
  ASSERT_EQ(world.m_vWaits.size(), 1u);
  const auto& call = world.m_vWaits[0];
  EXPECT_EQ(call.post, 0);
  EXPECT_EQ(call.request.m_nKind, WAIT_GAME);
  EXPECT_EQ(call.request.m_nFrames, 30);
  EXPECT_EQ(call.request.m_bKey, 0);
  EXPECT_EQ(call.request.m_nLeadIn, 0);
  EXPECT_EQ(call.request.m_nChoiceCount, 0);
  EXPECT_TRUE(call.request.m_vChoices.empty());
  ASSERT_EQ(call.popups.size(), 1u);  // the timer
  // The timer exists just for the wait: it was in the recorded call, but afterwards both the list
  // and the surface count are back to empty.
  EXPECT_TRUE(world.m_lPopups.empty());
  EXPECT_EQ(g_PopupSurfaces.Count(), 0);
}

TEST_F(MessageCmd, KeyMessageWithChoicesWritesTheChosenValue) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat981, compat);
    world.m_vWaits.clear();
    world.m_vChoiceLog.clear();
    flowVars[0] = 0;
    flowVars[1] = 99;
    world.m_nAnswer = 1;
    // The number after #R is the value a choice writes, and the suffix sets its rule: _D is read
    // back as rule 1, _S3 as rule 3 with index 3. In the shown text a space takes the place of the
    // whole tag.
    cFlowCmd cmd = Message("Go#R10_D\nStay#R20_S3");
    // Parameter 19 turns the choices on and 20 asks for the chosen value to be written. They are
    // separate, as the next test shows by leaving 20 unset.
    cmd.m_vParam.At(19) = 1;
    cmd.m_vParam.At(20) = 1;
    ShowMessage(*chara, cmd, 0);
    ASSERT_EQ(world.m_vWaits.size(), 1u);
    const auto& call = world.m_vWaits[0];
    EXPECT_EQ(call.post, 1);
    EXPECT_EQ(call.request.m_nKind, WAIT_MESSAGE);
    EXPECT_EQ(call.request.m_bKey, 1);
    EXPECT_EQ(call.request.m_nLeadIn, 20);
    ASSERT_EQ(call.request.m_nChoiceCount, 2);
    EXPECT_EQ(call.request.m_vChoices.At(0).m_nRule, 1);
    EXPECT_EQ(call.request.m_vChoices.At(1).m_nRule, 3);
    EXPECT_EQ(call.request.m_vChoices.At(1).m_nIndex, 3);
    ASSERT_EQ(call.popups.size(), 1u);
    EXPECT_EQ(call.popups[0], "Go \nStay ");
    // The answer counts from 0, so answer 1 is the second choice and its value 20 goes to the
    // first flow variable. The log gets the answer's index, not the value.
    EXPECT_EQ(flowVars[0], 20);
    // The second variable is cleared under the old switch; otherwise its earlier 99 survives.
    EXPECT_EQ(flowVars[1], compat ? 0 : 99);
    EXPECT_EQ(world.m_vChoiceLog, std::vector<int>{1});
    EXPECT_TRUE(world.m_lPopups.empty());
    EXPECT_EQ(g_PopupSurfaces.Count(), 0);
  }
}

TEST_F(MessageCmd, ChoicesWithoutWriteOrInReplayPlayback) {
  cFlowCmd cmd = Message("a#R10 b#R20");
  cmd.m_vParam.At(19) = 1;
  flowVars[0] = 5;
  world.m_nAnswer = 0;
  ShowMessage(*chara, cmd, 0);
  EXPECT_EQ(flowVars[0], 5);  // not asked to write
  EXPECT_EQ(world.m_vChoiceLog, std::vector<int>{0});
  // In mode 4 the value is still written, so the flow goes on as it did when recorded, but the log
  // must not grow while it is being played back.
  g_SceneMgr.m_nGameMode = 4;
  cmd.m_vParam.At(20) = 1;
  world.m_nAnswer = 1;
  ShowMessage(*chara, cmd, 0);
  EXPECT_EQ(flowVars[0], 20);
  EXPECT_EQ(world.m_vChoiceLog, std::vector<int>{0});  // playback adds nothing
  // A message without choices logs nothing.
  g_SceneMgr.m_nGameMode = 0;
  ShowMessage(*chara, Message("plain"), 0);
  EXPECT_EQ(world.m_vChoiceLog.size(), 1u);
}

TEST_F(MessageCmd, TimedMessageWaitsItsDisplayTime) {
  cFlowCmd cmd = Message("t", 2);
  // 3 tenths at 6 frames each are the 18 frames of the first wait. The second call, with parameter
  // 17 set and 1 as its last argument, waits a single frame.
  cmd.m_vParam.At(7) = 3;
  ShowMessage(*chara, cmd, 0);
  cmd.m_vParam.At(17) = 1;
  ShowMessage(*chara, cmd, 1);
  ASSERT_EQ(world.m_vWaits.size(), 2u);
  EXPECT_EQ(world.m_vWaits[0].request.m_bKey, 0);
  EXPECT_EQ(world.m_vWaits[0].request.m_nFrames, 18);
  EXPECT_EQ(world.m_vWaits[0].request.m_nLeadIn, 0);
  EXPECT_EQ(world.m_vWaits[1].request.m_nFrames, 1);
  EXPECT_TRUE(world.m_lPopups.empty());
}

TEST_F(MessageCmd, ChainedMessageOfAFlowHasNoLeadInOrZoom) {
  cCharaDef def = flow_test::WithFlows(objects_test::Walker(),
                                       {flow_test::FlowOf(0, {Message("one"), Message("two"), Message("three", 1)})});
  objects_test::AddAwake(world, def, 8, 8);
  // One frame for each command. The third message ends with the stage and is not waited for, so
  // three messages leave two waits.
  world.StepFrames(3);
  ASSERT_EQ(world.m_vWaits.size(), 2u);
  EXPECT_EQ(world.m_vWaits[0].request.m_nLeadIn, 20);
  EXPECT_EQ(world.m_vWaits[1].request.m_nLeadIn, 0);
  // The third stays until the stage ends: no zoom after a message.
  ASSERT_EQ(world.m_lPopups.size(), 1u);
  EXPECT_EQ(world.m_lPopups.front().m_strText, "three");
  EXPECT_EQ(world.m_lPopups.front().m_bZoom, 0);
}

TEST_F(MessageCmd, ListMessageFlagChainsTheItemsMessages) {
  world.m_bListMsg = 0;
  cFlowCmd cmd = Message("item");
  // The result 0 lets the item's list go on. The call also sets the flag in the world, and the
  // second message finds it set and drops the lead-in from 20 to 0.
  EXPECT_EQ(SysCmdMessage(*hero, cmd), 0);
  EXPECT_EQ(world.m_bListMsg, 1);
  SysCmdMessage(*hero, cmd);
  ASSERT_EQ(world.m_vWaits.size(), 2u);
  EXPECT_EQ(world.m_vWaits[0].request.m_nLeadIn, 20);
  EXPECT_EQ(world.m_vWaits[1].request.m_nLeadIn, 0);
}

TEST_F(MessageCmd, MessageIdReusesReplacesAndErases) {
  ShowMessage(*chara, WithId(Message("ab", 1, 0), 7), 0);
  ShowMessage(*chara, Message("zz", 1, 0), 0);
  ASSERT_EQ(world.m_lPopups.size(), 2u);
  // The pop-up's address and surface are kept so that setting up in place can be told from
  // building a new pop-up with the same text.
  cPopup* first = &world.m_lPopups.front();
  DDSURFACEDATA* surface = first->m_pSurface;
  // The same size: set up again in place, on its surface.
  ShowMessage(*chara, WithId(Message("cd", 1, 0), 7), 0);
  ASSERT_EQ(world.m_lPopups.size(), 2u);
  EXPECT_EQ(&world.m_lPopups.front(), first);
  EXPECT_EQ(first->m_strText, "cd");
  EXPECT_EQ(first->m_pSurface, surface);
  EXPECT_EQ(g_PopupSurfaces.Count(), 2);
  // Another size: a new pop-up at the same list position.
  ShowMessage(*chara, WithId(Message("longer", 1, 0), 7), 0);
  ASSERT_EQ(world.m_lPopups.size(), 2u);
  EXPECT_EQ(world.m_lPopups.front().m_strText, "longer");
  EXPECT_EQ(world.m_lPopups.back().m_strText, "zz");
  // Six characters at 16 pixels and 2 more pixels: 98 wide. The old two-character surface does not
  // fit, which forces the replacement.
  EXPECT_EQ(world.m_lPopups.front().m_nW, 6 * 16 + 2);
  // Still one surface for each of the two pop-ups, so the replaced one gave its surface back.
  EXPECT_EQ(g_PopupSurfaces.Count(), 2);
  // An erase without an ID shows nothing and removes nothing.
  cFlowCmd eraseNoId = Message("x", 1, 0);
  eraseNoId.m_vParam.At(15) = 1;
  ShowMessage(*chara, eraseNoId, 0);
  EXPECT_EQ(world.m_lPopups.size(), 2u);
  // Erase by ID: removed with its surface; an unknown ID shows nothing.
  ShowMessage(*chara, WithId(Message("", 1, 0), 7, 1), 0);
  ShowMessage(*chara, WithId(Message("q", 1, 0), 8, 1), 0);
  ASSERT_EQ(world.m_lPopups.size(), 1u);
  EXPECT_EQ(world.m_lPopups.front().m_strText, "zz");
  EXPECT_EQ(g_PopupSurfaces.Count(), 1);
  EXPECT_TRUE(world.m_vWaits.empty());
}

TEST_F(MessageCmd, NothingWhileTheStageIsClosing) {
  world.m_bCloseRequest = 1;
  ShowMessage(*chara, Message("bye"), 0);
  EXPECT_TRUE(world.m_lPopups.empty());
  EXPECT_TRUE(world.m_vWaits.empty());
}

TEST_F(MessageCmd, StageLongMessageIsNotWaitedFor) {
  // The wait flag is 1 here, but a display that ends with the stage overrides it, and the game is
  // not held.
  ShowMessage(*chara, Message("stays", 1, 1), 0);
  EXPECT_TRUE(world.m_vWaits.empty());
  EXPECT_EQ(world.m_lPopups.size(), 1u);
}

TEST_F(MessageCmd, AnchorIdentityByPosition) {
  struct Case {
    int pos;
    int want;
  };
  // The ends of both ranges are tried: 1 and 3 anchor to the character, 4 and 6 to the hero, and 0
  // and 7 on either side give identity 0.
  const Case cases[] = {{1, chara->m_nId}, {3, chara->m_nId}, {4, hero->m_nId}, {6, hero->m_nId}, {0, 0}, {7, 0}};
  for (const Case& k : cases) {
    cFlowCmd cmd = Message("a", 1, 0);
    cmd.m_vParam.At(0) = k.pos;
    ShowMessage(*chara, cmd, 0);
    // Without a message ID each call adds a pop-up, so the last in the list belongs to this case.
    EXPECT_EQ(world.m_lPopups.back().m_nCharaId, k.want) << k.pos;
  }
}

TEST_F(MessageCmd, HeroNumberPopupRisesAtAStagePosition) {
  world.m_ScrollX.m_dPos = 100;
  hero->ShowNumberPopup(400, 300, 2, 5, 1);
  ASSERT_EQ(world.m_lPopups.size(), 1u);
  cPopup& p = world.m_lPopups.front();
  EXPECT_EQ(p.m_nKind, POPUP_GRAPHIC);
  EXPECT_EQ(p.m_nFrames, 30);
  EXPECT_EQ(p.m_nCharaId, hero->m_nId);
  EXPECT_EQ(p.m_nValue2, 5);
  int x = 0, y = 0;
  // Place turns the stage position into a screen one by taking off the scroll: x is 400 - 100 =
  // 300.
  ASSERT_TRUE(p.Place(&x, &y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 300 - static_cast<int>(world.m_ScrollY.m_dPos));
  EXPECT_EQ(g_PopupSurfaces.Count(), 0);
}
