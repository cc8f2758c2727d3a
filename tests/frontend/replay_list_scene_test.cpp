// The replay list on folders of replay files: the cleared-only filter, the date
// and time keys in local time and the four orders, Replay.dat's remembered row
// and sort order, the third to fifth buttons, decide, and the stage's view of
// the list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input/key_state.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/fatal.h"
#include "frontend/front_scene.h"
#include "frontend/list_screen.h"
#include "frontend/replay_list.h"
#include "frontend/replay_list_scene.h"
#include "graphics/dd_context.h"
#include "project/global_records.h"
#include "project/player_settings.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/front_link.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/temp_dir.h"
#include "support/test_font.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kInk = 200;

std::vector<std::string> g_shown;  // the files ShowInExplorer was asked for
void RecordShown(const char* path, plat::HWND) { g_shown.push_back(path); }

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const cReplayEntry& e : g_ReplayList) out.push_back(e.m_strName);
  return out;
}

class ReplayListTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    const char* tz = getenv("TZ");
    m_hadTz = tz != nullptr;
    if (tz) m_savedTz = tz;
    setenv("TZ", "JST-9", 1);
    tzset();
    WriteBitmaps();
    testing_support::InstallTestFont(m_dir.path());
    for (int f = 0; f < 3; ++f)
      ASSERT_TRUE(g_Fonts[f].Create(testing_support::kTestFontFamily, 0, 10, f == 2 ? 32 : 16, f == 2 ? 32 : 16, kInk,
                                    0, nullptr, 0, 0, nullptr, 0));
    fs::create_directories(Folder());
    g_ReplayInfo = cReplayInfo();
    g_OptionData.m_nReplayOrder = 0;
    DDSet.nWindowMode = 1;
    g_shown.clear();
    SetShowInExplorerForTests(RecordShown);
    g_SceneMgr.m_nScene = kSceneReplayList;
  }
  void TearDown() override {
    SetShowInExplorerForTests(nullptr);
    for (int f = 0; f < 3; ++f) g_Fonts[f].Release();
    g_ReplayList.clear();
    g_ReplayInfo = cReplayInfo();
    g_OptionData.m_nReplayOrder = 0;
    DDSet.nWindowMode = 0;
    if (m_hadTz)
      setenv("TZ", m_savedTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    SceneHarness::TearDown();
  }
  void WriteBitmaps() {
    WriteTitleBitmaps();
    WriteBitmap("Accessory.bmp", 96, 128,
                [](int x, int y) { return 0x008000u + uint32_t(y / 16) * 0x100 + uint32_t(x / 16); });
  }
  fs::path Folder() { return m_dir.path() / "user_data" / "rpl4"; }
  // A replay file (any bytes) written at the UTC time given in seconds since
  // 1970 and nanoseconds.
  void Replay(const std::string& name, int64_t utcSeconds = 1700000000, long nanoseconds = 0) {
    const fs::path p = Folder() / name;
    testing_support::WriteAll(p, "x");
    SetWriteTime(p, utcSeconds, nanoseconds);
  }
  static void SetWriteTime(const fs::path& p, int64_t utcSeconds, long nanoseconds = 0) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(utcSeconds);
    times[0].tv_nsec = times[1].tv_nsec = nanoseconds;
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  }
  cReplayListScene* Scene() { return dynamic_cast<cReplayListScene*>(Current()); }
  void ToList() {
    ASSERT_TRUE(StepUntilState(kReplayListList));
    s_sounds.clear();
  }
  bool InkIn(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (testing_support::PixelAt(ListScreenSurface(), i, j) == testing_support::PaletteArgb(kInk)) return true;
    return false;
  }
  bool m_hadTz = false;
  std::string m_savedTz;
};

TEST_F(ReplayListTest, ClearedOnlyKeepsNamesEndingInTheMarkBeforeTheExtension) {
  for (const char* name : {"a_CLEAR_.rpl4_988", "a_CLEAR_ (3).rpl4_988", "a_CLEAR_b.rpl4_988", "CLEAR_.rpl4_988",
                           "_CLEAR_.rpl4_988", "b_CLEAR_.stg4_988"})
    Replay(name);
  g_ReplayInfo.m_nSortOrder = kReplayByNameUp;
  struct Case {
    int playbackOrder;
    std::vector<std::string> listed;
  } cases[] = {
      {1, {"_CLEAR_.rpl4_988", "a_CLEAR_ (3).rpl4_988", "a_CLEAR_.rpl4_988"}},
      {0, {"_CLEAR_.rpl4_988", "a_CLEAR_ (3).rpl4_988", "a_CLEAR_.rpl4_988", "a_CLEAR_b.rpl4_988", "CLEAR_.rpl4_988"}},
      {2, {"_CLEAR_.rpl4_988", "a_CLEAR_ (3).rpl4_988", "a_CLEAR_.rpl4_988", "a_CLEAR_b.rpl4_988", "CLEAR_.rpl4_988"}},
  };
  for (const Case& c : cases) {
    g_OptionData.m_nReplayOrder = c.playbackOrder;
    BuildReplayList();
    EXPECT_EQ(Names(), c.listed) << c.playbackOrder;
  }
  EXPECT_EQ(g_ReplayList.At(0).m_strPath, "user_data\\rpl4\\_CLEAR_.rpl4_988");
}

TEST_F(ReplayListTest, KeysAreTheLocalWriteTimeAndEachOrderSortsByThem) {
  // Written at (UTC): b 2023-11-14 22:13:20 (JST 11-15 07:13:20), A a second later,
  // c on the day before, d an hour later than b.
  Replay("b.rpl4_988", 1700000000);
  Replay("A.rpl4_988", 1700000001);
  Replay("c.rpl4_988", 1700000000 - 86400);
  Replay("d.rpl4_988", 1700000000 + 3600);
  // A folder of that name: its times cannot be read, so it sorts as date 0, time 0.
  fs::create_directories(Folder() / "z.rpl4_988");
  BuildReplayList();
  ASSERT_EQ(g_ReplayList.Count(), 5);
  EXPECT_EQ(g_ReplayList.At(0).m_strName, "z.rpl4_988");
  EXPECT_EQ(g_ReplayList.At(0).m_nDate, 0u);
  EXPECT_EQ(g_ReplayList.At(0).m_nTime, 0u);
  EXPECT_EQ(g_ReplayList.At(1).m_strName, "c.rpl4_988");
  EXPECT_EQ(g_ReplayList.At(1).m_nDate, 20231114u);
  EXPECT_EQ(g_ReplayList.At(1).m_nTime, 71320u);
  EXPECT_EQ(g_ReplayList.At(2).m_nDate, 20231115u);
  struct Case {
    int order;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"z.rpl4_988", "c.rpl4_988", "b.rpl4_988", "A.rpl4_988", "d.rpl4_988"}},
      {1, {"d.rpl4_988", "A.rpl4_988", "b.rpl4_988", "c.rpl4_988", "z.rpl4_988"}},
      {2, {"A.rpl4_988", "b.rpl4_988", "c.rpl4_988", "d.rpl4_988", "z.rpl4_988"}},  // letters without case
      {3, {"z.rpl4_988", "d.rpl4_988", "c.rpl4_988", "b.rpl4_988", "A.rpl4_988"}},
      {7, {"z.rpl4_988", "c.rpl4_988", "b.rpl4_988", "A.rpl4_988", "d.rpl4_988"}},  // damaged: as 0
      {-2, {"z.rpl4_988", "c.rpl4_988", "b.rpl4_988", "A.rpl4_988", "d.rpl4_988"}},
  };
  for (const Case& c : cases) {
    g_ReplayInfo.m_nSortOrder = c.order;
    BuildReplayList();
    EXPECT_EQ(Names(), c.names) << c.order;
    EXPECT_EQ(g_ReplayInfo.m_nSortOrder, c.order >= 0 && c.order <= 3 ? c.order : 0);
  }
}

// Replays saved within one second, as a quick death and the next attempt (or
// runs of a script) save them: their names count on from the same time, and
// "x (2)" and "x (10)" sort before "x" and "x (9)" by name. The date orders
// keep the order they were saved in, which the stage's playback walks: the
// replay after a game over is the attempt saved next, none passed over. Files
// of the same instant (copies keeping their times) go by name; a list longer
// than sixteen entries, which the sort partitions, keeps the same orders.
TEST_F(ReplayListTest, ReplaysSavedWithinOneSecondFollowOneAnotherAsSaved) {
  const std::string base = "2024_0101_000000_Stage2";
  const std::vector<std::string> saved = {base + ".rpl4_988", base + " (2).rpl4_988", base + " (9).rpl4_988",
                                          base + " (10).rpl4_988"};
  for (size_t i = 0; i < saved.size(); ++i) Replay(saved[i], 1700000000, 100000000 + long(i) * 200000000);
  Replay("b.rpl4_988", 1700000001);
  Replay("a.rpl4_988", 1700000001);
  std::vector<std::string> up = saved;
  up.push_back("a.rpl4_988");
  up.push_back("b.rpl4_988");
  g_ReplayInfo.m_nSortOrder = kReplayByDateUp;
  BuildReplayList();
  EXPECT_EQ(Names(), up);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(StageReplayTitle(i), saved[size_t(i)]);
  g_ReplayInfo.m_nSortOrder = kReplayByDateDown;
  BuildReplayList();
  EXPECT_EQ(Names(), std::vector<std::string>(up.rbegin(), up.rend()));

  // Twenty more in that second, each saved under the name that sorts first.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "r" + std::to_string(40 - i) + ".rpl4_988";
    Replay(name, 1700000000, 900000000 + long(i) * 1000);
    up.insert(up.begin() + 4 + i, name);
  }
  g_ReplayInfo.m_nSortOrder = kReplayByDateUp;
  BuildReplayList();
  EXPECT_EQ(Names(), up);
  g_ReplayInfo.m_nSortOrder = kReplayByDateDown;
  BuildReplayList();
  EXPECT_EQ(Names(), std::vector<std::string>(up.rbegin(), up.rend()));
}

TEST_F(ReplayListTest, EmptyFolderShowsDashesAndRefusesEveryButtonButTheReread) {
  DDSet.nWindowMode = 1;
  ToList();
  EXPECT_EQ(Scene()->m_nCount, 0);
  EXPECT_TRUE(InkIn(32, 163, 16 * 10, 16));
  const struct {
    uint16_t button;
    int sound;
  } presses[] = {{kButtonDecide, kSoundRefuse},
                 {kButtonThird, kSoundRefuse},
                 {kButtonFourth, kSoundRefuse},
                 {kButtonFifth, kSoundDecide}};
  for (const auto& p : presses) {
    Step();
    s_sounds.clear();
    Step(0, p.button);
    EXPECT_EQ(s_sounds, std::vector<int>{p.sound}) << p.button;
  }
  EXPECT_EQ(g_ReplayInfo.m_nSortOrder, 0);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(Scene()->m_nState, kReplayListList);
}

TEST_F(ReplayListTest, KeyHintsFollowTheWindowModeAndTheOrderLabel) {
  for (int i = 0; i < 3; ++i) Replay("r" + std::to_string(i) + ".rpl4_988");
  struct Case {
    int windowMode;
    bool thirdLine;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    g_SceneMgr.DeleteScenes();
    g_SceneMgr.m_nScene = kSceneReplayList;
    DDSet.nWindowMode = c.windowMode;
    ToList();
    EXPECT_TRUE(InkIn(50, 88, 200, 16));
    EXPECT_TRUE(InkIn(50, 104, 200, 16));
    EXPECT_EQ(InkIn(50, 120, 200, 16), c.thirdLine) << c.windowMode;
    // Rows from y 163 in proportional spacing; font 0's width comes back.
    EXPECT_TRUE(InkIn(32, 163, 64, 16));
    EXPECT_EQ(g_Fonts[0].Advance(), 10);
    // The fourth button does nothing at all in full screen.
    Step(0, kButtonFourth);
    EXPECT_EQ(s_sounds, c.windowMode ? std::vector<int>{kSoundDecide} : std::vector<int>{}) << c.windowMode;
    s_sounds.clear();
  }
  EXPECT_EQ(g_shown, std::vector<std::string>{"user_data\\rpl4\\r0.rpl4_988"});
}

TEST_F(ReplayListTest, RememberedRowHoldsOnlyForTheSameFile) {
  for (int i = 0; i < 30; ++i) Replay("r" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".rpl4_988");
  g_ReplayInfo.m_nSortOrder = kReplayByNameUp;
  struct Case {
    int row;
    const char* name;
    int wantRow, wantScroll;
  } cases[] = {
      {27, "r27.rpl4_988", 27, 10},
      {27, "r26.rpl4_988", 0, 0},
      {-1, "r00.rpl4_988", 0, 0},
  };
  for (const Case& c : cases) {
    g_SceneMgr.DeleteScenes();
    g_SceneMgr.m_nScene = kSceneReplayList;
    g_ReplayInfo.m_nLastRow = c.row;
    g_ReplayInfo.m_strLastFile = c.name;
    Step();
    EXPECT_EQ(g_Cursor.Current().nRow, c.wantRow) << c.row;
    EXPECT_EQ(Scene()->m_nScroll, c.wantScroll) << c.row;
    EXPECT_EQ(g_ReplayInfo.m_nLastRow, c.wantRow) << c.row;
  }
}

TEST_F(ReplayListTest, ThirdButtonCyclesTheOrderFifthRereadsBothFromRowZero) {
  Replay("b.rpl4_988", 1700000000);
  Replay("a.rpl4_988", 1700000100);
  ToList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.rpl4_988", "a.rpl4_988"}));
  Step(kDirDown);
  EXPECT_EQ(g_Cursor.Current().nRow, 1);
  Step(0, kButtonThird);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundDecide});
  EXPECT_EQ(g_ReplayInfo.m_nSortOrder, 1);
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.rpl4_988", "b.rpl4_988"}));
  for (int order : {2, 3, 0}) {
    Step();
    Step(0, kButtonThird);
    EXPECT_EQ(g_ReplayInfo.m_nSortOrder, order);
  }
  Replay("c.rpl4_988", 1700000200);
  Step(kDirDown);
  Step(0, kButtonFifth);
  EXPECT_EQ(Scene()->m_nCount, 3);
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(Scene()->m_nScroll, 0);
}

TEST_F(ReplayListTest, DecidePlaysALoadableReplayAndTheStageStepsThroughTheList) {
  builder::cProjectBuilder project;
  builder::cStageBuilder& s = project.AddStage("A", 20, 15);
  s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 14);
  s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
  project.Write(m_dir.path());
  WriteBitmaps();
  fs::create_directories(Folder());
  ASSERT_TRUE(PlayStageFile("data\\stg4\\A.stg4_000", 0));
  cReplay log;
  cKeyState keys;
  keys.m_wDir = 2;
  for (int i = 0; i < 4; ++i) log.RecordFrame(keys);
  ASSERT_EQ(SaveReplayFile(log, "user_data\\rpl4\\good.rpl4_988", g_PlayStage, g_SpareStage, g_Progress), 1);
  SetWriteTime(Folder() / "good.rpl4_988", 1700000100);
  Replay("gone.rpl4_988", 1700000000);
  g_PlayStage.m_strPath.clear();

  ToList();
  ASSERT_EQ(Names(), (std::vector<std::string>{"gone.rpl4_988", "good.rpl4_988"}));
  // The stage sees the same list.
  EXPECT_EQ(StageReplayCount(), 2);
  EXPECT_EQ(StageReplayFile(1), "user_data\\rpl4\\good.rpl4_988");
  EXPECT_EQ(StageReplayTitle(1), "good.rpl4_988");

  fs::remove(Folder() / "gone.rpl4_988");
  Step(0, kButtonDecide);  // removed since the listing
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  Step(kDirDown);
  s_sounds.clear();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundDecide});
  EXPECT_EQ(bQuit, 0);
  EXPECT_EQ(Scene()->m_nState, kReplayListEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
  EXPECT_EQ(g_SceneMgr.m_nPrevScene, kSceneReplayList);
  EXPECT_EQ(g_PlayStage.m_strPath, "user_data\\rpl4\\good.rpl4_988");
  EXPECT_EQ(g_ReplayCurrent.m_bLoaded, 1);
  EXPECT_EQ(g_ReplayInfo.m_nLastRow, 1);
  EXPECT_EQ(g_ReplayInfo.m_strLastFile, "good.rpl4_988");
  EXPECT_EQ(StageReplayIndex(), 1);
  StageSetReplayIndex(0);
  EXPECT_EQ(g_ReplayInfo.m_strLastFile, "gone.rpl4_988");
}

// A replay that is refused (here no replay at all) is refused as a file that
// is gone: the list stays and the game plays on.
TEST_F(ReplayListTest, AReplayThatFailsToLoadIsRefusedAndTheListStays) {
  Replay("bad.rpl4_988");
  ToList();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  EXPECT_EQ(bQuit, 0);
  ASSERT_NE(Scene(), nullptr);
  EXPECT_EQ(Scene()->m_nState, kReplayListList);
}

}  // namespace
