// The file-selection host (dialog 104) on the scripted dialog back end, called
// through the hook of messages 1026 to 1028: each mode's chooser with its
// title in both languages, folder, filter and pattern; cancel and choice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "frontend/file_sel_dlg.h"
#include "frontend/front_services.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/file_dialog.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

// Calls the installed file-selection hook directly and lets a pushed script act as the user. The
// script has to be pushed before Run, because the chooser opens, is answered and closes inside
// that call. While the dialog exists the script can copy its texts into a Seen, which the test
// compares after Run returns. SetUp fills the folders with names that tell the patterns apart, and
// TearDown fails the test if a dialog opened with no script to answer it.
class FileSelDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes first since the report, the folders and the files below are all given as relative
    // paths.
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    UseScriptedDialogs();
    ClearDialogScripts();
    // Reading the count also clears it, so dialogs left over from an earlier test are not charged
    // to this one by TearDown.
    TakeUnansweredDialogs();
    InstallFrontEndServices();
    g_SysIni.m_nEnglish = 0;
    fs::create_directories("data/stg4");
    fs::create_directories("user_data/rpl4");
    // Each name tests a pattern: b.txt fits none, s.rpl4_900 fits the load pattern *.rpl4_* but
    // not the save pattern *.rpl4_988, and x.stg4_988 is a stage file lying in the replay folder.
    for (const char* f : {"data/stg4/a.stg4_988", "data/stg4/b.txt", "user_data/rpl4/r.rpl4_988",
                          "user_data/rpl4/s.rpl4_900", "user_data/rpl4/x.stg4_988"})
      testing_support::WriteAll(f, "x");
  }
  void TearDown() override {
    EXPECT_EQ(TakeUnansweredDialogs(), 0);
    ClearDialogScripts();
    g_SysIni.m_nEnglish = 0;
  }
  // What the chooser showed.
  struct Seen {
    std::string title, folder, filter, name;
    std::vector<std::string> listed;
  };
  // Has to run inside the script, while the dialog's controls can still be asked. LB_GETTEXT is
  // given no buffer size, so a listed name must fit in 260 bytes with its terminator.
  static void Look(HWND dlg, Seen& seen) {
    char title[256] = {};
    GetWindowText(dlg, title, sizeof title);
    seen.title = title;
    seen.folder = ItemText(dlg, kFileDlgFolder);
    seen.filter = ItemText(dlg, kFileDlgFilter);
    seen.name = ItemText(dlg, kFileDlgName);
    for (int i = 0; i < int(SendDlgItemMessage(dlg, kFileDlgList, LB_GETCOUNT, 0, 0)); ++i) {
      char text[260] = {};
      SendDlgItemMessage(dlg, kFileDlgList, LB_GETTEXT, WPARAM(i), LPARAM(text));
      seen.listed.push_back(text);
    }
  }
  // The name buffer works both ways: it brings in the proposed name and takes back the chosen
  // path. The answer is 1 for a choice and 0 for cancel.
  int Run(int mode, char* name) { return GetProgramMessageHooks().RunFileSelDialog(nullptr, mode, name); }
  testing_support::TempDir dir_;
};

TEST_F(FileSelDialog, EachModeOpensItsChooserAndCancelAnswersNothing) {
  struct Case {
    int mode, english;
    const char* proposed;
    const char* title;
    const char* folder;
    const char* filter;
    std::vector<std::string> listed;
    const char* name;
  } cases[] = {
      {0, 0, "", "ステージファイルの読み込み", "data\\stg4\\", "StageFile ( *.stg4_* )", {"a.stg4_988"}, ""},
      {0, 1, "", "load stage file", "data\\stg4\\", "StageFile ( *.stg4_* )", {"a.stg4_988"}, ""},
      {1, 0, "", "リプレイファイルの読み込み", "user_data\\rpl4\\", "ReplayFile ( *.rpl4_* )",
       {"r.rpl4_988", "s.rpl4_900"}, ""},
      {1, 1, "", "load replay file", "user_data\\rpl4\\", "ReplayFile ( *.rpl4_* )", {"r.rpl4_988", "s.rpl4_900"}, ""},
      {2, 0, "stage1_CLEAR_", "リプレイファイルの保存", "user_data\\rpl4\\", "ReplayFile ( *.rpl4_988 )",
       {"r.rpl4_988"}, "stage1_CLEAR_"},
      {2, 1, "p", "save replay file", "user_data\\rpl4\\", "ReplayFile ( *.rpl4_988 )", {"r.rpl4_988"}, "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " english " << c.english);
    g_SysIni.m_nEnglish = c.english;
    Seen seen;
    // Capturing by reference holds because the script runs before Run returns, within the same
    // pass of the loop.
    PushDialogScript([&](HWND dlg, int) {
      Look(dlg, seen);
      ClickItem(dlg, IDCANCEL);
    });
    char name[kFileNameSize];
    // The filler leaves no zero bytes after the proposed name. In the save cases the buffer starts
    // as a real name, so reading it back empty shows that cancel cleared it.
    std::memset(name, 'z', sizeof name);
    std::strcpy(name, c.proposed);
    EXPECT_EQ(Run(c.mode, name), 0);
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.folder, c.folder);
    EXPECT_EQ(seen.filter, c.filter);
    std::vector<std::string> files;
    // The entry for the parent folder is left out, so that the comparison covers files alone, in
    // the order listed.
    for (const std::string& s : seen.listed)
      if (s != "..\\") files.push_back(s);
    EXPECT_EQ(files, c.listed);
    EXPECT_EQ(seen.name, c.name);
  }
}

TEST_F(FileSelDialog, ChosenFilesComeBackAsPaths) {
  // Open: the listed file.
  PushDialogScript([](HWND dlg, int) {
    // The name is typed without a folder; the answer must put the chooser's folder in front of it.
    SetDlgItemText(dlg, kFileDlgName, "a.stg4_988");
    ClickItem(dlg, IDOK);
  });
  char name[kFileNameSize] = {};
  EXPECT_EQ(Run(kFileSelLoadStage, name), 1);
  EXPECT_EQ(std::string(name), "data\\stg4\\a.stg4_988");
  // Save: the proposed name kept, the replay extension added.
  PushDialogScript([](HWND dlg, int) { ClickItem(dlg, IDOK); });
  // Replaces the path left by the first choice, so the buffer holds a proposal again. The script
  // presses OK without typing, which accepts that proposal as it stands.
  std::strcpy(name, "stage1_CLEAR_");
  EXPECT_EQ(Run(kFileSelSaveReplay, name), 1);
  EXPECT_EQ(std::string(name), "user_data\\rpl4\\stage1_CLEAR_.rpl4_988");
}

}  // namespace
