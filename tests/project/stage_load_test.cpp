// Loading a stage for play: finding the file, the end mark, the loader thread
// with the caller's messages flowing, the hero, and the copies it fills.
#include "project/stage_load.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "foundation/thread.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "project/stage_globals.h"
#include "stage_fixture.h"

namespace stage_bytes {
namespace {

std::vector<std::string> g_boxes;

class StageLoadTest : public StageFolder {
 protected:
  void SetUp() override {
    StageFolder::SetUp();
    plat::UseVirtualClock(1000);
    g_boxes.clear();
    SetErrorBoxHook([](const char* text) { g_boxes.push_back(text); });
    // A close request left over from an earlier test could be counted as this one's, so it is
    // taken and dropped here, and again in TearDown.
    TakePendingCloseRequest();
  }
  void TearDown() override {
    SetErrorBoxHook(nullptr);
    TakePendingCloseRequest();
    plat::UseRealClock();
    StageFolder::TearDown();
  }
  // The quit flag set and the main window asked to close.
  bool Quit() { return bQuit == 1 && TakePendingCloseRequest(); }
};

StageFile Named(const std::string& name) {
  StageFile f = FullStage();
  f.name = name;
  return f;
}

// Both names lead to s.stg4_012: the search goes by the name without its extension and takes 012
// over 000.
TEST_F(StageLoadTest, NumberedNameTakesTheNewestFileWhateverItsExtension) {
  Write("data/stg4/s.stg4_000", Named("zero").Build());
  Write("data/stg4/s.stg4_012", Named("twelve").Build());
  for (const char* name : {"data\\stg4\\s.stg4", "data\\stg4\\s.xyz"}) {
    SCOPED_TRACE(name);
    // Emptied so that the second pass cannot succeed on the name the first one left.
    g_PlayStage.m_strName.clear();
    ASSERT_EQ(LoadStageForPlay(name, 1, nullptr, nullptr), 1);
    EXPECT_EQ(g_PlayStage.m_strName, "twelve");
    EXPECT_EQ(g_PlayStage.m_strPath, "data\\stg4\\s.stg4_012");
    EXPECT_EQ(g_PlayStage.m_bNumbered, 1);
    EXPECT_EQ(g_PlayStage.m_bLoaded, 1);
  }
  // A name is taken as it is without the numbered search.
  ASSERT_EQ(LoadStageForPlay("data\\stg4\\s.stg4_000", 0, nullptr, nullptr), 1);
  EXPECT_EQ(g_PlayStage.m_strName, "zero");
  EXPECT_EQ(g_PlayStage.m_bNumbered, 0);
  EXPECT_TRUE(g_boxes.empty());
}

// s.stg4 exists, but the numbered search does not fall back to a file without a number.
TEST_F(StageLoadTest, NumberedNameWithoutAFileFailsSilently) {
  Write("data/stg4/s.stg4", Named("plain").Build());
  EXPECT_EQ(LoadStageForPlay("data\\stg4\\s.stg4", 1, nullptr, nullptr), 0);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(Quit());
}

TEST_F(StageLoadTest, CopiesTheSettingsWithoutPalettesAndPlacementsAndTheHero) {
  Write("s.stg4", FullStage().Build());
  g_SpareStage.SetDefault();
  // A character left in the target shows that the copy empties the placements instead of leaving
  // them alone.
  g_SpareStage.m_vCharas.push_back(MakeChara(0, true));
  cCharaDef hero;
  ASSERT_EQ(LoadStageForPlay("s.stg4", 0, &g_SpareStage, &hero), 1);

  const cStageData& play = g_PlayStage;
  const cStageData& copy = g_SpareStage;
  EXPECT_EQ(copy.m_nWidth, play.m_nWidth);
  EXPECT_EQ(copy.m_nCharaInvincible, play.m_nCharaInvincible);
  EXPECT_EQ(copy.m_nHitLevel, 13);
  EXPECT_EQ(copy.m_strName, play.m_strName);
  EXPECT_EQ(copy.m_vResultLines, play.m_vResultLines);
  for (int i = 0; i < kStageRangeCount; i++) EXPECT_EQ(copy.m_OutOfArea[i].m_nRight, 2 * i);
  ASSERT_EQ(copy.m_vBackLayers.Count(), 2);
  EXPECT_EQ(copy.m_vBackLayers[0].m_strFile, play.m_vBackLayers[0].m_strFile);
  ASSERT_EQ(copy.m_vTexts.Count(), 3);
  EXPECT_EQ(copy.m_vTexts[1].m_strText, "テキスト");
  EXPECT_TRUE(copy.m_vBlockPalette.empty());
  EXPECT_TRUE(copy.m_vCharaPalette.empty());
  EXPECT_TRUE(copy.m_vItemPalette.empty());
  EXPECT_TRUE(copy.m_vBlocks.empty());
  EXPECT_TRUE(copy.m_vCharas.empty());
  EXPECT_TRUE(copy.m_vItems.empty());
  // The placed hero is the second placed character.
  EXPECT_EQ(BodyOf(hero), BodyOf(g_PlayStage.m_vCharas.At(1)));
  EXPECT_EQ(hero.CharaKind(), 0);
}

TEST_F(StageLoadTest, EndMarkIsTestedFromVersion174On) {
  struct Case {
    int version;
    bool endMark;
    int32_t mark;
    int expected;
  } cases[] = {
      {173, false, 0, 1},          // written before the test existed
      {173, true, 5, 1},
      {174, true, 123456789, 1},
      {988, true, 123456789, 1},
      {174, true, 123456788, 0},
      {988, true, -1, 0},
      {988, false, 0, 0},           // the last text where the mark belongs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.mark);
    StageFile f = OldStage(c.version);
    // Without the mark the file ends with the text "c": its last four bytes are 00 00 63 00, which
    // is not 123456789. Version 173 passes with a missing mark as well as with a wrong one.
    f.endMark = c.endMark;
    f.mark = c.mark;
    Write("s.stg4", f.Build());
    g_boxes.clear();
    bQuit = 0;
    // Quit() takes the close request, but stops before it when bQuit is not 1, so both are cleared
    // for each case.
    TakePendingCloseRequest();
    EXPECT_EQ(CheckStageEndMark("s.stg4"), c.expected);
    if (c.expected) {
      EXPECT_TRUE(g_boxes.empty());
      EXPECT_FALSE(Quit());
    } else {
      EXPECT_EQ(g_boxes, std::vector<std::string>{"ステージファイル s.stg4 が破損しています！"});
      EXPECT_TRUE(Quit());
    }
  }
  // A file that cannot be opened is left to the load to report.
  EXPECT_EQ(CheckStageEndMark("missing.stg4"), 1);
}

TEST_F(StageLoadTest, DamagedStageIsRefusedBeforeReading) {
  StageFile f = Named("damaged");
  f.mark = 42;
  Write("s.stg4", f.Build());
  g_PlayStage.m_strName = "before";
  EXPECT_EQ(LoadStageForPlay("s.stg4", 0, &g_SpareStage, &g_CharaDefWork), 0);
  // The end mark is tested before the stage is touched, so the previous contents stay.
  EXPECT_EQ(g_PlayStage.m_strName, "before");
  EXPECT_TRUE(Quit());
  EXPECT_NE(Report().find("ステージファイル s.stg4 が破損しています！"), std::string::npos);
}

TEST_F(StageLoadTest, UnreadableStageIsReportedWithoutClosing) {
  // Missing, and of a newer data version.
  Write("new.stg4", Bytes().I32(989).I32(0));
  // Version 989 is one above 988. The last four bytes of that file are 0 and not the mark, yet the
  // box expected is that of a failed load, so the end-mark check must let a newer version pass.
  for (const char* name : {"missing.stg4", "new.stg4"}) {
    g_boxes.clear();
    EXPECT_EQ(LoadStageForPlay(name, 0, nullptr, nullptr), 0);
    EXPECT_EQ(g_PlayStage.m_bLoaded, 0);
    EXPECT_EQ(g_boxes,
              std::vector<std::string>{"ステージファイル " + std::string(name) + " の読み込みに失敗しました！"});
    // Unlike a damaged file, this leaves the program running.
    EXPECT_FALSE(Quit());
  }
}

TEST_F(StageLoadTest, StageWithoutAHeroClosesTheProgram) {
  StageFile f = FullStage();
  // A hero whose marker is clear, and a marked ordinary character.
  f.charas = {BodyOf(MakeChara(0, false)), BodyOf(MakeChara(1, true))};
  Write("s.stg4", f.Build());
  g_SpareStage.SetDefault();
  g_SpareStage.m_strName = "kept";
  EXPECT_EQ(LoadStageForPlay("s.stg4", 0, &g_SpareStage, &g_CharaDefWork), 0);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"主人公が配置されていないのでプレイできません！"});
  EXPECT_TRUE(Quit());
  // The target is not filled when the hero is missing, so a refused stage leaves it as it was.
  EXPECT_EQ(g_SpareStage.m_strName, "kept");
}

// The message pump, with a worker the test controls.
std::atomic<bool> g_release{false};
std::atomic<bool> g_unwound{false};

// The loop ends when g_release is set, with a result of 1, or by being unwound while it waits. The
// local object sets g_unwound in both cases, so that flag alone does not tell them apart.
unsigned WaitForRelease(void*) {
  struct Unwind {
    ~Unwind() { g_unwound = true; }
  } unwind;
  while (!g_release) plat::Sleep(1);
  return 1;
}

class StageLoadPump : public testing::Test {
 protected:
  void SetUp() override {
    plat::UseVirtualClock(1000);
    // A g_release still set from the test before would let the next worker end at once.
    g_release = false;
    g_unwound = false;
  }
  void TearDown() override { plat::UseRealClock(); }
};

// The second message releases the worker, so a pump that waited without dispatching would not come
// back. The counter is static because the window's lambda captures nothing, and is set to 0 apart
// so that a repeated run starts afresh.
TEST_F(StageLoadPump, DispatchesTheCallersMessagesUntilTheWorkerEnds) {
  static int dispatched;
  dispatched = 0;
  plat::HWND window = plat::CreateWindowObject([](plat::HWND, plat::UINT msg, plat::WPARAM,
                                                  plat::LPARAM) -> plat::LRESULT {
    // The worker cannot end before this message has been dispatched.
    if (msg == plat::WM_APP + 1 && ++dispatched == 2) g_release = true;
    return 0;
  });
  cThread worker;
  ASSERT_EQ(worker.Start(WaitForRelease, nullptr), 1);
  plat::PostMessage(window, plat::WM_APP + 1, 0, 0);
  plat::PostMessage(window, plat::WM_APP + 1, 0, 0);
  EXPECT_EQ(PumpMessagesWhileRunning(worker), 1);
  EXPECT_EQ(dispatched, 2);
  EXPECT_FALSE(worker.IsRunning());
  worker.Exit();
  plat::DestroyWindow(window);
}

TEST_F(StageLoadPump, QuitEndsTheWorker) {
  cThread worker;
  ASSERT_EQ(worker.Start(WaitForRelease, nullptr), 1);
  plat::PostQuitMessage(0);
  // 0 tells the caller that a quit message ended the wait; the 1 in the test above means that the
  // worker ended by itself.
  EXPECT_EQ(PumpMessagesWhileRunning(worker), 0);
  // Ended through its own unwinding, never released.
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_TRUE(g_unwound);
  // Still clear, so the worker did not leave through its normal return.
  EXPECT_FALSE(g_release);
}

}  // namespace
}  // namespace stage_bytes
