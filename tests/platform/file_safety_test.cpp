// What a hostile project folder cannot make the file layer do: write through a
// link, write into a linked folder outside the project, block on a pipe or a
// device, or keep a save's temporary files forever.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/write_guard.h"
#include "platform/instance/instance_lock.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

std::vector<std::string> g_refused;   // "reason path" of each refused write

void RecordRefusal(const char* path, const char* reason) { g_refused.push_back(std::string(reason) + " " + path); }

class FileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    project_.ChangeInto();
    g_refused.clear();
    plat::SetWriteRefusalHook(RecordRefusal);
  }
  void TearDown() override {
    plat::ConfineWritesTo("");
    plat::SetWriteRefusalHook(nullptr);
  }
  bool Refused(const std::string& reason, const std::string& name) const {
    for (const std::string& r : g_refused)
      if (r.rfind(reason + " ", 0) == 0 && r.find(name) != std::string::npos) return true;
    return false;
  }
  TempDir outside_;   // stands for the player's home: must stay as it was
  TempDir project_;
};

TEST_F(FileSafety, WritesNeverGoThroughAFinalLinkButReadsDo) {
  const fs::path target = outside_.path() / "shell_profile";
  WriteAll(target, "mine\n");
  for (const char* name : {"Report_Game.txt", "EC_Game.txt"}) fs::create_symlink(target, name);
  EXPECT_EQ(plat::OpenFile("Report_Game.txt", plat::FileMode::Create), nullptr);
  EXPECT_EQ(plat::OpenFile("EC_Game.txt", plat::FileMode::Update), nullptr);
  EXPECT_TRUE(Refused("link", "Report_Game.txt"));
  EXPECT_TRUE(Refused("link", "EC_Game.txt"));
  EXPECT_FALSE(plat::SetReadOnly("Report_Game.txt", true));
  EXPECT_EQ(ReadAll(target), "mine\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::owner_write);

  // Reading through the link is allowed.
  auto read = plat::OpenFile("Report_Game.txt", plat::FileMode::Read);
  ASSERT_NE(read, nullptr);
  char buf[4] = {};
  EXPECT_EQ(read->Read(buf, 4), 4u);

  // A save replaces the link itself, as a rename does.
  auto save = plat::BeginSave("EC_Game.txt");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->Write("new", 3));
  ASSERT_TRUE(save->Commit());
  EXPECT_FALSE(fs::is_symlink("EC_Game.txt"));
  EXPECT_EQ(ReadAll("EC_Game.txt"), "new");
  EXPECT_EQ(ReadAll(target), "mine\n");
}

// A file with a second name elsewhere (a hard link) is read but never written
// in place: neither opened for writing nor taken as the lock file. A save
// replaces the name, so the other file stays as it was.
TEST_F(FileSafety, HardLinkedFilesAreReadButNeverWrittenInPlace) {
  const fs::path target = outside_.path() / "shell_profile";
  WriteAll(target, "mine\n");
  for (const char* name : {"Report_Game.txt", "EC_Game.txt", "Game.lock", "Saved.dat"})
    fs::create_hard_link(target, name);
  EXPECT_EQ(plat::OpenFile("Report_Game.txt", plat::FileMode::Create), nullptr);
  EXPECT_EQ(plat::OpenFile("EC_Game.txt", plat::FileMode::Update), nullptr);
  for (const char* name : {"Report_Game.txt", "EC_Game.txt"}) EXPECT_TRUE(Refused("link", name)) << name;
  EXPECT_NE(plat::OpenFile("Report_Game.txt", plat::FileMode::Read), nullptr);
  auto save = plat::BeginSave("Saved.dat");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->Write("new", 3));
  ASSERT_TRUE(save->Commit());
  EXPECT_EQ(ReadAll("Saved.dat"), "new");
  EXPECT_EQ(ReadAll(target), "mine\n");
}

// The lock's note lives as long as the lock: released, it is gone, and the
// next copy makes its own.
TEST_F(FileSafety, LockFileIsRemovedWithTheLock) {
  plat::InstanceLock lock;
  ASSERT_EQ(lock.Acquire("Game.lock"), plat::InstanceLockResult::kAcquired);
  EXPECT_EQ(ReadAll("Game.lock"), std::to_string(::getpid()) + "\n");
  lock.Release();
  EXPECT_FALSE(fs::exists("Game.lock"));
  ASSERT_EQ(lock.Acquire("Game.lock"), plat::InstanceLockResult::kAcquired);
  EXPECT_TRUE(fs::exists("Game.lock"));
}

// A link (symbolic or hard) or a pipe in the lock's note's place is never
// opened through: it is replaced by a plain file of the lock's own, as a save
// replaces it. A folder there stays as it is; the lock, on the project
// folder, holds all the same.
TEST_F(FileSafety, LockFileLinkOrPipeIsReplacedNeverOpenedThrough) {
  const fs::path target = outside_.path() / "victim";
  WriteAll(target, "keep");
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"symbolic link", [&] { fs::create_symlink(target, "Game.lock"); }},
      {"hard link", [&] { fs::create_hard_link(target, "Game.lock"); }},
      {"pipe", [] { ASSERT_EQ(::mkfifo("Game.lock", 0644), 0); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    make();
    {
      plat::InstanceLock lock;
      ASSERT_EQ(lock.Acquire("Game.lock"), plat::InstanceLockResult::kAcquired);
      EXPECT_EQ(fs::symlink_status("Game.lock").type(), fs::file_type::regular);
      EXPECT_EQ(fs::hard_link_count("Game.lock"), 1u);
      EXPECT_EQ(ReadAll("Game.lock"), std::to_string(::getpid()) + "\n");
      EXPECT_EQ(plat::InstanceLockHolder("Game.lock"), 0);  // this process's own
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status("Game.lock")));
    EXPECT_EQ(ReadAll(target), "keep");
  }
  fs::create_directory("Game.lock");
  plat::InstanceLock lock;
  EXPECT_EQ(lock.Acquire("Game.lock"), plat::InstanceLockResult::kAcquired);
  lock.Release();
  EXPECT_TRUE(fs::is_directory("Game.lock"));
}

TEST_F(FileSafety, LinkedFoldersOutsideTheProjectAreReadButNotWritten) {
  WriteAll(outside_.path() / "saves" / "Free.dat", "old");
  fs::create_directories(outside_.path() / "saves" / "rpl4");
  fs::create_symlink(outside_.path() / "saves", "user_data");
  fs::create_directories("real/inner");
  fs::create_symlink("real", "alias");   // a link that stays inside is fine
  ASSERT_TRUE(plat::ConfineWritesTo("."));

  EXPECT_NE(plat::OpenFile("user_data\\Free.dat", plat::FileMode::Read), nullptr);
  EXPECT_EQ(plat::BeginSave("user_data\\Free.dat"), nullptr);
  EXPECT_EQ(plat::BeginSave("user_data\\rpl4\\a.rpl4"), nullptr);
  EXPECT_EQ(plat::OpenFile("user_data\\Free.dat", plat::FileMode::Update), nullptr);
  EXPECT_EQ(plat::OpenFile("user_data\\new.txt", plat::FileMode::Create), nullptr);
  EXPECT_FALSE(plat::MakeFolder("user_data\\story"));
  EXPECT_FALSE(plat::RemoveFile("user_data\\Free.dat"));
  EXPECT_FALSE(plat::RenameFile("user_data\\Free.dat", "Free.dat"));
  EXPECT_TRUE(Refused("outside", "user_data/Free.dat"));
  EXPECT_TRUE(Refused("outside", "user_data/story"));
  EXPECT_EQ(ReadAll(outside_.path() / "saves" / "Free.dat"), "old");
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(outside_.path())) left.push_back(e.path().filename());
  EXPECT_EQ(left.size(), 3u);   // saves, Free.dat, rpl4

  g_refused.clear();
  auto save = plat::BeginSave("alias\\inner\\x.dat");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->Write("x", 1) && save->Commit());
  EXPECT_TRUE(plat::MakeFolder("alias\\more"));
  EXPECT_NE(plat::OpenFile("Report_Game.txt", plat::FileMode::Create), nullptr);
  EXPECT_TRUE(g_refused.empty());
  EXPECT_EQ(ReadAll("real/inner/x.dat"), "x");
}

// A pipe named like a bitmap would block the start in an open; a device or a
// socket is no file either. Each fails at once as a missing file does.
TEST_F(FileSafety, OnlyPlainFilesAreOpened) {
  fs::create_directories("bmp");
  ASSERT_EQ(::mkfifo("bmp/Block.bmp", 0644), 0);
  alarm(20);   // a blocking open would end the test here
  for (plat::FileMode mode : {plat::FileMode::Read, plat::FileMode::Update, plat::FileMode::Create})
    EXPECT_EQ(plat::OpenFile("bmp\\Block.bmp", mode), nullptr);
  EXPECT_EQ(plat::OpenFile("/dev/zero", plat::FileMode::Read), nullptr);
  fs::create_symlink("/dev/zero", "bmp/Link.bmp");
  EXPECT_EQ(plat::OpenFile("bmp\\Link.bmp", plat::FileMode::Read), nullptr);
  alarm(0);
  EXPECT_TRUE(fs::is_fifo("bmp/Block.bmp"));
}

TEST_F(FileSafety, TemporaryFilesOfEndedSavesAreRemovedOthersKept) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), live = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const std::vector<std::string> removed = {"user_data/Free.dat.saving-" + dead + "-0",
                                            "user_data/rpl4/a.rpl4.saving-" + dead + "-12",
                                            "Window.dat.saving-" + self + "-3"};
  const std::vector<std::string> kept = {"user_data/Replay.dat.saving-" + live + "-0",
                                         "user_data/Free.dat.saving-x-0", "user_data/a.saving-" + dead,
                                         "user_data/Free.dat"};
  for (const auto& f : removed) WriteAll(f, "partial");
  for (const auto& f : kept) WriteAll(f, "keep");
  WriteAll(outside_.path() / ("b.dat.saving-" + dead + "-0"), "outside");
  fs::create_symlink(outside_.path(), "linked");   // not followed

  EXPECT_EQ(plat::RemoveOrphanSaveFiles(""), 3);
  for (const auto& f : removed) EXPECT_FALSE(fs::exists(f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(outside_.path() / ("b.dat.saving-" + dead + "-0")));
}

}  // namespace
