// The challenge progress file (user_data\challenge\Challenge.dat) in whole
// headless runs: the title's challenge entry, the challenge list and a stage
// that clears at once. A file that is there but cannot be read (cut, empty, a
// folder, a pipe, another kind of file, a newer one) is named in a box once
// and kept: the
// clear does not save over it. A missing file starts the challenge afresh in
// silence, and a whole one is read and saved again with the clear. The list's
// ranking panel shows a name of any length as far as the screen reaches.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "frontend/rankings.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/text_parts.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AsErrorOutput;
using testing_support::Count;
using testing_support::ReadAll;
using testing_support::WriteAll;

const char kChallengeFile[] = "user_data/challenge/Challenge.dat";
// What the box and the report say after the file's name and why.
const char kTold[] = "\nチャレンジは初めの状態で続けます。進み具合は保存されません。このファイルは上書きしません。\n";

// From the title to the challenge list twice (the second time the file is
// loaded again), the list's stage played to its clear (which waits for the
// decide key), back on the list.
const char kScript[] =
    "wait scene title\n"
    "press DOWN\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene challenge\n"
    "press X\n"
    "wait scene title\n"
    "press Z\n"
    "wait scene challenge\n"
    "press Z\n"
    "wait scene stage\n"
    "wait frames 120\n"
    "press Z\n"
    "wait scene challenge\n";

class ChallengeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    WriteProject(false);
    WriteAll("script.txt", kScript);
  }
  // One challenge stage whose hero stands on an item that clears it.
  static void WriteProject(bool rankings) {
    builder::cProjectBuilder p;
    p.System().m_nChallengeStages = 1;
    for (int mode = 0; mode < 3; ++mode) p.System().m_vRankSettings.At(mode).m_bRanking = rankings ? 1 : 0;
    builder::cStageBuilder& s = p.AddStage(builder::kDemoChallengeStage, 20, 15);
    s.Data().m_bStageBanner = 0;
    s.Data().m_bStartBanner = 0;
    s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 13);
    s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
    cItemDef goal = builder::ItemDef("goal", 1);
    goal.m_vCmd.push_back(builder::AsSystem(builder::StageClear(builder::kNextInOrder)));
    s.Item(s.AddItem(goal), 2, 12);
    p.Write(fs::current_path());
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteNoAskBootData();
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  // One start of the program with the script; what it wrote on the error
  // output (the boxes, headless).
  static int Run(std::string& boxes, const char* script = "script.txt") {
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    HeadlessRun run;
    run.bOn = true;
    run.strScript = script;
    run.nFrames = 8000;
    ::testing::internal::CaptureStderr();
    const int code = RunHeadlessGame(run);
    boxes = ::testing::internal::GetCapturedStderr();
    return code;
  }
  testing_support::TempDir dir_;
};

TEST_F(ChallengeFileTest, AWholeFileIsReadAndTheClearSavesIt) {
  std::string boxes;
  fs::remove(kChallengeFile);
  ASSERT_EQ(Run(boxes), 0) << boxes;
  EXPECT_EQ(Count(boxes, "Challenge.dat"), 0) << boxes;
  const std::string first = ReadAll(kChallengeFile);
  ASSERT_GT(first.size(), 8u);
  ASSERT_EQ(Run(boxes), 0) << boxes;
  EXPECT_EQ(Count(boxes, "Challenge.dat"), 0) << boxes;
  EXPECT_EQ(Count(ReadAll("Report_Game.txt"), "Challenge.dat"), 0);
  EXPECT_EQ(ReadAll(kChallengeFile), first);  // the same clear saves the same progress
}

TEST_F(ChallengeFileTest, ADamagedFileIsNamedOnceAndKept) {
  std::string boxes;
  fs::remove(kChallengeFile);
  ASSERT_EQ(Run(boxes), 0) << boxes;
  const std::string whole = ReadAll(kChallengeFile);
  ASSERT_GT(whole.size(), 12u);
  enum Kind { kFile, kFolder, kPipe, kNewer };
  struct Case {
    std::string name;
    std::string bytes;  // the file's bytes (for a plain file)
    Kind kind = kFile;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"version cut", whole.substr(0, 2)},
      {"version only", whole.substr(0, 4)},
      {"inside the block count", whole.substr(0, 7)},
      {"inside the first block", whole.substr(0, 12)},
      {"in the middle", whole.substr(0, whole.size() / 2)},
      {"before the last count", whole.substr(0, whole.size() - 4)},
      {"inside the last count", whole.substr(0, whole.size() - 1)},
      // Its first four bytes read as a version far above any: no newer file.
      {"a bitmap", std::string("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00", 12) + std::string(40, '\0')},
      {"a version and text", whole.substr(0, 4) + "challenge progress\r\n"},
      {"version 989", std::string("\xDD\x03\x00\x00", 4) + whole.substr(4), kNewer},
      {"a folder", "", kFolder},
      {"a pipe", "", kPipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(kChallengeFile);
    if (c.kind == kFolder) {
      fs::create_directories(fs::path(kChallengeFile) / "inside");
    } else if (c.kind == kPipe) {
      ASSERT_EQ(::mkfifo(kChallengeFile, 0644), 0);
    } else {
      WriteAll(kChallengeFile, c.bytes);
    }
    ASSERT_EQ(Run(boxes), 0) << boxes;
    const std::string report = ReadAll("Report_Game.txt");
    const std::string why = c.kind == kFile ? " が壊れています。"
                            : c.kind == kNewer ? " は新しいバージョンのプログラムで保存されたファイルです。"
                                               : " はふつうのファイルではないため、読み込めません。";
    const std::string told = std::string(kChallengeFile) + why + kTold;
    EXPECT_EQ(Count(boxes, AsErrorOutput(told)), 1) << boxes;
    EXPECT_EQ(Count(report, "Challenge.dat" + why), 1) << report;
    if (c.kind == kFolder) {
      EXPECT_TRUE(fs::is_directory(fs::path(kChallengeFile) / "inside"));
    } else if (c.kind == kPipe) {
      EXPECT_TRUE(fs::is_fifo(kChallengeFile));
    } else {
      EXPECT_EQ(ReadAll(kChallengeFile), c.bytes);
    }
  }
  fs::remove_all(kChallengeFile);
}

// The challenge list with its ranking panel shown (C), whose first line holds
// a name of a megabyte: the panel shows what fits on the screen, the same
// picture as a name of 300 characters (which runs past the screen's edge too),
// and another than an empty name.
TEST_F(ChallengeFileTest, ARankingNameOfAnyLengthShowsAsFarAsTheScreenReaches) {
  WriteProject(true);
  WriteAll("panel.txt",
           "wait scene title\n"
           "press DOWN\n"
           "press DOWN\n"
           "press Z\n"
           "wait scene challenge\n"
           "press C\n"
           "wait frames 2\n"
           "shot panel.bmp\n");
  std::vector<std::string> shots;
  for (size_t length : {size_t(1) << 20, size_t(300), size_t(0)}) {
    SCOPED_TRACE(length);
    cRankSet set;
    set.m_vTables.At(0).Add(std::string(length, 'W'), 1000);
    fs::create_directories("user_data/challenge");
    ASSERT_EQ(set.SaveFile("user_data\\challenge\\c01.rkg"), 1);
    std::string boxes;
    ASSERT_EQ(Run(boxes, "panel.txt"), 0) << boxes;
    shots.push_back(ReadAll("panel.bmp"));
    ASSERT_GT(shots.back().size(), 640u * 480u);
  }
  EXPECT_TRUE(shots[0] == shots[1]);
  EXPECT_FALSE(shots[1] == shots[2]);
}

}  // namespace
