// Whole starts on hostile or damaged project folders: nothing is written
// through a link or outside the folder, and every start that ends on a bad file
// tells the player which file in a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/instance_guard.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/files/file_faults.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

std::vector<std::string>& g_boxes = testing_support::g_shownBoxes;
int& g_frames = testing_support::g_escapeTitleFrames;

class SafeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    g_frames = 0;
    SetSceneFactory(kSceneTitle, testing_support::MakeEscapeTitle);
    builder::cProjectBuilder p;
    p.System().m_strTitle = "Safe Start";
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteNoAskBootData();
  }
  void TearDown() override {
    plat::ClearFileFaults();
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
  }
  static int Run() { return testing_support::RunHeadless(); }
  static bool Shown(const std::string& text) { return testing_support::BoxShown(text); }
  static bool Reported(const std::string& text) {
    return ReadAll("Report_Game.txt").find(text) != std::string::npos;
  }
  testing_support::TempDir dir_;
  testing_support::TempDir outside_;   // the player's own files: never touched
};

// A report in the place of a link (symbolic, or another name of a player's
// file) is made anew as a plain file of its own: the start goes on, and the
// linked file is never written through.
TEST_F(SafeStart, ReportInPlaceOfALinkIsMadeAPlainFile) {
  const fs::path victim = outside_.path() / ".profile";
  for (bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    g_boxes.clear();
    g_frames = 0;
    fs::remove("Report_Game.txt");
    WriteAll(victim, "export PATH\n");
    if (symbolic)
      fs::create_symlink(victim, "Report_Game.txt");
    else
      fs::create_hard_link(victim, "Report_Game.txt");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
    EXPECT_GE(g_frames, 3);
    EXPECT_EQ(ReadAll(victim), "export PATH\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Report_Game.txt")));
    EXPECT_EQ(fs::hard_link_count("Report_Game.txt"), 1u);
    EXPECT_EQ(ReadAll("Report_Game.txt").rfind("App : ver 988\r\n", 0), 0u);
  }
}

// A report that cannot be made ends the start with a box naming it and the
// cause, not in silence, and the program's exit code says it did not start.
TEST_F(SafeStart, ReportThatCannotBeMadeIsShownWithItsCause) {
  enum class Way { kReadOnlyFolder, kReadOnlyFile, kFolderInItsPlace };
  const struct {
    Way way;
    const char* cause;
  } cases[] = {
      {Way::kReadOnlyFolder, "ゲームのフォルダに書き込めないため起動できません。"},
      {Way::kReadOnlyFile, "ファイルが書き込み禁止のため起動できません。"},
      {Way::kFolderInItsPlace, "同じ名前のフォルダがあるため起動できません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    g_boxes.clear();
    fs::remove_all("Report_Game.txt");
    if (c.way == Way::kReadOnlyFile) {
      WriteAll("Report_Game.txt", "old\r\n");
      fs::permissions("Report_Game.txt", fs::perms::owner_read);
    }
    if (c.way == Way::kFolderInItsPlace) fs::create_directory("Report_Game.txt");
    plat::FileFaults readOnly;
    readOnly.failCreate = c.way == Way::kReadOnlyFolder;
    plat::SetFileFaults(readOnly);
    EXPECT_EQ(Run(), kExitFailed);
    plat::ClearFileFaults();
    EXPECT_TRUE(Shown(std::string("Report_Game.txt」を作成できません。\n") + c.cause))
        << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_EQ(g_frames, 0);
    if (c.way == Way::kReadOnlyFolder) { EXPECT_FALSE(fs::exists("Report_Game.txt")); }
    if (c.way == Way::kReadOnlyFile) { EXPECT_EQ(ReadAll("Report_Game.txt"), "old\r\n"); }
    std::error_code ignored;
    fs::permissions("Report_Game.txt", fs::perms::owner_all, fs::perm_options::add, ignored);
  }
}

// A lock file that is a hard link to a file of the player's is not written
// through either: a plain lock file takes its place, and the player's file
// keeps its bytes and is no longer linked.
TEST_F(SafeStart, HardLinkedLockFileIsReplacedNotWrittenThrough) {
  const fs::path victim = outside_.path() / "notes.txt";
  WriteAll(victim, "mine");
  fs::create_hard_link(victim, kInstanceLockFile);
  EXPECT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  EXPECT_EQ(ReadAll(victim), "mine");
  EXPECT_EQ(fs::hard_link_count(victim), 1u);
}

// A user_data\ that takes no file: the game runs, each failed save is in the
// report, and the player is told once a run, in a box naming the folder, that
// settings and progress are not saved.
TEST_F(SafeStart, UnwritablePlayerFolderIsToldOnceARun) {
  const std::string told = "」に書き込めないため、設定と進行状況を保存できません。";
  const std::string folder = "「" + fs::absolute("user_data").string() + told;
  plat::FileFaults readOnly;
  readOnly.failCreateIn = "user_data";
  plat::SetFileFaults(readOnly);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(g_frames, 3);
    EXPECT_TRUE(Reported("user_data/Free.dat の保存に失敗しました。"));
    EXPECT_TRUE(Reported("user_data/Replay.dat の保存に失敗しました。"));
    const auto boxes = std::count_if(g_boxes.begin(), g_boxes.end(),
                                     [&](const std::string& b) { return b.find(told) != std::string::npos; });
    EXPECT_EQ(boxes, run) << (g_boxes.empty() ? "" : g_boxes.back());
    EXPECT_TRUE(Shown(folder));
    EXPECT_TRUE(Shown("Your settings and progress cannot be saved"));
    g_frames = 0;
  }
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));
}

// Links to the player's files in the lock's place and in the saves' folder:
// the game runs, writes none of them (the lock's link is replaced by a plain
// file), and says what it refused.
TEST_F(SafeStart, LinksOutOfTheFolderAreNotWrittenThrough) {
  const fs::path lockVictim = outside_.path() / "lock_victim";
  WriteAll(lockVictim, "mine");
  fs::create_symlink(lockVictim, kInstanceLockFile);
  const fs::path saves = outside_.path() / "saves";
  fs::create_directories(saves);
  fs::rename("user_data/Boot.dat", saves / "Boot.dat");
  fs::remove("user_data");
  fs::create_symlink(saves, "user_data");

  EXPECT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);   // read through the link, the game still runs
  EXPECT_EQ(ReadAll(lockVictim), "mine");
  std::vector<std::string> inSaves;
  for (const auto& e : fs::recursive_directory_iterator(saves)) inSaves.push_back(e.path().filename());
  EXPECT_EQ(inSaves, std::vector<std::string>{"Boot.dat"});
  EXPECT_TRUE(Reported("プロジェクトフォルダの外には書き込みません : user_data/Free.dat"));
  EXPECT_TRUE(Reported("user_data/Free.dat の保存に失敗しました。"));
  EXPECT_TRUE(Reported("user_data/Replay.dat の保存に失敗しました。"));
}

// A damaged palette bitmap, and a pipe in its place (which must not hang the
// start), end the start with a box naming the file.
TEST_F(SafeStart, DamagedPaletteBitmapIsNamed) {
  for (bool pipe : {false, true}) {
    g_boxes.clear();
    fs::remove("bmp/plt/Palette.bmp");
    if (pipe) {
      ASSERT_EQ(::mkfifo("bmp/plt/Palette.bmp", 0644), 0);
    } else {
      WriteAll("bmp/plt/Palette.bmp", "BM this is no bitmap");
    }
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_TRUE(Shown("bmp/plt/Palette.bmp のパレットの読み込みに失敗しました！")) << pipe;
    EXPECT_TRUE(Reported("bmp/plt/Palette.bmp のパレットの読み込みに失敗しました！")) << pipe;
    EXPECT_EQ(g_frames, 0);
  }
}

// A player's file with surplus blocks (another kind of file, or flipped
// bytes) is refused without the fatal path: the game plays on, the report
// names the file once, and the file is kept as it was.
TEST_F(SafeStart, DamagedPlayerFileIsRefusedAndPlayGoesOn) {
  ASSERT_EQ(Run(), 0);
  std::string bytes = ReadAll("user_data/Free.dat");
  ASSERT_GT(bytes.size(), 8u);
  bytes[4] = static_cast<char>(bytes[4] + 3);
  WriteAll("user_data/Free.dat", bytes);
  g_boxes.clear();
  g_frames = 0;
  EXPECT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
  EXPECT_FALSE(Reported("err V["));
  EXPECT_TRUE(Reported("user_data/Free.dat が壊れています。"));
  EXPECT_EQ(ReadAll("user_data/Free.dat"), bytes);
}

// Temporary files of saves cut short by a kill go at the next start, those of
// a live process stay.
TEST_F(SafeStart, LeftoverTemporaryFilesAreRemovedAtStart) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string orphan = "user_data/Replay.dat.saving-" + std::to_string(gone) + "-4";
  const std::string live = "user_data/Free.dat.saving-" + std::to_string(::getppid()) + "-0";
  WriteAll(orphan, std::string(4096, 'x'));
  WriteAll(live, "x");
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(orphan));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(Reported("保存の途中で残った一時ファイルを 1 個削除しました"));
}

}  // namespace
