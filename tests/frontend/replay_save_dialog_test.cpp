// The replay-save dialog (105) on the scripted dialog back end, reached through
// the hook of message 1033: its texts by language and play, the two names
// (numbered when taken), its commands, and its place with the mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/record_file.h"
#include "frontend/front_services.h"
#include "frontend/replay_save_dlg.h"
#include "platform/core/local_time.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/window/window.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "project/system_data.h"
#include "resources/replay_save_dialog.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

// The placement test's game window only has to supply a position and a client area, so default
// handling of its messages is enough.
LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Takes its argument by value because ToFullPath rewrites the string in place; a literal can then
// be passed directly. Expected paths go through it because the dialog answers with full paths.
std::string Full(std::string relative) {
  ToFullPath(relative);
  return relative;
}

// Each test hands Run a script that plays the user: it runs while the dialog is open, reads or
// clicks its controls, and must close it. Look builds on Run for tests that only need the texts.
// Clock, stage path, language and dialog scripts are global state, so SetUp fixes them before each
// test.
class ReplaySaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first: the report, the replay folder and the files that tests write all use relative
    // paths, which must land in the temporary folder.
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    UseScriptedDialogs();
    ClearDialogScripts();
    // The count is discarded here so that the check in TearDown concerns this test alone.
    TakeUnansweredDialogs();
    SetVirtualDesktop(1024, 768, {0, 0, 1024, 740});
    // Run calls the dialog through the program's message hooks, so they have to be installed
    // before any test body runs.
    InstallFrontEndServices();
    g_SysIni.m_nEnglish = 0;
    g_SystemData.m_nReplayNameMode = 0;
    g_Progress = {};
    // The file name without folder and extension, "cave", becomes the last part of the offered
    // replay names.
    g_PlayStage.m_strPath = "data\\stg4\\cave.stg4_988";
    fs::create_directories("user_data/rpl4");
    SYSTEMTIME t;
    // Single digits show the zero padding: this time gives the prefix 2026_0307_090501.
    t.wYear = 2026, t.wMonth = 3, t.wDay = 7, t.wHour = 9, t.wMinute = 5, t.wSecond = 1;
    SetFixedLocalTime(&t);
  }
  void TearDown() override {
    SetFixedLocalTime(nullptr);
    // A dialog that opened without a script to answer it fails the test here, even if the test's
    // own checks passed.
    EXPECT_EQ(TakeUnansweredDialogs(), 0);
    ClearDialogScripts();
    g_SysIni.m_nEnglish = 0;
    g_PlayStage.m_strPath.clear();
  }
  // Runs the dialog through the message hook; its answer.
  int Run(int which, DialogScript script, char* name, HWND game = nullptr) {
    // The script has to be queued before the call, which returns only after the dialog has been
    // closed.
    PushDialogScript(std::move(script));
    return GetProgramMessageHooks().RunReplaySaveDialog(game, which, name);
  }
  struct Shown {
    std::string title, question, cleared, notCleared, cancel;
  };
  // Copies the texts from inside the script, while the controls still exist, then cancels. Each
  // look therefore also checks that cancelling answers 0 and leaves the caller's buffer as it was.
  Shown Look(int which) {
    Shown s;
    char name[kFileNameSize] = "untouched";
    EXPECT_EQ(Run(
                  which,
                  [&](HWND dlg, int) {
                    char title[256] = {};
                    GetWindowText(dlg, title, sizeof title);
                    s.title = title;
                    s.question = ItemText(dlg, IDC_REPLAY_SAVE_QUESTION);
                    s.cleared = ItemText(dlg, IDC_REPLAY_SAVE_CLEARED);
                    s.notCleared = ItemText(dlg, IDC_REPLAY_SAVE_NOT_CLEARED);
                    s.cancel = ItemText(dlg, IDC_REPLAY_SAVE_CANCEL);
                    ClickItem(dlg, IDC_REPLAY_SAVE_CANCEL);
                  },
                  name),
              0);
    EXPECT_STREQ(name, "untouched");
    return s;
  }
  testing_support::TempDir dir_;
};

TEST_F(ReplaySaveDialog, TextsFollowTheLanguageAndThePlay) {
  struct Case {
    int english, which;
    const char* title;
    const char* question;
    const char* cleared;
    const char* notCleared;
    const char* cancel;
  } cases[] = {
      {0, 0, "今回のプレイを保存", "今回のプレイを保存しますか？",
       "ステージクリアしたリプレイデータとして保存\nファイル名： 2026_0307_090501_cave_CLEAR_.rpl4_988",
       "ステージクリアしていないリプレイデータとして保存\nファイル名： 2026_0307_090501_cave.rpl4_988", "キャンセル"},
      {0, 1, "1つ前のプレイを保存", "1つ前のプレイを保存しますか？",
       "ステージクリアしたリプレイデータとして保存\nファイル名： 2026_0307_090501_cave_CLEAR_.rpl4_988",
       "ステージクリアしていないリプレイデータとして保存\nファイル名： 2026_0307_090501_cave.rpl4_988", "キャンセル"},
      {1, 0, "Save the Current Play", "Save the current play?",
       "Save as cleared replay (passed replay)\nFile name: 2026_0307_090501_cave_CLEAR_.rpl4_988",
       "Save as not cleared replay (not passed replay)\nFile name: 2026_0307_090501_cave.rpl4_988", "Cancel"},
      {1, 1, "Save the Previous Play", "Save the previous play?",
       "Save as cleared replay (passed replay)\nFile name: 2026_0307_090501_cave_CLEAR_.rpl4_988",
       "Save as not cleared replay (not passed replay)\nFile name: 2026_0307_090501_cave.rpl4_988", "Cancel"},
  };
  for (const Case& c : cases) {
    g_SysIni.m_nEnglish = c.english;
    const Shown s = Look(c.which);
    // Names the failing case as language/play, so "1/0" is English with the current play.
    const std::string what = std::to_string(c.english) + "/" + std::to_string(c.which);
    EXPECT_EQ(s.title, c.title) << what;
    EXPECT_EQ(s.question, c.question) << what;
    EXPECT_EQ(s.cleared, c.cleared) << what;
    EXPECT_EQ(s.notCleared, c.notCleared) << what;
    EXPECT_EQ(s.cancel, c.cancel) << what;
  }
}

TEST_F(ReplaySaveDialog, ATakenNameIsOfferedNumbered) {
  // With the plain name and "(2)" both taken, the next free number is 3. The two names are
  // numbered independently, so the one without the mark stays plain. Only the files' existence
  // matters, not their content.
  testing_support::WriteAll("user_data/rpl4/2026_0307_090501_cave_CLEAR_.rpl4_988", "x");
  testing_support::WriteAll("user_data/rpl4/2026_0307_090501_cave_CLEAR_ (2).rpl4_988", "x");
  const Shown s = Look(0);
  EXPECT_EQ(s.cleared, "ステージクリアしたリプレイデータとして保存\nファイル名： 2026_0307_090501_cave_CLEAR_ (3).rpl4_988");
  EXPECT_EQ(s.notCleared, "ステージクリアしていないリプレイデータとして保存\nファイル名： 2026_0307_090501_cave.rpl4_988");
  char name[kFileNameSize] = {};
  // The dialog is opened a second time; Look cancelled and saved nothing, so "(3)" is still the
  // free name.
  EXPECT_EQ(Run(0, [](HWND dlg, int) { ClickItem(dlg, IDC_REPLAY_SAVE_CLEARED); }, name), 1);
  EXPECT_EQ(std::string(name), Full("user_data\\rpl4\\2026_0307_090501_cave_CLEAR_ (3).rpl4_988"));
}

TEST_F(ReplaySaveDialog, EachCommandAnswersItsPathOrNothing) {
  struct Case {
    const char* what;
    int id;  // 0: the close box
    int result;
    std::string path;
  } cases[] = {
      {"cleared", IDC_REPLAY_SAVE_CLEARED, 1, Full("user_data\\rpl4\\2026_0307_090501_cave_CLEAR_.rpl4_988")},
      {"not cleared", IDC_REPLAY_SAVE_NOT_CLEARED, 1, Full("user_data\\rpl4\\2026_0307_090501_cave.rpl4_988")},
      {"cancel", IDC_REPLAY_SAVE_CANCEL, 0, "before"},
      {"closed", 0, 0, "before"},
  };
  for (const Case& c : cases) {
    // A marker text: the cancel and close cases expect it back unchanged, while both name buttons
    // must overwrite it.
    char name[kFileNameSize] = "before";
    EXPECT_EQ(Run(1,
                  [&](HWND dlg, int) {
                    if (c.id)
                      ClickItem(dlg, c.id);
                    else
                      CloseDialog(dlg);
                  },
                  name),
              c.result)
        << c.what;
    EXPECT_EQ(std::string(name), c.path) << c.what;
  }
  EXPECT_TRUE(fs::is_empty("user_data/rpl4"));  // the dialog itself writes nothing
}

TEST_F(ReplaySaveDialog, WithoutAStageFileTheNamesAreEmpty) {
  g_PlayStage.m_strPath.clear();
  const Shown s = Look(0);
  EXPECT_EQ(s.cleared, "ステージクリアしたリプレイデータとして保存\nファイル名： ");
  char name[kFileNameSize] = "before";
  // The button still answers 1 although there is no name to give, so a result of 1 does not by
  // itself mean that the buffer holds a path.
  EXPECT_EQ(Run(0, [](HWND dlg, int) { ClickItem(dlg, IDC_REPLAY_SAVE_NOT_CLEARED); }, name), 1);
  EXPECT_STREQ(name, "");
}

TEST_F(ReplaySaveDialog, PlacedOnTheGameWindowWithTheMouseAboveItsCentre) {
  WindowDesc d;
  d.proc = PlainProc;
  // A popup without a border has no frame, so the window rectangle is also the client area: 740 -
  // 100 = 640 by 530 - 50 = 480.
  d.style = WS_POPUP;
  d.rect = {100, 50, 740, 530};  // a 640 x 480 client area
  HWND game = CreateLayerWindow(d);
  // The dialog is centred on the client area using halves rounded down, 507 / 2 = 253 and 255 / 2
  // = 127. Over the game window that puts its corner at (167, 163). Without a window it is centred
  // on a 640 x 480 area at the screen's origin, giving (67, 113), and not on the 1024 x 768
  // desktop.
  struct Case {
    HWND game;
    int x, y;
  } cases[] = {
      {game, 100 + 320 - 253, 50 + 240 - 127},  // 290 x 170 units: 507 x 255 pixels
      {nullptr, 320 - 253, 240 - 127},
  };
  for (const Case& c : cases) {
    RECT placed{}, client{};
    POINT cursor{};
    char name[kFileNameSize] = {};
    // Position, size and cursor are read inside the script, before the dialog closes. The answer
    // is ignored because this test concerns only the placement.
    Run(
        0,
        [&](HWND dlg, int) {
          GetWindowRect(dlg, &placed);
          GetClientRect(dlg, &client);
          GetCursorPos(&cursor);
          CloseDialog(dlg);
        },
        name, c.game);
    EXPECT_EQ(placed.left, c.x);
    EXPECT_EQ(placed.top, c.y);
    EXPECT_EQ(client.right, 507);
    EXPECT_EQ(client.bottom, 255);
    // The cursor sits at the dialog's centre horizontally and 80 pixels above it vertically: (420,
    // 210) for the game window case.
    EXPECT_EQ(cursor.x, c.x + 253);
    EXPECT_EQ(cursor.y, c.y + 127 - 80);
  }
  DestroyWindow(game);
}

}  // namespace
