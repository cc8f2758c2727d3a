// The player files' set-aside: a refused file is never written over; a save
// the player asks for renames it next to itself under the first free name.
// (The whole runs are tests/app/damaged_player_files_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/player_file_read.h"
#include "support/record_fixtures.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::cSampleChild;
using testing_support::ReadAll;
using testing_support::WriteAll;

class PlayerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    bQuit = 0;
    ForgetRefusedPlayerFiles();
  }
  void TearDown() override { ForgetRefusedPlayerFiles(); }
  testing_support::TempDir dir_;
};

TEST_F(PlayerFile, ASetAsideTakesTheFirstFreeNameAndAnAutomaticSaveWritesNothing) {
  const std::string damaged = "\xDC\x03";  // no whole version
  WriteAll("user_data/Free.dat", damaged);
  WriteAll("user_data/Free.dat.damaged", "an older one");
  fs::create_symlink("nowhere", "user_data/Free.dat.damaged2");  // taken, though it names nothing
  cSampleChild record;
  record.m_nValue = 5;
  EXPECT_EQ(LoadPlayerRecord(record, "user_data\\Free.dat", PlayerFileKind::ListPosition), 0);
  EXPECT_EQ(record.m_nValue, 5);
  EXPECT_TRUE(IsRefusedPlayerFile("user_data\\Free.dat"));

  EXPECT_EQ(SavePlayerRecord(record, "user_data\\Free.dat", PlayerSave::Automatic), 0);
  EXPECT_EQ(ReadAll("user_data/Free.dat"), damaged);
  EXPECT_EQ(SavePlayerRecord(record, "user_data\\Free.dat", PlayerSave::Asked), 1);
  EXPECT_EQ(ReadAll("user_data/Free.dat.damaged3"), damaged);
  EXPECT_EQ(ReadAll("user_data/Free.dat.damaged"), "an older one");
  EXPECT_TRUE(fs::is_symlink("user_data/Free.dat.damaged2"));
  cSampleChild back;
  EXPECT_EQ(LoadPlayerRecord(back, "user_data\\Free.dat", PlayerFileKind::ListPosition), 1);
  EXPECT_EQ(back.m_nValue, 5);
  EXPECT_NE(ReadAll("Report_Game.txt").find("user_data/Free.dat を user_data/Free.dat.damaged3 に名前を変えて残し"),
            std::string::npos);

  // A refused file removed meanwhile holds nothing to keep: the save writes.
  WriteAll("user_data/Replay.dat", damaged);
  EXPECT_EQ(LoadPlayerRecord(record, "user_data\\Replay.dat", PlayerFileKind::ListPosition), 0);
  fs::remove("user_data/Replay.dat");
  EXPECT_EQ(SavePlayerRecord(record, "user_data\\Replay.dat", PlayerSave::Automatic), 1);
  EXPECT_FALSE(fs::exists("user_data/Replay.dat.damaged"));
}

}  // namespace
