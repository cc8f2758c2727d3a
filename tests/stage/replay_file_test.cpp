// Replay files: their stored form, the files refused before play, older
// versions, names and the cleared-name test.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/input/key_state.h"
#include "database/flow_services.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/player_file_damage.h"
#include "foundation/record_file.h"
#include "platform/core/local_time.h"
#include "platform/files/file.h"
#include "platform/files/file_faults.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "replay_fixture.h"
#include "stage/chosen_replay.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_names.h"
#include "stage/replay_save.h"
#include "stage/stage_map_size.h"

namespace replay_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

void Record(cReplay& log, std::initializer_list<std::pair<uint16_t, uint16_t>> frames) {
  cKeyState keys;
  for (auto [dir, buttons] : frames) {
    keys.m_wDir = dir;
    keys.m_wButtons = buttons;
    log.RecordFrame(keys);
  }
}

int Load(const std::string& path, int* version = nullptr) {
  return LoadReplayFile(g_ReplayCurrent, path, g_PlayStage, g_SpareStage, g_Progress, version);
}

using ReplayFilesTest = ReplayFileTest;

TEST_F(ReplayFilesTest, AFileIsTheVersionTheStageTheKeyLogAndTheSnapshotAndIsReadOnly) {
  cReplay log;
  Record(log, {{0, 0x10}, {0, 0x10}, {0, 0x10}, {2, 0x10}, {2, 0x10}});
  log.PushChoice(1);
  log.m_nSeed = 77;
  log.m_nCleared = 1;
  g_ProgressSnapshot = cSaveData();
  g_ProgressSnapshot.m_nLap = 9;
  const std::string expected = I32(988) + StageBytes(988) + LogBytes{}.Build(988) + [&] {
    const cSaveData kept = g_Progress;
    g_Progress = g_ProgressSnapshot;
    std::string p = ProgressBytes(988);
    g_Progress = kept;
    return p;
  }();
  ASSERT_EQ(SaveReplayFile(log, "user_data\\rpl4\\a.rpl4_988", g_PlayStage, g_SpareStage, g_ProgressSnapshot), 1);
  EXPECT_EQ(ReadAll(m_dir.path() / "user_data/rpl4/a.rpl4_988"), expected);
  plat::FileInfo info;
  ASSERT_TRUE(plat::GetFileInfo("user_data\\rpl4\\a.rpl4_988", info));
  EXPECT_TRUE(info.readOnly);

  // Read back: the stage, the settings copy, the log from its start and the progress.
  g_PlayStage.SetDefault();
  g_SpareStage.SetDefault();
  g_Progress = cSaveData();
  ASSERT_EQ(Load("user_data\\rpl4\\a.rpl4_988"), 1);
  EXPECT_EQ(g_PlayStage.m_nWidth, 40);
  EXPECT_TRUE(g_PlayStage.HasHero());
  EXPECT_EQ(g_SpareStage.m_strName, "Cave");
  EXPECT_TRUE(g_SpareStage.m_vCharas.empty());
  EXPECT_EQ(g_ReplayCurrent.m_nSeed, 77);
  EXPECT_EQ(g_ReplayCurrent.FrameCount(), 5);
  EXPECT_EQ(g_ReplayCurrent.m_bLoaded, 1);
  EXPECT_EQ(g_Progress.m_nLap, 9);
  EXPECT_TRUE(s_boxes.empty());
}

TEST_F(ReplayFilesTest, AFailedWriteLeavesNothingAndWritesNothingWhileQuitting) {
  cReplay log;
  Record(log, {{1, 0}});
  plat::SetFileFaults({.writeBudget = 100});
  EXPECT_EQ(SaveReplayFile(log, "user_data\\rpl4\\b.rpl4_988", g_PlayStage, g_SpareStage, g_ProgressSnapshot), 0);
  plat::ClearFileFaults();
  EXPECT_FALSE(fs::exists("user_data/rpl4/b.rpl4_988"));
  bQuit = 1;
  EXPECT_EQ(SaveReplayFile(log, "user_data\\rpl4\\b.rpl4_988", g_PlayStage, g_SpareStage, g_ProgressSnapshot), 0);
  EXPECT_FALSE(fs::exists("user_data/rpl4/b.rpl4_988"));
}

TEST_F(ReplayFilesTest, DamagedFilesAreRefusedAndLeaveNoLogToPlay) {
  struct Case {
    const char* what;
    std::function<std::string(ReplayFileTest&)> bytes;
  };
  auto withLog = [](auto change) {
    return [change](ReplayFileTest& t) {
      LogBytes log;
      change(log);
      return t.FileOf(988, log);
    };
  };
  const Case cases[] = {
      {"words and runs differ in number", withLog([](LogBytes& l) { l.dirRuns = {5}; })},
      {"button words and runs differ", withLog([](LogBytes& l) {
         l.buttonWords = {0x10, 0};
       })},
      {"a run below 1", withLog([](LogBytes& l) {
         l.dirRuns = {5, 0};
       })},
      {"the runs add up differently", withLog([](LogBytes& l) { l.buttonRuns = {6}; })},
      {"a count beyond the bytes left", withLog([](LogBytes& l) { l.dirCount = 1000000; })},
      {"a newer version",
       [](ReplayFileTest& t) {
         std::string s = t.FileOf(988, LogBytes{});
         return I32(989) + s.substr(4);
       }},
      {"no hero",
       [](ReplayFileTest& t) {
         auto& self = t;
         self.MakeStage(false);
         std::string s = self.FileOf(988, LogBytes{});
         self.MakeStage(true);
         return s;
       }},
      {"cut short",
       [](ReplayFileTest& t) {
         std::string s = t.FileOf(988, LogBytes{});
         return s.substr(0, s.size() / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(m_dir.path() / "bad.rpl4_988", c.bytes(*this));
    s_boxes.clear();
    ForgetRefusedPlayerFiles();  // each told as in a run of its own
    Record(g_ReplayCurrent, {{1, 1}});
    g_ReplayCurrent.m_bLoaded = 1;
    EXPECT_EQ(Load("bad.rpl4_988"), 0);
    EXPECT_EQ(g_ReplayCurrent.FrameCount(), 0);
    EXPECT_TRUE(g_ReplayCurrent.m_vChoices.empty());
    EXPECT_EQ(g_ReplayCurrent.m_bLoaded, 0);
    ASSERT_EQ(s_boxes.size(), 1u);
    const bool newer = std::string(c.what) == "a newer version";
    EXPECT_EQ(s_boxes[0].rfind(newer ? "bad.rpl4_988 は新しいバージョンのプログラムで保存されたファイルです。\n"
                                     : "bad.rpl4_988 が壊れています。\n",
                               0),
              0u)
        << s_boxes[0];
  }
  s_boxes.clear();
  EXPECT_EQ(Load("missing.rpl4_988"), 0);
  EXPECT_EQ(s_boxes.size(), 1u);
}

TEST_F(ReplayFilesTest, OldFilesKeepTheProgressTheClearedFlagAndGiveNoChoices) {
  // Version 172: no progress, no cleared flag, no choices.
  WriteAll(m_dir.path() / "old.rpl4_172", FileOf(172, LogBytes{}));
  g_Progress.m_nLap = 42;
  g_ReplayCurrent.m_nCleared = 1;
  g_ReplayCurrent.PushChoice(4);
  int version = 0;
  ASSERT_EQ(Load("old.rpl4_172", &version), 1);
  EXPECT_EQ(version, 172);
  EXPECT_EQ(g_Progress.m_nLap, 42);
  EXPECT_EQ(g_ReplayCurrent.m_nCleared, 1);
  EXPECT_EQ(g_ReplayCurrent.m_nSeed, 77);
  EXPECT_EQ(g_ReplayCurrent.PopChoice(), 0);

  // Version 973 after a play that made choices: none leak into the playback.
  WriteAll(m_dir.path() / "old.rpl4_973", FileOf(973, LogBytes{}));
  g_ReplayCurrent.PushChoice(2);
  ASSERT_EQ(Load("old.rpl4_973", &version), 1);
  EXPECT_EQ(version, 973);
  EXPECT_EQ(g_ReplayCurrent.PopChoice(), 0);
  EXPECT_EQ(g_ReplayCurrent.FrameCount(), 5);

  // A refused file hands back no version.
  WriteAll(m_dir.path() / "cut.rpl4_988", FileOf(988, LogBytes{}).substr(0, 40));
  version = 0;
  EXPECT_EQ(Load("cut.rpl4_988", &version), 0);
  EXPECT_EQ(version, 0);
}

// The playback converts by the data version of the replay chosen, as its file
// was read: a refused choice keeps the one being played, and with none chosen
// it is the program's own.
TEST_F(ReplayFilesTest, ThePlaybackTakesTheDataVersionOfTheChosenReplay) {
  const cFlowServices kept = g_FlowServices;
  InstallReplayServices();
  EXPECT_EQ(ReplayDataVersion(), DATA_VERSION);
  WriteAll(m_dir.path() / "old.rpl4_973", FileOf(973, LogBytes{}));
  WriteAll(m_dir.path() / "new.rpl4_988", FileOf(988, LogBytes{}));
  WriteAll(m_dir.path() / "cut.rpl4_988", FileOf(988, LogBytes{}).substr(0, 40));
  ASSERT_EQ(ChooseReplay("old.rpl4_973"), 1);
  EXPECT_EQ(ReplayDataVersion(), 973);
  // Another replay file read meanwhile changes nothing.
  ASSERT_EQ(Load("new.rpl4_988"), 1);
  EXPECT_EQ(ReplayDataVersion(), 973);
  EXPECT_EQ(ChooseReplay("cut.rpl4_988"), 0);
  EXPECT_EQ(ReplayDataVersion(), 973);
  ASSERT_EQ(ChooseReplay("new.rpl4_988"), 1);
  EXPECT_EQ(ReplayDataVersion(), 988);
  ASSERT_EQ(ChooseReplay("old.rpl4_973"), 1);
  ForgetChosenReplay();
  EXPECT_EQ(ReplayDataVersion(), DATA_VERSION);
  g_FlowServices = kept;
}

// A stage is played only at a size its block map may have: at least one block
// each way, and no more cells than the bound. A replay whose stage has
// another size (its width at byte 8 or its height at byte 20 damaged) is
// refused as damaged when it is read, before any play; the file is kept.
TEST_F(ReplayFilesTest, AStageOfASizeItCannotBePlayedAtIsADamagedReplay) {
  // Width 44 gives rows of 64 cells: the most rows the bound allows, and one
  // more; width 45 rows of 128.
  const int tallest = static_cast<int>(kStageMapCellsMax / 64) - 20;
  struct Case {
    int32_t width, height;
    bool taken;
  } const cases[] = {
      {0, 15, false},
      {40, 0, false},
      {-3, 15, false},
      {40, -15, false},
      {40, 65551, false},
      {40, 15 + (1 << 24), false},
      {INT32_MAX, INT32_MAX, false},
      {44, tallest + 1, false},
      {45, tallest, false},
      {44, tallest, true},
      {1, 1, true},
  };
  const std::string whole = FileOf(988, LogBytes{});
  ASSERT_EQ(whole.substr(8, 4), I32(40));
  ASSERT_EQ(whole.substr(20, 4), I32(15));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string bytes = whole;
    bytes.replace(8, 4, I32(c.width));
    bytes.replace(20, 4, I32(c.height));
    WriteAll(m_dir.path() / "sized.rpl4_988", bytes);
    s_boxes.clear();
    ForgetRefusedPlayerFiles();
    EXPECT_EQ(Load("sized.rpl4_988"), c.taken ? 1 : 0);
    if (c.taken) {
      EXPECT_TRUE(s_boxes.empty());
      EXPECT_EQ(g_PlayStage.m_nHeight, c.height);
      continue;
    }
    EXPECT_EQ(g_ReplayCurrent.FrameCount(), 0);
    ASSERT_EQ(s_boxes.size(), 1u);
    EXPECT_EQ(s_boxes[0].rfind("sized.rpl4_988 が壊れています。\n", 0), 0u) << s_boxes[0];
    EXPECT_EQ(ReadAll(m_dir.path() / "sized.rpl4_988"), bytes);
  }
}

// Names, with the clock fixed at 2023-11-30 23:59:58.
class ReplayNameTest : public ReplayFileTest {
 protected:
  void SetUp() override {
    ReplayFileTest::SetUp();
    plat::SYSTEMTIME t;
    t.wYear = 2023;
    t.wMonth = 11;
    t.wDay = 30;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 58;
    plat::SetFixedLocalTime(&t);
  }
  void TearDown() override {
    plat::SetFixedLocalTime(nullptr);
    ReplayFileTest::TearDown();
  }
  static std::string Full(std::string relative) {
    ToFullPath(relative);
    return relative;
  }
  static std::string Made(const std::string& stage, int cleared) {
    std::string out = "x";
    EXPECT_EQ(MakeReplayFileName(out, stage, cleared), 1);
    return out;
  }
};

TEST_F(ReplayNameTest, DateStagePartVariationAndClearedMark) {
  const std::string stage = "data\\stg4\\cave-3.stg4_002";
  EXPECT_EQ(Made(stage, 1), Full("user_data\\rpl4\\2023_1130_235958_cave-3_CLEAR_.rpl4_988"));
  g_Progress.m_nVariation1 = 1;
  g_Progress.m_nVariation2 = 12;
  g_Progress.m_nVariation3 = 4;
  EXPECT_EQ(Made(stage, 0), Full("user_data\\rpl4\\2023_1130_235958_cave-3_c012_4.rpl4_988"));
  EXPECT_EQ(Made("", 1), "");
}

TEST_F(ReplayNameTest, TakenNamesAreNumberedUpTo999) {
  const std::string stage = "data\\stg4\\cave-3.stg4_002";
  const std::string base = "user_data/rpl4/2023_1130_235958_cave-3.rpl4_988";
  WriteAll(m_dir.path() / base, "");
  EXPECT_EQ(Made(stage, 0), Full("user_data\\rpl4\\2023_1130_235958_cave-3 (2).rpl4_988"));
  WriteAll(m_dir.path() / "user_data/rpl4/2023_1130_235958_cave-3 (2).rpl4_988", "");
  EXPECT_EQ(Made(stage, 0), Full("user_data\\rpl4\\2023_1130_235958_cave-3 (3).rpl4_988"));
  for (int n = 3; n <= 999; ++n)
    WriteAll(m_dir.path() / ("user_data/rpl4/2023_1130_235958_cave-3 (" + std::to_string(n) + ").rpl4_988"), "");
  EXPECT_EQ(Made(stage, 0), Full("user_data\\rpl4\\2023_1130_235958_cave-3 (999).rpl4_988"));
}

TEST_F(ReplayNameTest, TheStageNameIsMadeSafeAndCutAtACharacterBoundary) {
  g_SystemData.m_nReplayNameMode = 1;
  const std::string head = Full("user_data\\rpl4\\2023_1130_235958_");
  g_PlayStage.m_strName = "..\\..\\evil:name";
  EXPECT_EQ(Made("s.stg4", 0), head + ".._.._evil_name.rpl4_988");
  g_PlayStage.m_strName = "\x95\x5C/\x8E\xA6\x01\x81";  // 表/示, a control byte and a lone lead byte
  EXPECT_EQ(Made("s.stg4", 0), head + "\x95\x5C_\x8E\xA6_.rpl4_988");
  // The absolute path keeps within 259 bytes with " (999)"; a pair across the cut goes whole.
  const std::string tail = "_CLEAR_.rpl4_988";
  const size_t room = 259 - 6 - head.size() - tail.size();
  g_PlayStage.m_strName = std::string(300, 'a');
  EXPECT_EQ(Made("s.stg4", 1), head + std::string(room, 'a') + tail);
  g_PlayStage.m_strName = std::string(room - 1, 'a') + "\x95\x5C" + "bbb";
  EXPECT_EQ(Made("s.stg4", 1), head + std::string(room - 1, 'a') + tail);
}

TEST(ClearedReplayNameTest, ClearedAndNumberedClearedNames) {
  const struct {
    const char* name;
    bool cleared;
  } cases[] = {
      {"x_CLEAR_.rpl4_988", true},       {"x_CLEAR_ (12).rpl4_988", true},    {"x_CLEAR_ (2).rpl4_988", true},
      {"x_CLEAR_ (999).rpl4_988", true}, {"a\\b\\x_CLEAR_.rpl4_988", true},   {"x_CLEAR_b.rpl4_988", false},
      {"x_CLEAR_ (1).rpl4_988", false},  {"x_CLEAR_ (1000).rpl4_988", false}, {"x_CLEAR.rpl4_988", false},
      {"x_CLEAR_ (02).rpl4_988", false}, {"x_CLEAR_ ().rpl4_988", false},     {"x (2).rpl4_988", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsClearedReplayName(c.name), c.cleared) << c.name;
}

}  // namespace
}  // namespace replay_test
