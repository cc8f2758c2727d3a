// The player files' set-aside: a refused file is never written over; a save
// the player asks for keeps it next to itself under the first free name.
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
// the file's name whole: the refused file, or the new one written whole;
// also where link() is refused (a file system without hard links): a plain
// file is then copied, with its modes, to its aside name.
TEST_F(PlayerFile, AnAskedSaveLeavesTheRefusedFilesNameWholeAtEveryStep) {
  const std::string path = "user_data/Option.dat";
  const std::string damaged = "\xDC\x03";
  enum class Refused { Plain, ReadOnly, Pipe };
  const struct {
    Refused refused;
    bool noLinks;
  } cases[] = {{Refused::Plain, false},
               {Refused::ReadOnly, false},
               {Refused::Pipe, false},
               {Refused::Plain, true},
               {Refused::ReadOnly, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.refused)) + (c.noLinks ? " without hard links" : ""));
    fs::remove_all("user_data");
    ForgetRefusedPlayerFiles();
    fs::create_directories("user_data");
    if (c.refused == Refused::Pipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      WriteAll(path, damaged);
      fs::permissions(path, c.refused == Refused::ReadOnly ? fs::perms::owner_read : fs::perms::owner_read |
                                                                                        fs::perms::owner_write);
    }
    const std::string before = WhatLiesAt(path);
    const fs::perms modes = fs::symlink_status(path).permissions();
    cSampleChild record;
    record.m_nValue = 7;
    EXPECT_EQ(LoadPlayerRecord(record, path, PlayerFileKind::Options), 0);

    std::vector<std::string> seen;
    plat::FileFaults faults;
    faults.refuseLinks = c.noLinks;
    faults.afterNameChange = [&](const std::string&) { seen.push_back(WhatLiesAt(path)); };
    plat::SetFileFaults(faults);
    EXPECT_EQ(SavePlayerRecord(record, path, PlayerSave::Asked), 1);
    plat::ClearFileFaults();

    const std::string after = WhatLiesAt(path);
    EXPECT_NE(after, before);
    EXPECT_EQ(WhatLiesAt(path + ".damaged"), before);
    EXPECT_EQ(fs::symlink_status(path + ".damaged").permissions(), modes);
    EXPECT_FALSE(seen.empty());
    for (const std::string& state : seen) EXPECT_TRUE(state == before || state == after) << state;
    for (const auto& entry : fs::directory_iterator("user_data"))
      EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    cSampleChild back;
    EXPECT_EQ(LoadPlayerRecord(back, path, PlayerFileKind::Options), 1);
    EXPECT_EQ(back.m_nValue, 7);
  }
}

// Without hard links, a copy that cannot be written whole (a full disk)
// fails the save: the refused file keeps its name alone, no copy is left.
TEST_F(PlayerFile, ACopyOfTheRefusedFileThatDoesNotFitFailsTheSaveAndLeavesNothing) {
  const std::string path = "user_data/Option.dat";
  const std::string damaged = "\xDC\x03" + std::string(1 << 20, 'x');
  WriteAll(path, damaged);
  cSampleChild record;
  EXPECT_EQ(LoadPlayerRecord(record, path, PlayerFileKind::Options), 0);
  plat::FileFaults faults;
  faults.refuseLinks = true;
  faults.writeBudget = 1 << 16;  // the new file fits, the copy does not
  plat::SetFileFaults(faults);
  EXPECT_EQ(SavePlayerRecord(record, path, PlayerSave::Asked), 0);
  plat::ClearFileFaults();
  EXPECT_EQ(ReadAll(path), damaged);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("user_data")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Option.dat"});
  EXPECT_TRUE(IsRefusedPlayerFile(path));
}

// The new file cannot take the name (something else took it the moment the
// old file got its aside name): the old file is never removed, and where it
// cannot get its name back the box and the report say where it is.
TEST_F(PlayerFile, ASaveThatCannotGiveTheOldFileItsNameBackTellsWhereItIs) {
  SetErrorBoxHook(CatchBox);
  const std::string path = "user_data/Option.dat";
  const std::string aside = path + ".damaged";
  const std::string told = "user_data/Option.dat の保存に失敗しました。以前のファイルは user_data/Option.dat.damaged "
                           "に名前を変えて残っています。";
  enum class Old { Folder, Linked, Copied };
  for (Old old : {Old::Folder, Old::Linked, Old::Copied}) {
    SCOPED_TRACE(static_cast<int>(old));
    fs::remove_all("user_data");
    ForgetRefusedPlayerFiles();
    ForgetPlayerSaveFailure();
    g_boxes.clear();
    if (old == Old::Folder)
      WriteAll(path + "/kept.txt", "the player's");
    else
      WriteAll(path, "\xDC\x03");
    const std::string before = WhatLiesAt(path);
    cSampleChild record;
    EXPECT_EQ(LoadPlayerRecord(record, path, PlayerFileKind::Options), 0);
    g_boxes.clear();

    plat::FileFaults faults;
    faults.refuseLinks = old == Old::Copied;
    faults.afterNameChange = [&](const std::string& native) {
      if (native.size() < 8 || native.compare(native.size() - 8, 8, ".damaged") != 0) return;
      fs::remove(path);  // the name taken by another program's folder
      fs::create_directory(path);
    };
    plat::SetFileFaults(faults);
    EXPECT_EQ(SavePlayerRecord(record, path, PlayerSave::Asked), 0);
    plat::ClearFileFaults();

    EXPECT_EQ(WhatLiesAt(aside), before);
    EXPECT_EQ(WhatLiesAt(path), "folder");
    if (old == Old::Folder) {
      EXPECT_EQ(ReadAll(aside + "/kept.txt"), "the player's");
    }
    EXPECT_NE(ReadAll("Report_Game.txt").find(told), std::string::npos);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], told);
  }
}

// The box of an asked save names the name the file was kept under, also
// where names that are taken name nothing (links to nothing), with hard links
// and without (a copy).
TEST_F(PlayerFile, TheBoxNamesTheNameTheFileWasKeptUnder) {
  SetErrorBoxHook(CatchBox);
  for (bool noLinks : {false, true}) {
    SCOPED_TRACE(noLinks ? "without hard links" : "with hard links");
    fs::remove_all("user_data");
    ForgetRefusedPlayerFiles();
    g_boxes.clear();
    WriteAll("user_data/c01.rkg", "\xDC\x03");
    fs::create_symlink("nowhere", "user_data/c01.rkg.damaged");
    fs::create_symlink("nowhere", "user_data/c01.rkg.damaged2");
    cSampleChild record;
    EXPECT_EQ(ReadPlayerRecord(record, "user_data/c01.rkg", PlayerFileKind::Ranking, false), PlayerRead::Refused);
    EXPECT_TRUE(g_boxes.empty());
    plat::FileFaults faults;
    faults.refuseLinks = noLinks;
    plat::SetFileFaults(faults);
    EXPECT_EQ(SavePlayerRecord(record, "user_data/c01.rkg", PlayerSave::Asked), 1);
    plat::ClearFileFaults();
    EXPECT_EQ(ReadAll("user_data/c01.rkg.damaged3"), "\xDC\x03");
    EXPECT_TRUE(fs::is_symlink("user_data/c01.rkg.damaged2"));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("user_data/c01.rkg.damaged3 "), std::string::npos) << g_boxes[0];
    EXPECT_EQ(g_boxes[0].find("user_data/c01.rkg.damaged "), std::string::npos) << g_boxes[0];
  }
}

// The refusal told before the save names the first aside name and says that
// a number is added when it is taken; the save finds the free name, and tells
// the one it used.
TEST_F(PlayerFile, TheRefusalNamesTheFirstAsideNameAndTheSaveTheOneUsed) {
  SetErrorBoxHook(CatchBox);
  g_boxes.clear();
  WriteAll("user_data/Option.dat", "\xDC\x03");
  WriteAll("user_data/Option.dat.damaged", "an older one");
  cSampleChild record;
  EXPECT_EQ(LoadPlayerRecord(record, "user_data/Option.dat", PlayerFileKind::Options), 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("このファイルを user_data/Option.dat.damaged に名前を変えて（その名前が使われていれば番号を付け"
                            "て）残してから保存します。"),
            std::string::npos)
      << g_boxes[0];
  EXPECT_EQ(SavePlayerRecord(record, "user_data/Option.dat", PlayerSave::Asked), 1);
  EXPECT_EQ(ReadAll("user_data/Option.dat.damaged2"), "\xDC\x03");
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[1], "user_data/Option.dat を user_data/Option.dat.damaged2 に名前を変えて残し、新しく保存します。");
}

}  // namespace
