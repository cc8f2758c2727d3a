// The player files' set-aside: a refused file is never written over; a save
// the player asks for renames it next to itself under the first free name.
// (The whole runs are tests/app/damaged_player_files_test.cpp.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/player_file_read.h"
#include "platform/files/file_faults.h"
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
  void TearDown() override {
    plat::ClearFileFaults();
    SetErrorBoxHook(nullptr);
    ForgetRefusedPlayerFiles();
  }
  testing_support::TempDir dir_;
};

// What lies at a path: "none", "fifo", "folder" or a plain file's bytes.
std::string WhatLiesAt(const std::string& path) {
  const fs::file_status st = fs::symlink_status(path);
  if (!fs::exists(st)) return "none";
  if (fs::is_fifo(st)) return "fifo";
  if (fs::is_directory(st)) return "folder";
  return ReadAll(path);
}

std::vector<std::string> g_boxes;
void CatchBox(const char* text) { g_boxes.push_back(text); }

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

// A process killed at any step of an asked save over a refused file leaves
// the file's name whole: the refused file, or the new one written whole.
TEST_F(PlayerFile, AnAskedSaveLeavesTheRefusedFilesNameWholeAtEveryStep) {
  const std::string path = "user_data/Option.dat";
  const std::string damaged = "\xDC\x03";
  enum class Refused { Plain, ReadOnly, Pipe };
  for (Refused refused : {Refused::Plain, Refused::ReadOnly, Refused::Pipe}) {
    SCOPED_TRACE(static_cast<int>(refused));
    fs::remove_all("user_data");
    ForgetRefusedPlayerFiles();
    fs::create_directories("user_data");
    if (refused == Refused::Pipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      WriteAll(path, damaged);
      if (refused == Refused::ReadOnly) fs::permissions(path, fs::perms::owner_read);
    }
    const std::string before = WhatLiesAt(path);
    cSampleChild record;
    record.m_nValue = 7;
    EXPECT_EQ(LoadPlayerRecord(record, path, PlayerFileKind::Options), 0);

    std::vector<std::string> seen;
    plat::FileFaults faults;
    faults.afterNameChange = [&](const std::string&) { seen.push_back(WhatLiesAt(path)); };
    plat::SetFileFaults(faults);
    EXPECT_EQ(SavePlayerRecord(record, path, PlayerSave::Asked), 1);
    plat::ClearFileFaults();

    const std::string after = WhatLiesAt(path);
    EXPECT_NE(after, before);
    EXPECT_EQ(WhatLiesAt(path + ".damaged"), before);
    EXPECT_FALSE(seen.empty());
    for (const std::string& state : seen) EXPECT_TRUE(state == before || state == after) << state;
    cSampleChild back;
    EXPECT_EQ(LoadPlayerRecord(back, path, PlayerFileKind::Options), 1);
    EXPECT_EQ(back.m_nValue, 7);
  }
}

// The box of an asked save names the name the file was kept under, also
// where names that are taken name nothing (links to nothing).
TEST_F(PlayerFile, TheBoxNamesTheNameTheFileWasKeptUnder) {
  SetErrorBoxHook(CatchBox);
  g_boxes.clear();
  WriteAll("user_data/c01.rkg", "\xDC\x03");
  fs::create_symlink("nowhere", "user_data/c01.rkg.damaged");
  fs::create_symlink("nowhere", "user_data/c01.rkg.damaged2");
  cSampleChild record;
  EXPECT_EQ(ReadPlayerRecord(record, "user_data/c01.rkg", PlayerFileKind::Ranking, false), PlayerRead::Refused);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(SavePlayerRecord(record, "user_data/c01.rkg", PlayerSave::Asked), 1);
  EXPECT_EQ(ReadAll("user_data/c01.rkg.damaged3"), "\xDC\x03");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("user_data/c01.rkg.damaged3 "), std::string::npos) << g_boxes[0];
  EXPECT_EQ(g_boxes[0].find("user_data/c01.rkg.damaged "), std::string::npos) << g_boxes[0];
}

}  // namespace
