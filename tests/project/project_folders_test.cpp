#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/question_box.h"
#include "platform/files/file_faults.h"
#include "project/project_folders.h"
#include "project/project_paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// The scripted player: answers every question with `answer` and remembers them.
struct Questions {
  static inline bool answer = false;
  static inline std::vector<std::string> asked;
  static bool Ask(plat::HWND, const char* text, const char* title) {
    asked.push_back(std::string(text) + "|" + title);
    return answer;
  }
};

class EnsureDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.ChangeInto();
    Questions::answer = true;
    Questions::asked.clear();
    SetQuestionBoxHook(&Questions::Ask);
  }
  void TearDown() override {
    SetQuestionBoxHook(nullptr);
    plat::ClearFileFaults();
  }
  // Names in the run folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir;
};

}  // namespace

TEST_F(EnsureDataFolderTest, PresentDataFolderNeedsNoQuestion) {
  fs::create_directory(dir.path() / "data");
  EXPECT_EQ(EnsureDataFolder(nullptr), 1);
  EXPECT_TRUE(Questions::asked.empty());
}

TEST_F(EnsureDataFolderTest, BothMissingGivesZeroWithoutQuestion) {
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  EXPECT_TRUE(Questions::asked.empty());
  EXPECT_TRUE(Entries().empty());
}

TEST_F(EnsureDataFolderTest, DecliningLeavesTheDiskAlone) {
  WriteAll(dir.path() / "default" / "System.dat", "abc");
  Questions::answer = false;
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  ASSERT_EQ(Questions::asked.size(), 1u);
  EXPECT_EQ(Questions::asked[0],
            "データが存在しません！デフォルトデータを作成しますか？\n|デフォルトデータ作成の確認");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"default"}));
}

TEST_F(EnsureDataFolderTest, WithoutAnAnswerHookNothingIsCreated) {
  WriteAll(dir.path() / "default" / "System.dat", "abc");
  SetQuestionBoxHook(nullptr);
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"default"}));
}

TEST_F(EnsureDataFolderTest, DataIsAWholeCopyOfDefaultWithoutLinks) {
  const fs::path def = dir.path() / "default";
  WriteAll(def / "System.dat", std::string("sys\0data", 8));
  WriteAll(def / "database" / "Anime.dat", std::string(200000, 'x'));
  fs::create_directories(def / "stg4" / "old_ver");
  WriteAll(dir.path() / "outside" / "secret.txt", "outside");
  fs::create_directory_symlink(dir.path() / "outside", def / "linked");
  fs::create_symlink(dir.path() / "outside" / "secret.txt", def / "secret.txt");

  EXPECT_EQ(EnsureDataFolder(nullptr), 1);
  EXPECT_EQ(Questions::asked.size(), 1u);
  EXPECT_EQ(ReadAll(dir.path() / "data" / "System.dat"), std::string("sys\0data", 8));
  EXPECT_EQ(ReadAll(dir.path() / "data" / "database" / "Anime.dat"), std::string(200000, 'x'));
  EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "stg4" / "old_ver"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "data" / "linked")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "data" / "secret.txt")));
  // Nothing else appeared beside the two folders, and default\ is as it was.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data", "default", "outside"}));
  EXPECT_TRUE(fs::exists(def / "System.dat"));

  // The second start finds it.
  Questions::asked.clear();
  EXPECT_EQ(EnsureDataFolder(nullptr), 1);
  EXPECT_TRUE(Questions::asked.empty());
}

TEST_F(EnsureDataFolderTest, FailedCopyLeavesNothingBehind) {
  WriteAll(dir.path() / "default" / "a.dat", std::string(100, 'a'));
  WriteAll(dir.path() / "default" / "b.dat", std::string(100, 'b'));
  plat::FileFaults faults;
  faults.writeBudget = 150;  // the disk fills up during the second file
  plat::SetFileFaults(faults);
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  plat::ClearFileFaults();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"default"}));
  EXPECT_EQ(ReadAll(dir.path() / "default" / "b.dat"), std::string(100, 'b'));
}

TEST_F(EnsureDataFolderTest, FoldersThatAreLinksToFoldersAreAccepted) {
  // data\ a link to a folder elsewhere: nothing is asked or copied.
  WriteAll(dir.path() / "elsewhere" / "System.dat", "x");
  fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "data");
  EXPECT_EQ(EnsureDataFolder(nullptr), 1);
  EXPECT_TRUE(Questions::asked.empty());
  fs::remove(dir.path() / "data");

  // default\ a link to a folder: data\ becomes a real folder with its
  // contents; links inside are still neither followed nor copied.
  WriteAll(dir.path() / "real" / "System.dat", "sys");
  WriteAll(dir.path() / "real" / "database" / "Anime.dat", "anime");
  fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "real" / "linked");
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "default");
  EXPECT_EQ(EnsureDataFolder(nullptr), 1);
  EXPECT_EQ(Questions::asked.size(), 1u);
  const fs::path data = dir.path() / "data";
  EXPECT_FALSE(fs::is_symlink(data));
  EXPECT_EQ(ReadAll(data / "System.dat"), "sys");
  EXPECT_EQ(ReadAll(data / "database" / "Anime.dat"), "anime");
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "linked")));
  EXPECT_TRUE(fs::is_directory(dir.path() / "real"));  // the link's folder is untouched
}

TEST_F(EnsureDataFolderTest, LinksThatAreNotFoldersAreNotAccepted) {
  // default\ a link to a file, data\ a link to nothing: neither is a folder.
  WriteAll(dir.path() / "file", "x");
  fs::create_symlink(dir.path() / "file", dir.path() / "default");
  fs::create_symlink(dir.path() / "nothing", dir.path() / "data");
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  EXPECT_TRUE(Questions::asked.empty());

  // data\ a link to a file with a real default\: the copy cannot take the
  // link's place, and the file it points to is left as it was.
  fs::remove(dir.path() / "default");
  fs::remove(dir.path() / "data");
  WriteAll(dir.path() / "default" / "System.dat", "sys");
  fs::create_symlink(dir.path() / "file", dir.path() / "data");
  EXPECT_EQ(EnsureDataFolder(nullptr), 0);
  EXPECT_EQ(ReadAll(dir.path() / "file"), "x");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "data"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data", "default", "file"}));
}

TEST(ProjectPaths, TablesNameTheProjectFiles) {
  EXPECT_STREQ(PathTable[PATH_RANKING_FOLDER + 1], "user_data\\challenge\\");
  EXPECT_STREQ(PathTable[PATH_SYSTEM_DATA], "data\\System.dat");
  EXPECT_STREQ(PathTable[PATH_WINDOW_DATA], "user_data\\Window.dat");
  EXPECT_STREQ(ExtTable[EXT_RANKING], "rkg");
}
