// The pause thread's wait loop on a live stage: timed and keyed waits, the
// lead-in, the closing sounds, the default choice rules, the automatic
// advance of playback, the recorded choice, WM_QUIT and the close request.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "app/input/key_states.h"
#include "objects/flow/flow_state.h"
#include "objects/world/stage_lists.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "stage/pause_thread.h"
#include "stage_play_fixture.h"

namespace {

constexpr char kStage[] = "data\\stg4\\T.stg4";

// Runs the stage's wait on a thread of its own, so that the test can act while
// it runs and never waits for it without bound.
class cWaitDriver {
 public:
  void Start(cStage* stage, int post) {
    m_pStage = stage;
    m_nPost = post;
    m_nResult = -1;
    ASSERT_EQ(m_Thread.Start(&cWaitDriver::Proc, this), 1);
  }
  // Waits up to the milliseconds of the clock for the wait to end; false (and
  // the threads ended) when it did not.
  bool Finish(int limitMs) {
    for (int ms = 0; ms < limitMs && m_Thread.IsRunning(); ++ms) plat::Sleep(1);
    if (!m_Thread.IsRunning()) {
      m_Thread.Wait();
      return true;
    }
    thPause.Exit();
    m_Thread.Exit();
    return false;
  }
  int Result() const { return m_nResult; }

 private:
  static unsigned Proc(void* self) {
    cWaitDriver* d = static_cast<cWaitDriver*>(self);
    d->m_nResult = d->m_pStage->StartPauseThread(d->m_nPost);
    return 0;
  }
  cThread m_Thread;
  cStage* m_pStage = nullptr;
  int m_nPost = 0;
  std::atomic<int> m_nResult{-1};
};

class PauseThreadTest : public StagePlayTest {
 protected:
  cStage* EnterStage() {
    NewStage("T");
    cStage* stage = Enter(kStage, 3);
    UseScript();
    return stage;
  }
  // Runs the wait to its end; the frames presented meanwhile (-1 when it
  // did not end).
  int RunWait(cStage* stage, int post) {
    const int before = Presented();
    driver_.Start(stage, post);
    if (!driver_.Finish(60000)) return -1;
    return Presented() - before;
  }
  static cVector<cChoiceRec> Choices(int n) { return cVector<cChoiceRec>(n); }

  cWaitDriver driver_;
};

TEST_F(PauseThreadTest, ATimedWaitPresentsItsFramesSilentlyAndKeepsTheKeysCleared) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  g_KeyStates.At(0).m_wDir = kDirUp;
  stage->SetWaitRequest(WAIT_EFFECT, 0, 5, 0, nullptr);
  s_sounds.clear();
  EXPECT_EQ(RunWait(stage, 0), 5);
  EXPECT_EQ(driver_.Result(), 1);
  EXPECT_TRUE(s_sounds.empty());
  EXPECT_EQ(g_KeyStates.At(0).m_wDir, 0);
}

TEST_F(PauseThreadTest, AKeyedMessageWaitsOutItsLeadInAndClosesWithItsSound) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  struct Case {
    int choices, noLeadIn, ignoredPress, press, presented, sound;
  } cases[] = {
      // The press inside the 20 lead-in frames is not taken; the one on
      // frame 30 ends the wait before that frame is drawn.
      {0, 0, 10, 30, 29, 12},
      {3, 0, 10, 30, 29, 1},
      // A chained message has no lead-in.
      {0, 1, 0, 3, 2, 12},
  };
  for (const Case& c : cases) {
    cVector<cChoiceRec> list = Choices(c.choices);
    stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, c.noLeadIn, c.choices ? &list : nullptr);
    stage->m_bButtonsHeld = 0;
    plat::ReleaseAllKeys();
    g_KeyStates.At(0).m_wDir = kDirLeft;
    if (c.ignoredPress) PressOn(c.ignoredPress, 'Z');
    PressOn(c.press, 'Z');
    s_sounds.clear();
    EXPECT_EQ(RunWait(stage, 1), c.presented) << c.choices << c.noLeadIn;
    EXPECT_EQ(s_sounds, std::vector<int>{c.sound}) << c.choices;
    // The keys are given back as they were; the held decide stays out of play.
    EXPECT_EQ(g_KeyStates.At(0).m_wDir, kDirLeft);
    EXPECT_EQ(stage->m_bButtonsHeld, 1);
  }
}

TEST_F(PauseThreadTest, TheCursorMovesOverTheChoicesAfterTheLeadIn) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  cVector<cChoiceRec> list = Choices(3);
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, &list);
  PressOn(5, plat::VK_DOWN);  // in the lead-in: no move
  PressOn(24, plat::VK_DOWN);
  PressOn(28, plat::VK_DOWN);
  PressOn(32, plat::VK_DOWN);  // already on the last row, or wrapped
  PressOn(40, 'Z');
  EXPECT_EQ(RunWait(stage, 1), 39);
  // Two moves down from row 0; the third wraps to the first row.
  EXPECT_EQ(stage->m_WaitRequest.m_nChosen, 0);
}

TEST_F(PauseThreadTest, DefaultChoiceRules) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  g_Progress.m_vVars.At(5) = 7;
  stage->m_vStageVars.At(3) = 8;
  cChara* hero = stage->Hero();
  ASSERT_TRUE(hero);
  hero->m_vVars.resize(10, 0);
  hero->m_vVars[4] = 6;
  cFlowState flow;
  flow.m_nVars[0] = 9;
  flow.m_nVars[1] = 10;
  stage->m_pCurChara = hero;
  stage->m_pCurFlow = &flow;
  struct Rule {
    int rule, index, value;
  };
  struct Case {
    std::vector<Rule> rules;
    int want;
  } cases[] = {
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1},
      {{{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 2},    // the last kind 1
      {{{1, 0, 0}, {0, 0, 0}, {2, 5, 7}}, 2},    // common variable
      {{{2, 5, 6}, {1, 0, 0}, {0, 0, 0}}, 1},    // not equal
      {{{0, 0, 0}, {3, 3, 8}, {1, 0, 0}}, 1},    // stage variable ends the scan
      {{{0, 0, 0}, {0, 0, 0}, {4, 4, 6}}, 2},    // the character's variable
      {{{0, 0, 0}, {5, 1, 9}, {0, 0, 0}}, 1},    // flow variable A
      {{{5, 2, 9}, {0, 0, 0}, {5, 2, 10}}, 2},   // flow variable B
      {{{0, 0, 0}, {5, 3, 0}, {0, 0, 0}}, 1},    // another index reads 0
      {{{2, 5000, 0}, {3, -1, 0}, {4, 99, 0}}, 0},  // outside the variables: no match
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    cWaitRequest req;
    for (const Rule& r : cases[k].rules) {
      cChoiceRec rec;
      rec.m_nRule = r.rule;
      rec.m_nIndex = r.index;
      rec.m_nValue = r.value;
      req.m_vChoices.push_back(rec);
    }
    EXPECT_EQ(DefaultChoice(req, *stage), cases[k].want) << k;
  }
  // Without a current character or flow, kinds 4 and 5 read nothing.
  stage->m_pCurChara = nullptr;
  stage->m_pCurFlow = nullptr;
  cWaitRequest req;
  req.m_vChoices.resize(2);
  req.m_vChoices[1].m_nRule = 4;
  req.m_vChoices[1].m_nIndex = 4;
  req.m_vChoices[1].m_nValue = 6;
  EXPECT_EQ(DefaultChoice(req, *stage), 0);

  // The wait starts its cursor on the default.
  cVector<cChoiceRec> list = Choices(3);
  list[2].m_nRule = 3;
  list[2].m_nIndex = 3;
  list[2].m_nValue = 8;
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 1, &list);
  PressOn(2, 'Z');
  EXPECT_EQ(RunWait(stage, 1), 1);
  EXPECT_EQ(stage->m_WaitRequest.m_nChosen, 2);
}

TEST_F(PauseThreadTest, AutomaticAdvanceInPlayback) {
  struct Rate {
    int setting, fps, frames;
  } rates[] = {{0, 60, 6},  {1, 60, 0},  {3, 60, 60},  {20, 60, 600}, {21, 60, -1},
               {0, 30, 3},  {1, 30, 0},  {3, 30, 30},  {20, 30, 300}, {21, 30, -1}};
  for (const Rate& r : rates) EXPECT_EQ(AutoAdvanceFrames(r.setting, r.fps), r.frames) << r.setting << "@" << r.fps;

  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  g_SceneMgr.m_nGameMode = 4;
  struct Case {
    int setting, presented;
  } cases[] = {
      {0, 26},   // 0.1 s after the lead-in: the 7th frame after it ends the wait
      {1, 20},   // the first frame after the lead-in
  };
  for (const Case& c : cases) {
    g_OptionData.m_nMessageAuto = c.setting;
    stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, nullptr);
    s_sounds.clear();
    EXPECT_EQ(RunWait(stage, 1), c.presented) << c.setting;
    EXPECT_EQ(s_sounds, std::vector<int>{12});
    EXPECT_EQ(stage->m_bButtonsHeld, 0);  // no key ended it
  }
  // Off (21): the viewer's decide ends it.
  g_OptionData.m_nMessageAuto = 21;
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, nullptr);
  PressOn(100, 'Z');
  EXPECT_EQ(RunWait(stage, 1), 99);
}

TEST_F(PauseThreadTest, PlaybackTakesTheRecordedChoiceWhateverTheViewerPresses) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  g_SceneMgr.m_nGameMode = 4;
  g_OptionData.m_nMessageAuto = 21;
  g_ReplayCurrent.m_vChoices = {1, 7};
  for (int want : {1, 2}) {  // 7 is outside the three choices: the last one
    cVector<cChoiceRec> list = Choices(3);
    list[0].m_nRule = 1;
    stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, &list);
    PressOn(22, plat::VK_DOWN);
    PressOn(26, plat::VK_UP);
    PressOn(30, 'Z');
    EXPECT_EQ(RunWait(stage, 1), 29);
    EXPECT_EQ(stage->m_WaitRequest.m_nChosen, want);
    // The viewer's keys went into the history as empty words.
    EXPECT_EQ(g_KeyStates.At(0).GetHistory(0, 0), 0);
  }
}

// A sub-loop that has ended before its starter's first post (a close under
// way) takes no message: the starter is not held posting to it. Whether the
// end comes first is a race (won often under ThreadSanitizer's timing, rarely
// otherwise), so it is run many times. A held starter posts without ever
// waiting, which would stop the virtual clock: this test runs on the real one.
TEST_F(PauseThreadTest, ASubLoopEndedBeforeItsFirstMessageDoesNotHoldItsStarter) {
  static cStage* s_stage;
  static std::atomic<int> s_result;
  s_stage = EnterStage();
  ASSERT_TRUE(s_stage);
  plat::UseRealClock();
  cThread starter;
  for (int run = 0; run < 300; ++run) {
    s_result = -1;
    ASSERT_EQ(starter.Start(
                  [](void*) -> unsigned {
                    s_result = RunSubLoop(thPause, [](void*) -> unsigned { return 7; }, *s_stage, 1);
                    return 0;
                  },
                  nullptr),
              1);
    for (int ms = 0; ms < 5000 && starter.IsRunning(); ++ms) plat::Sleep(1);
    if (starter.IsRunning()) {
      thPause.Exit();
      starter.Exit();
      FAIL() << "the starter was still posting after run " << run;
    }
    starter.Wait();
    EXPECT_EQ(s_result, 7);
  }
}

TEST_F(PauseThreadTest, QuitAndCloseRequestsEndTheWait) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  // Already closing: nothing is shown.
  stage->m_bCloseRequest = 1;
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, nullptr);
  EXPECT_EQ(RunWait(stage, 1), 0);
  EXPECT_EQ(driver_.Result(), 0);
  stage->m_bCloseRequest = 0;

  // WM_QUIT ends a keyed wait at once, without its sound.
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, nullptr);
  s_sounds.clear();
  driver_.Start(stage, 1);
  plat::Sleep(200);
  ASSERT_TRUE(thPause.IsRunning());
  plat::PostThreadMessage(thPause.GetId(), plat::WM_QUIT, 0, 0);
  ASSERT_TRUE(driver_.Finish(1000));
  EXPECT_EQ(driver_.Result(), 1);
  EXPECT_TRUE(s_sounds.empty());

  // The close request: no further frame, and the loop quits itself after
  // 2000 ms of the clock.
  stage->SetWaitRequest(WAIT_MESSAGE, 1, 0, 0, nullptr);
  driver_.Start(stage, 1);
  plat::Sleep(200);
  const int shown = Presented();
  EXPECT_GT(shown, 0);
  const plat::DWORD closed = plat::timeGetTime();
  stage->m_bCloseRequest = 1;
  ASSERT_TRUE(driver_.Finish(5000));
  const plat::DWORD took = plat::timeGetTime() - closed;
  EXPECT_GE(took, 2000u);
  EXPECT_LT(took, 2100u);
  EXPECT_LE(Presented() - shown, 1);  // at most the frame under way
  EXPECT_EQ(driver_.Result(), 1);
}

}  // namespace
