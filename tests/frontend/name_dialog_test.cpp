// The ranking-name dialog (102) on the scripted dialog back end: its three
// bindings, the three-character limit, OK and closing, the initial selection,
// the English label, the place on the game window and the mouse, the hooks of
// message 1025, and the clean-up of a modeless dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "app/scene/scene_mgr.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "frontend/front_services.h"
#include "frontend/name_dlg.h"
#include "frontend/rankings.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/video/message_box.h"
#include "project/progress_globals.h"
#include "resources/name_dialog.h"
#include "stage/front_link.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

// Drives the ranking-name dialog through scripts that stand in for the player. Each test sets the
// game mode and the names the dialog may bind to, queues a script, and runs the dialog modally,
// during which the script types, clicks or closes. The test then compares the dialog's result and
// the stored names. Those names and the scene manager are globals that outlive a test, so SetUp
// gives them known values. The last two tests reach past the script, to the installed message
// hooks and to the dialog's destructor.
std::string g_stageName;
// Hands out the string's address, not a copy, so a name confirmed in the dialog can be read back
// from g_stageName.
std::string* StageName() { return &g_stageName; }

std::vector<std::string> g_boxes;
int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text);
  return IDOK;
}

LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

class NameDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before OpenReport because the report, like the rankings saved later, is opened by a
    // relative path.
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    UseScriptedDialogs();
    ClearDialogScripts();
    // The result is dropped on purpose: TearDown expects zero from the same call, and that zero
    // should speak for this test alone.
    TakeUnansweredDialogs();
    // The placement test compares absolute coordinates, so the desktop must not depend on the
    // machine running it.
    SetVirtualDesktop(1024, 768, {0, 0, 1024, 740});
    RegisterNameDialogTemplate();
    g_SysIni.m_nEnglish = 0;
    g_SceneMgr = {};
    g_OptionData.m_strRankName = "opt";
    g_stageName = "stg";
    SetStageRankNameSource(nullptr);
    g_boxes.clear();
    savedBoxes_ = CurrentMessageBoxBackend();
    SetMessageBoxBackend(RecordBox);
  }
  void TearDown() override {
    SetMessageBoxBackend(savedBoxes_);
    SetStageRankNameSource(nullptr);
    EXPECT_EQ(TakeUnansweredDialogs(), 0);
    ClearDialogScripts();
    g_SysIni.m_nEnglish = 0;
    g_SceneMgr = {};
  }
  // Runs the dialog with the script; its result.
  int Run(DialogScript script, HWND game = nullptr) {
    // Queued before DoModal, which returns only once the dialog has ended; a script pushed
    // afterwards would come too late.
    PushDialogScript(std::move(script));
    cNameDlg dlg(IDD_NAME, game);
    return int(dlg.DoModal(0));
  }
  static HWND Edit(HWND dlg) { return GetDlgItem(dlg, IDC_NAME_EDIT); }
  // The name starts wholly selected, so typing would replace it. Equal start and end collapse the
  // selection to a caret. The offset is in bytes, as the edit box counts: "あb" ends at 3.
  static void CaretToEnd(HWND dlg) {
    const LPARAM end = LPARAM(ItemText(dlg, IDC_NAME_EDIT).size());
    SendMessage(Edit(dlg), EM_SETSEL, WPARAM(end), end);
  }
  testing_support::TempDir dir_;
  MessageBoxBackend savedBoxes_ = nullptr;
};

// Mode 5 binds the option name even while a stage source is set. In mode 2 the source decides, and
// without one the box is empty and OK changes neither name.
TEST_F(NameDialog, EachBindingIsShownAndTakesTheTypedName) {
  struct Case {
    const char* what;
    int gameMode;
    bool stage;
    const char* shown;
    const char* option;  // after OK
    const char* stageName;
  } cases[] = {
      {"options scene", 5, true, "opt", "xyz", "stg"},
      {"live stage", 2, true, "stg", "opt", "xyz"},
      {"neither", 2, false, "", "opt", "stg"},
  };
  for (const Case& c : cases) {
    g_OptionData.m_strRankName = "opt";
    g_stageName = "stg";
    g_SceneMgr.m_nGameMode = c.gameMode;
    SetStageRankNameSource(c.stage ? StageName : nullptr);
    // No case expects "?", so a script that never ran fails the comparison, even in the case that
    // expects an empty box.
    std::string shown = "?";
    EXPECT_EQ(Run([&](HWND dlg, int) {
                shown = ItemText(dlg, IDC_NAME_EDIT);
                TypeText(dlg, IDC_NAME_EDIT, "xyz");  // replaces the selected name
                ClickItem(dlg, IDC_NAME_OK);
              }),
              1)
        << c.what;
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(g_OptionData.m_strRankName, c.option) << c.what;
    EXPECT_EQ(g_stageName, c.stageName) << c.what;
  }
}

// The limit counts characters, not bytes: of "あいうえ", eight bytes, the first six are kept, and
// "aあbc" keeps four. The half-width katakana is a single byte, yet it is refused once three
// characters are in.
TEST_F(NameDialog, ThreeCharactersFitAFourthIsRefused) {
  g_SceneMgr.m_nGameMode = 5;
  struct Case {
    const char* start;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"", "abcd", "abc"},          {"", "あいうえ", "あいう"},  // three double-byte characters fit
      {"", "aあbc", "aあb"},        {"abc", "d", "abc"},         // typed at the end of a full box
      {"あいう", "\xB1", "あいう"},                              // a half-width katakana is a character too
  };
  for (const Case& c : cases) {
    g_OptionData.m_strRankName = c.start;
    Run([&](HWND dlg, int) {
      CaretToEnd(dlg);
      TypeText(dlg, IDC_NAME_EDIT, c.typed);
      ClickItem(dlg, IDC_NAME_OK);
    });
    EXPECT_EQ(g_OptionData.m_strRankName, c.stored) << c.start << "+" << c.typed;
  }
}

TEST_F(NameDialog, OkOnAnEmptyBoxStoresAnEmptyNameAndClosingKeepsTheOldOne) {
  g_SceneMgr.m_nGameMode = 5;
  // An empty name is a valid answer: OK still returns 1 and overwrites "opt". Closing returns 0
  // and drops what was typed.
  EXPECT_EQ(Run([](HWND dlg, int) {
              ReplaceEditText(Edit(dlg), "");
              ClickItem(dlg, IDC_NAME_OK);
            }),
            1);
  EXPECT_EQ(g_OptionData.m_strRankName, "");
  g_OptionData.m_strRankName = "old";
  EXPECT_EQ(Run([](HWND dlg, int) {
              TypeText(dlg, IDC_NAME_EDIT, "new");
              CloseDialog(dlg);
            }),
            0);
  EXPECT_EQ(g_OptionData.m_strRankName, "old");
}

TEST_F(NameDialog, TheNameStartsFocusedAndWhollySelectedBesideTheLabel) {
  g_SceneMgr.m_nGameMode = 5;
  g_OptionData.m_strRankName = "あb";
  for (int english : {0, 1}) {
    g_SysIni.m_nEnglish = english;
    // Neither 9 is an expected value, so a selection query that fills in nothing is noticed.
    DWORD s = 9, e = 9;
    bool focused = false;
    std::string label, ok;
    Run([&](HWND dlg, int) {
      SendMessage(Edit(dlg), EM_GETSEL, WPARAM(&s), LPARAM(&e));
      focused = GetFocus() == Edit(dlg);
      label = ItemText(dlg, IDC_NAME_LABEL);
      ok = ItemText(dlg, IDC_NAME_OK);
      CloseDialog(dlg);
    });
    EXPECT_EQ(s, 0u);
    // The end of the text in bytes: two for "あ" and one for "b".
    EXPECT_EQ(e, 3u);
    EXPECT_TRUE(focused);
    EXPECT_EQ(label, english ? "     Name" : "登録名(3文字まで)");
    EXPECT_EQ(ok, "OK");
  }
}

TEST_F(NameDialog, PlacedOnTheGameWindowWithTheMouseBelowItsCentre) {
  WindowDesc d;
  d.proc = PlainProc;
  // A popup without a frame, so the client area starts at the window's own corner, (100, 50).
  d.style = WS_POPUP;
  d.rect = {100, 50, 740, 530};  // a 640 x 480 client area
  HWND game = CreateLayerWindow(d);
  struct Case {
    HWND game;
    // 87 and 48 are the halves of 175 and 97, rounded down. The window's centre is (420, 290),
    // which puts the dialog at (333, 242). Without a game window it is centred in a 640 x 480 area
    // at the origin, not on the 1024 x 768 desktop.
    int x, y;
  } cases[] = {
      {game, 100 + 320 - 87, 50 + 240 - 48},  // sized as 175 x 97: 9 pixels right of centre
      {nullptr, 320 - 87, 240 - 48},
  };
  for (const Case& c : cases) {
    RECT placed{}, client{};
    POINT cursor{};
    Run(
        [&](HWND dlg, int) {
          GetWindowRect(dlg, &placed);
          GetClientRect(dlg, &client);
          GetCursorPos(&cursor);
          CloseDialog(dlg);
        },
        c.game);
    EXPECT_EQ(placed.left, c.x);
    EXPECT_EQ(placed.top, c.y);
    EXPECT_EQ(client.right, 192);  // the template's 110 x 65 units
    EXPECT_EQ(client.bottom, 97);
    EXPECT_EQ(cursor.x, c.x + 87);
    // Adding the halves back gives the centre of the game area, and the mouse rests 20 pixels
    // under it: (420, 310) in the first case.
    EXPECT_EQ(cursor.y, c.y + 48 + 20);
  }
  DestroyWindow(game);
}

TEST_F(NameDialog, MessageHooksRunTheDialogAndRaiseTheDoneFlag) {
  InstallFrontEndServices();
  const ProgramMessageHooks& hooks = GetProgramMessageHooks();
  ASSERT_NE(hooks.RunNameDialog, nullptr);
  ASSERT_NE(hooks.SetNameDialogDone, nullptr);
  g_SceneMgr.m_nGameMode = 5;
  PushDialogScript([](HWND dlg, int) {
    TypeText(dlg, IDC_NAME_EDIT, "abc");
    ClickItem(dlg, IDC_NAME_OK);
  });
  bNameDialogDone = 0;
  hooks.RunNameDialog(nullptr);
  // Running the dialog does not raise the flag, even after OK; that takes the second hook, called
  // separately.
  EXPECT_EQ(bNameDialogDone, 0);
  hooks.SetNameDialogDone();
  EXPECT_EQ(bNameDialogDone, 1);
  EXPECT_EQ(g_OptionData.m_strRankName, "abc");
  // The stage's rankings are the global set's.
  g_RankSet = cRankSet();
  EXPECT_EQ(StageFindRankPos(2, 500), 0);
  StageAddRank(2, "abc", 500);
  EXPECT_EQ(g_RankSet.m_vTables[2].m_vEntries[0].m_strName, "abc");
  EXPECT_EQ(StageFindRankPos(2, 600), 1);  // a time: smaller first
  std::filesystem::create_directories("user_data/challenge");
  EXPECT_EQ(StageSaveRankings(1, "c01.", 0, 0, 0), 1);
  // Emptied between saving and loading, so the 500 found below can only have come from the file.
  g_RankSet = cRankSet();
  EXPECT_EQ(StageLoadRankings(1, "c01.", 0, 0, 0), 1);
  EXPECT_EQ(g_RankSet.m_vTables[2].m_vEntries[0].m_nValue, 500);
  g_RankSet = cRankSet();
  // The hooks are global too; empty ones keep later tests from inheriting these.
  SetProgramMessageHooks({});
}

// The destructor runs at the end of the inner block. It must clear s_pCurrent and take the dialog
// out of WindowList; a modeless dialog not found there is reported in a message box.
TEST_F(NameDialog, ModelessDialogLeavesItsWindowListOrSaysWhyNot) {
  for (bool listed : {true, false}) {
    g_boxes.clear();
    {
      cNameDlg dlg(IDD_NAME, nullptr);
      WindowDesc d;
      d.proc = PlainProc;
      d.rect = {0, 0, 10, 10};
      // The window is made by hand and the dialog marked modeless, so the clean-up is tested
      // without running a dialog.
      dlg.m_hWnd = CreateLayerWindow(d);
      dlg.m_bModeless = 1;
      if (listed) WindowList.m_Wnd.push_back(&dlg);
      EXPECT_EQ(cNameDlg::s_pCurrent, &dlg);
    }
    EXPECT_EQ(cNameDlg::s_pCurrent, nullptr);
    EXPECT_TRUE(WindowList.m_Wnd.empty());
    EXPECT_EQ(g_boxes, listed ? std::vector<std::string>{} : std::vector<std::string>{"ウインドウの破棄に失敗！"});
  }
}

}  // namespace
