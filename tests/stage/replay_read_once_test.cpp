// A replay is read from its file once, when it is chosen: in the replay list,
// or as the next one of the list when a playback ends. Every start of its
// playback, the first and each one again, takes it as it was read then, so a
// file that goes bad after the choice cannot close the game. The whole program
// runs headless from its title; the file layer's read observer counts the
// reads of each replay and cuts the file short just before a second one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "app/headless/headless_run.h"
#include "platform/files/file_faults.h"
#include "project/player_settings.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/replay_stage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

constexpr const char* kFirst = "A.rpl4_988";
constexpr const char* kSecond = "B.rpl4_988";

// From the title to the replay list (its fifth entry), the first replay
// played back, and then whatever follows the end of its key log set up and
// playing. The playback's message goes on by itself (the options' automatic
// advance).
constexpr const char* kScript = R"(wait scene title
press DOWN
press DOWN
press DOWN
press DOWN
press Z
wait scene replays
press Z
wait state 2 600
wait state 4 20000
wait frames 60
press Z
wait state 1 600
wait state 2 600
)";

// The reads of each replay file; the second read of one finds it cut short.
std::mutex g_readsMutex;
std::map<std::string, int> g_reads;

void CountRead(const std::string& native) {
  const std::string name = fs::path(native).filename().string();
  if (name != kFirst && name != kSecond) return;
  std::lock_guard<std::mutex> lock(g_readsMutex);
  if (++g_reads[name] == 2) WriteAll(native, ReadAll(native).substr(0, 100));
}

class ReplayReadOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    builder::WriteReplayProject(fs::current_path());
  }
  void TearDown() override {
    plat::ClearFileFaults();
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  // A replay recorded by playing the stage to its clear (the automatic save).
  static std::string RecordReplay() {
    ResetForAnotherRun();
    InstallStageServices();
    WriteAll("keys.txt", builder::ReplayPlayKeys());
    HeadlessRun play;
    play.bOn = true;
    play.strKeys = "keys.txt";
    play.strStage = builder::kReplayStageFile;
    play.nFrames = 3000;
    EXPECT_EQ(RunHeadlessGame(play), 0);
    std::string bytes;
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) {
      bytes = ReadAll(e.path());
      fs::remove(e.path());
    }
    return bytes;
  }
  testing_support::TempDir dir_;
};

TEST_F(ReplayReadOnceTest, AChosenReplayIsReadOnceAndPlaysOnWhenItsFileGoesBadAfterwards) {
  const std::string replay = RecordReplay();
  ASSERT_GT(replay.size(), 100u);
  WriteAll("steps.txt", kScript);
  const struct {
    const char* name;
    int order;  // the options' playback order
    int firstReads, secondReads;
  } cases[] = {
      {"the same replay again", 2, 1, 0},
      {"the next replay of the list", 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetForAnotherRun();  // (a run closed by a failure leaves its quit flag)
    for (const char* name : {kFirst, kSecond}) WriteAll(fs::path("user_data/rpl4") / name, replay);
    cOptionData options;
    ASSERT_TRUE(options.LoadFile("user_data/Option.dat"));
    options.m_nReplayOrder = c.order;
    ASSERT_TRUE(options.SaveFile("user_data/Option.dat"));
    cReplayInfo list;  // by name: the first replay first
    list.m_nSortOrder = 2;
    ASSERT_TRUE(list.SaveFile("user_data/Replay.dat"));
    fs::remove("Report_Game.txt");
    g_reads.clear();
    plat::FileFaults faults;
    faults.beforeRead = CountRead;
    plat::SetFileFaults(faults);
    ::testing::internal::CaptureStderr();
    const int code = testing_support::RunScript("steps.txt", false, 0);
    const std::string told = ::testing::internal::GetCapturedStderr();
    plat::ClearFileFaults();
    // Played on to the script's end and closed in order, nothing refused.
    EXPECT_EQ(code, 0) << told;
    EXPECT_EQ(ReadAll("Report_Game.txt").find("壊れています"), std::string::npos) << ReadAll("Report_Game.txt");
    EXPECT_EQ(g_reads[kFirst], c.firstReads);
    EXPECT_EQ(g_reads[kSecond], c.secondReads);
  }
}

}  // namespace
