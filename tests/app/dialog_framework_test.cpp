// The window and dialog frameworks, Boot.dat with the drawing-mode dialog and
// the shell operations, run against the scripted dialog back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "app/boot/boot_data.h"
#include "app/dlg/dlg.h"
#include "app/ini/system_ini.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/dlg_item_string.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/file_dialog.h"
#include "platform/input/keyboard.h"
#include "platform/window/ime.h"
#include "platform/window/keyboard_hook.h"
#include "support/temp_dir.h"

using namespace plat;
using testing_support::ReadAll;
using testing_support::TempDir;

namespace {

// Takes ints so that values above 0x7F, such as 0xDC, can be listed without a cast at the call.
// The string is built byte by byte, so zero bytes are kept and do not end it.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

// Takes a position and a size, while the description wants edges: MakeWindow(100, 100, 646, 505)
// yields the rectangle 100, 100, 746, 605. The caller destroys the window.
HWND MakeWindow(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_CAPTION) {
  WindowDesc d;
  d.proc = PlainProc;
  d.style = style;
  d.rect = {x, y, x + w, y + h};
  return CreateLayerWindow(d);
}

// Resets the process-wide state that the dialog code reads, so that tests do not depend on their
// order. A test queues its scripts before it opens a dialog, and TearDown checks that the two
// sides matched.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come first: the report file opened next, and the relative paths used by the tests,
    // land in the temporary directory.
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    UseScriptedDialogs();
    ClearDialogScripts();
    TakeUnansweredDialogs();
    // The work area is 28 rows shorter than the 768-row screen, so a test can tell clamping to the
    // work area from clamping to the screen.
    SetVirtualDesktop(1024, 768, {0, 0, 1024, 740});
    g_SysIni.m_nEnglish = 0;
    BootData = cBootData();
    ReleaseAllKeys();
    cMouse::ResetShared();
  }
  void TearDown() override {
    // A script still queued means that an expected dialog did not open; an unanswered dialog means
    // that one opened without a script. Both are EXPECTs, so the cleanup below still runs after a
    // failure.
    EXPECT_EQ(PendingDialogScripts(), 0);
    EXPECT_EQ(TakeUnansweredDialogs(), 0);
    // The keyboard hook test ends with a composition still pending, which would otherwise change
    // how the next test's keys are routed.
    SetCompositionText("");
    SetActiveWindow(nullptr);
    // MissingControlIdIsFatal leaves this global at 1, so it is cleared here for the tests that
    // follow.
    bQuit = 0;
    TakePendingCloseRequest();
  }
  TempDir dir_;
};

// ---------------------------------------------------------------------------
// cWnd

TEST_F(Framework, PlaceWindowPullsTheWindowInsideTheWorkArea) {
  // For the last case, 900 + 200 = 1100 passes the right edge, so x becomes 1024 - 200 = 824; 700
  // + 100 = 800 passes the bottom, so y becomes 740 - 100 = 640.
  struct Case {
    int x, y;
    int wantX, wantY;
  } cases[] = {
      {100, 50, 100, 50},     // inside: unchanged
      {-30, -5, 0, 0},        // negative: 0
      {900, 700, 824, 640},   // past the right and bottom edges: pulled back (work area 1024 x 740)
  };
  for (const Case& c : cases) {
    cWnd wnd;
    wnd.m_hWnd = MakeWindow(0, 0, 200, 100);
    wnd.m_ptPlace = {c.x, c.y};
    wnd.PlaceWindow();
    RECT r;
    GetWindowRect(wnd.m_hWnd, &r);
    EXPECT_EQ(r.left, c.wantX) << c.x;
    EXPECT_EQ(r.top, c.wantY) << c.y;
    // The window is moved and not shrunk to fit.
    EXPECT_EQ(r.right - r.left, 200);
    DestroyWindow(wnd.m_hWnd);
  }
}

TEST_F(Framework, NoStoredPositionMovesNothing) {
  cWnd wnd;
  wnd.m_hWnd = MakeWindow(10, 20, 200, 100);
  // An x of -1000 stands for "no position" and is not clamped to 0 as -30 is in the test above.
  // The y values here are ordinary ones, so x alone decides, both for the stored place and for
  // Move.
  wnd.m_ptPlace = {-1000, 50};
  wnd.PlaceWindow();
  wnd.Move(-1000, 30);
  RECT r;
  GetWindowRect(wnd.m_hWnd, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  DestroyWindow(wnd.m_hWnd);
}

TEST_F(Framework, LayoutOfTheMainWindowStyle) {
  cWnd wnd;
  wnd.SetLayout(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                0, 0, 0, 0, 0);
  // The dialog frame counts on both sides, hence twice in each direction; the caption adds to the
  // height only.
  EXPECT_EQ(wnd.m_nOuterW, 640 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(wnd.m_nOuterH, 480 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME));
  // The window layer agrees: a window of that outer size has a 640x480 client area.
  wnd.m_hWnd = MakeWindow(0, 0, wnd.m_nOuterW, wnd.m_nOuterH, wnd.m_dwStyle);
  RECT c;
  ASSERT_TRUE(wnd.GetClientRect(&c));
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);
  // The argument is the client size, so the outer size has to grow by the frame and caption as
  // well. 1280x960 is larger than the 1024x768 desktop of the fixture and is still applied in
  // full.
  wnd.SetClientSize(1280, 960);
  ASSERT_TRUE(wnd.GetClientRect(&c));
  EXPECT_EQ(c.right, 1280);
  EXPECT_EQ(c.bottom, 960);
  DestroyWindow(wnd.m_hWnd);
}

// Sends a second WM_COMMAND from inside the handler of the first. Without the guard in OnMessage
// the two functions would call each other without end.
struct CountingWnd : cWnd {
  int commands = 0;
  int OnCommand(WPARAM, LPARAM) override {
    ++commands;
    OnMessage(m_hWnd, WM_COMMAND, 2, 0);  // nested: ignored
    return 1;
  }
};

TEST_F(Framework, NestedCommandIsIgnored) {
  CountingWnd wnd;
  wnd.m_hWnd = MakeWindow(0, 0, 10, 10);
  EXPECT_EQ(wnd.OnMessage(wnd.m_hWnd, WM_COMMAND, 1, 0), 1);
  EXPECT_EQ(wnd.commands, 1);
  EXPECT_EQ(wnd.OnMessage(wnd.m_hWnd, WM_COMMAND, 1, 0), 1);  // the guard is cleared afterwards
  EXPECT_EQ(wnd.commands, 2);
  DestroyWindow(wnd.m_hWnd);
}

// The key state is set once and left alone between updates, so the second Update sees the same
// held key: push goes 1, 0 while hold stays 1, 1. Push and release mark changes between updates,
// hold the current state.
TEST_F(Framework, MouseButtonPressedOnlyOnTheFirstUpdate) {
  cMouse mouse;
  SetKeyDown(VK_RBUTTON, true);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRPush, 1);
  EXPECT_EQ(mouse.m_bRHold, 1);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRPush, 0);
  EXPECT_EQ(mouse.m_bRHold, 1);
  SetKeyDown(VK_RBUTTON, false);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRRelease, 1);
  EXPECT_EQ(mouse.m_bRHold, 0);
  SetKeyDown(VK_RBUTTON, true);
  mouse.Update(7);
  EXPECT_EQ(mouse.m_bRPush, 1);  // a new press after a release
  SetKeyDown(VK_RBUTTON, false);
}

// ---------------------------------------------------------------------------
// cDlg and the edit wrapper

constexpr int kEditDlg = 9001;
constexpr int kEditId = 10;

// Registers the template under the id that cEditDlg attaches to, so it must run before DoModal is
// called on such a dialog.
void RegisterEditTemplate() {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 100;
  t.cy = 60;
  t.caption = "edit";
  t.items = {{DlgItemKind::Edit, kEditId, "", WS_TABSTOP, 10, 10, 60, 14},
             {DlgItemKind::DefPushButton, IDOK, "OK", WS_TABSTOP, 10, 35, 40, 14}};
  RegisterDialogTemplate(kEditDlg, t);
}

// Binds one edit control to a caller's string: OnInit copies the string into the control, and OK
// copies it back. The string is held by pointer and must outlive the dialog.
class cEditDlg : public cDlg {
 public:
  cEditDlg(std::string* target, int chars) {
    Attach(kEditDlg, nullptr, &WindowList);
    m_Set.m_nId = kEditId;
    m_Set.m_pStr = target;
    // Far above the length of the texts used here, so the limit that takes effect is m_nLineChars.
    m_Set.m_nByteLimit = 4096;
    m_Set.m_nLineChars = chars;
    m_Set.m_nLines = 1;
    m_Set.m_bFullWidth = 1;
  }
  int OnInit() override {
    cDlg::OnInit();
    // The control is set up and added to the dialog before DataToControls, so that the transfer
    // finds it and the bound text is visible as soon as the dialog opens.
    m_Edit.Init(this, m_Set);
    AddCtrl(&m_Edit);
    DataToControls();
    return 1;
  }
  int OnCommand(WPARAM wParam, LPARAM lParam) override {
    cDlg::OnCommand(wParam, lParam);
    // Only this path writes to the bound string. The text is fetched before End, while the dialog
    // is still up; closing by any route other than OK leaves the string as it was.
    if (LOWORD(wParam) == IDOK) {
      ControlsToData();
      End(1);
    }
    return 1;
  }
  // Read in OnInit and not in the constructor, so a test may still change a setting between
  // building the dialog and calling DoModal.
  cDlgEditSettings m_Set;
  cDlgEdit m_Edit;
};

TEST_F(Framework, EditLimitsCountCharactersAndRestoreTheLastText) {
  RegisterEditTemplate();
  // In the byte-counted case "ab" uses 2 of the 3 bytes and the next character needs 2 more,
  // making 4, so it is refused whole and one byte stays unused.
  struct Case {
    int fullWidth;
    const char* typed;
    const char* want;
  } cases[] = {
      {1, "あいうえ", "あいう"},  // three double-byte characters fit a limit of 3
      {1, "aあbc", "aあb"},
      {0, "abあ", "ab"},  // counted in bytes: the double-byte character does not fit
  };
  for (const Case& c : cases) {
    std::string bound;
    std::string shown;
    // The script runs inside DoModal, so the locals it captures by reference are still alive. Each
    // pass of the loop queues one script for its one dialog.
    PushDialogScript([&](HWND dlg, int) {
      TypeText(dlg, kEditId, c.typed);
      shown = ItemText(dlg, kEditId);
      ClickItem(dlg, IDOK);
    });
    cEditDlg dlg(&bound, 3);
    dlg.m_Set.m_bFullWidth = c.fullWidth;
    EXPECT_EQ(dlg.DoModal(0), 1) << c.typed;
    // The text is checked twice: as the control showed it before OK, and as ControlsToData stored
    // it.
    EXPECT_EQ(shown, c.want) << c.typed;
    EXPECT_EQ(bound, c.want) << c.typed;
  }
}

TEST_F(Framework, BoundTextIsShownAndKeptOnClose) {
  RegisterEditTemplate();
  std::string name = "ab";
  std::string shown;
  PushDialogScript([&](HWND dlg, int) {
    shown = ItemText(dlg, kEditId);
    // "c" fits the limit of 3 after "ab", so it is the close without OK, not the limit, that keeps
    // the typed text out of the string.
    TypeText(dlg, kEditId, "c");
    CloseDialog(dlg);
  });
  cEditDlg dlg(&name, 3);
  EXPECT_EQ(dlg.DoModal(0), 0);
  EXPECT_EQ(shown, "ab");
  EXPECT_EQ(name, "ab");
}

TEST_F(Framework, GetDlgItemStringNeverEndsInsideACharacter) {
  RegisterEditTemplate();
  // The maximum includes the terminator. The text is 3 characters of 2 bytes, so 7 holds it all; 6
  // leaves 5 bytes, which is two whole characters and a spare byte; 5 leaves 4; 1 leaves room for
  // the terminator alone.
  struct Case {
    int maximum;
    const char* want;
  } cases[] = {{7, "あいう"}, {6, "あい"}, {5, "あい"}, {1, ""}};
  PushDialogScript([&](HWND dlg, int) {
    SetDlgItemString(dlg, kEditId, "あいう");
    for (const Case& c : cases) {
      // Starts non-empty so that the last case proves the output is overwritten even when the
      // result is empty.
      std::string out = "x";
      GetDlgItemString(dlg, kEditId, out, c.maximum);
      EXPECT_EQ(out, c.want) << c.maximum;
    }
    EndDialog(dlg, 1);
  });
  std::string bound;
  // Ten characters leave room for the whole text, so any shortening comes from the maximum given
  // to GetDlgItemString.
  cEditDlg dlg(&bound, 10);
  dlg.DoModal(0);
}

TEST_F(Framework, DoModalWhileTheWindowExistsShowsNothing) {
  cEditDlg dlg(nullptr, 3);
  // A handle that is already set makes the dialog count as open. DoModal must then return 0 at
  // once, which is also why no template is registered and the null target is not used.
  dlg.m_hWnd = MakeWindow(0, 0, 10, 10);
  EXPECT_EQ(dlg.DoModal(0), 0);  // no script was needed
  DestroyWindow(dlg.m_hWnd);
  dlg.m_hWnd = nullptr;
}

// ---------------------------------------------------------------------------
// Boot.dat and the drawing-mode dialog

class DrawMode : public Framework {
 protected:
  void SetUp() override {
    // The base part runs first because it changes into the temporary directory, where user_data is
    // then created.
    Framework::SetUp();
    RegisterDrawModeTemplate();
    std::filesystem::create_directory("user_data");
    owner_.m_hWnd = MakeWindow(100, 100, 646, 505);
    owner_.m_ptLast = {100, 100};
  }
  void TearDown() override {
    DestroyWindow(owner_.m_hWnd);
    Framework::TearDown();
  }
  cWnd owner_;
};

TEST_F(DrawMode, SecondModeWithDoNotAskAgainIsSavedOnStart) {
  // -1 is neither checked nor unchecked, so a script that did not run cannot pass for a dialog
  // with cleared buttons.
  int d3dShown = -1, ddShown = -1, noAskShown = -1;
  RECT placed{};
  POINT cursor{};
  PushDialogScript([&](HWND dlg, int) {
    // The state is read before the clicks, so it shows the defaults. The clicks then pick
    // DirectDraw (1003), tick "do not ask" (1004) and press Start (1000).
    d3dShown = int(IsDlgButtonChecked(dlg, 1002));
    ddShown = int(IsDlgButtonChecked(dlg, 1003));
    noAskShown = int(IsDlgButtonChecked(dlg, 1004));
    GetWindowRect(dlg, &placed);
    GetCursorPos(&cursor);
    ClickItem(dlg, 1003);
    ClickItem(dlg, 1004);
    ClickItem(dlg, 1000);
  });
  cDrawModeDlg dlg(IDD_DRAWMODE, &owner_, 1, &WindowList);
  EXPECT_EQ(dlg.Ask(), IDOK);
  EXPECT_EQ(d3dShown, 1);  // first start: Direct3D, asking
  EXPECT_EQ(ddShown, 0);
  EXPECT_EQ(noAskShown, 0);
  EXPECT_EQ(placed.left, 100 + 133);
  EXPECT_EQ(placed.top, 100 + 104);
  EXPECT_EQ(cursor.x, 100 + 133 + 181);
  EXPECT_EQ(cursor.y, 100 + 104 + 198);
  // The numbers are 32-bit, low byte first: 988 is 0x3DC and is stored as DC 03 00 00. The file is
  // 20 bytes in all.
  EXPECT_EQ(ReadAll("user_data/Boot.dat"), Bytes({
                                               0xDC, 0x03, 0x00, 0x00,  // data version 988
                                               0x02, 0x00, 0x00, 0x00,  // 2 blocks
                                               0x00, 0x00, 0x00, 0x00,  // drawing mode 0: DirectDraw
                                               0x01, 0x00, 0x00, 0x00,  // do not ask again
                                               0x00, 0x00, 0x00, 0x00,  // no strings
                                           }));
  // A fresh object is loaded, not the global BootData, so the values can only come from the file.
  cBootData later;
  ASSERT_EQ(later.LoadFile(kBootDataFile), 1);
  EXPECT_EQ(later.m_nDrawMode, 0);
  EXPECT_EQ(later.m_bNoAsk, 1);
}

TEST_F(DrawMode, CancelEndsWithZeroAndSavesNothing) {
  PushDialogScript([](HWND dlg, int) {
    // Another mode is picked before the cancel so that there is a change to discard. BootData
    // keeps its 1 because the choice is not written to it on this path.
    ClickItem(dlg, 1003);
    ClickItem(dlg, 1001);
  });
  cDrawModeDlg dlg(IDD_DRAWMODE, &owner_, 1, &WindowList);
  EXPECT_EQ(dlg.Ask(), 0);
  EXPECT_FALSE(std::filesystem::exists("user_data/Boot.dat"));
  EXPECT_EQ(BootData.m_nDrawMode, 1);
}

// Cancel, Escape and the close box are the player's cancel; an answer given
// for nobody (the program closing) is not.
TEST_F(DrawMode, ThePlayersCancelIsToldFromAnAnswerForNobody) {
  const struct {
    const char* what;
    void (*act)(HWND);
    bool player;
  } cases[] = {
      {"ゲーム中止", [](HWND d) { ClickItem(d, 1001); }, true},
      {"Escape", [](HWND d) { PressKey(d, 0x1B); }, true},
      {"the close box", [](HWND d) { CloseDialog(d); }, true},
      {"the program closing", [](HWND) { SetModalDialogsCancelled(true); }, false},
  };
  for (const auto& c : cases) {
    PushDialogScript([&](HWND d, int pass) {
      // The script can be called again for the same dialog with a higher pass number; the action
      // is meant to happen once.
      if (pass == 0) c.act(d);
    });
    cDrawModeDlg dlg(IDD_DRAWMODE, &owner_, 1, &WindowList);
    EXPECT_EQ(dlg.Ask(), 0) << c.what;
    EXPECT_EQ(dlg.CancelledByPlayer(), c.player) << c.what;
    // The switch is global and would carry over into the next dialog if it stayed on.
    SetModalDialogsCancelled(false);
  }
}

TEST_F(DrawMode, StoredChoiceIsShownAndEnglishTextsReplaceTheJapanese) {
  // Set before the dialog is built, so that what the script reads back is the stored choice and
  // not the first-start default of Direct3D and asking.
  BootData.m_nDrawMode = 0;
  BootData.m_bNoAsk = 1;
  g_SysIni.m_nEnglish = 1;
  SetGameTitleSource([]() -> const char* { return "ゲーム題名"; });
  std::map<int, std::string> texts;
  std::string caption;
  int dd = -1, noAsk = -1;
  PushDialogScript([&](HWND dlg, int) {
    for (int id : {1006, 1002, 1003, 1005, 1004, 1000, 1001}) texts[id] = ItemText(dlg, id);
    caption = GetWindowTextString(dlg);
    dd = int(IsDlgButtonChecked(dlg, 1003));
    noAsk = int(IsDlgButtonChecked(dlg, 1004));
    CloseDialog(dlg);
  });
  cDrawModeDlg dlg(IDD_DRAWMODE, &owner_, 1, &WindowList);
  EXPECT_EQ(dlg.DoModal(0), 0);
  // The source is a global hook, so it is removed as soon as the dialog is done. The caption comes
  // from it and therefore stays Japanese while the control texts turn English.
  SetGameTitleSource(nullptr);
  EXPECT_EQ(caption, "ゲーム題名");
  EXPECT_EQ(dd, 1);
  EXPECT_EQ(noAsk, 1);
  EXPECT_EQ(texts[1006], "Drawing mode");
  EXPECT_EQ(texts[1002], "Direct3D");
  EXPECT_EQ(texts[1003], "DirectDraw");
  EXPECT_EQ(texts[1005], "Configure the detail settings at \"System.ini\".");
  EXPECT_EQ(texts[1004], "Do not ask this dialog again");
  EXPECT_EQ(texts[1000], "Start");
  EXPECT_EQ(texts[1001], "Cancel");
}

// A failed lookup still returns to the caller, with a null pointer, and reports the fatal state by
// setting bQuit to 1.
TEST_F(DrawMode, MissingControlIdIsFatal) {
  std::vector<cDlgCtrl*> none;
  EXPECT_EQ(FindCtrlById(none, 1005), nullptr);
  EXPECT_EQ(bQuit, 1);
}

// ---------------------------------------------------------------------------
// Shell operations

TEST_F(Framework, ExitQuestionInBothLanguages) {
  // The result is 1 or 0 and not the button's id, so callers can use it directly as a truth value.
  struct Case {
    int english;
    const char* caption;
    const char* text;
    int answer;
    int want;
  } cases[] = {
      {0, "終了確認", "終了しますか？\n", IDYES, 1},
      {0, "終了確認", "終了しますか？\n", IDNO, 0},
      {1, "End confirmation", "Would you like to quit?\n", IDYES, 1},
      {1, "End confirmation", "Would you like to quit?\n", IDNO, 0},
  };
  for (const Case& c : cases) {
    std::string caption, text;
    PushDialogScript([&](HWND box, int) {
      caption = GetWindowTextString(box);
      // 0xFFFF is the id under which a message box holds its message text.
      text = ItemText(box, 0xFFFF);
      ClickItem(box, c.answer);
    });
    EXPECT_EQ(ConfirmExit(nullptr, c.english), c.want);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(Framework, OpenFileDlgListsEveryChosenFile) {
  std::filesystem::create_directories("rpl");
  for (const char* f : {"rpl/a.rpl4_988", "rpl/b.rpl4_988", "rpl/c.txt"}) std::ofstream(f) << "x";
  // A list of pairs, description then pattern, each closed by a zero byte. The literal's own
  // terminator supplies the second zero that ends the list, so this has to stay a char array.
  const char filter[] = "ReplayFile ( *.rpl4_* )\0*.rpl4_*\0";
  char file[260];
  // One file: its full path is the only entry.
  PushDialogScript([](HWND dlg, int) {
    SelectListItem(dlg, kFileDlgList, 2);  // "..\", then a, b (c.txt does not match)
    ClickItem(dlg, IDOK);
  });
  cVector<std::string> one;
  EXPECT_EQ(OpenFileDlg(nullptr, file, 260, filter, "load", "rpl\\", nullptr, 1, &one), 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], "rpl\\b.rpl4_988");
  // Two files: folder\name each.
  std::vector<std::string> listed;
  PushDialogScript([&](HWND dlg, int) {
    for (int i = 0; i < int(SendDlgItemMessage(dlg, kFileDlgList, LB_GETCOUNT, 0, 0)); ++i) {
      char text[260];
      SendDlgItemMessage(dlg, kFileDlgList, LB_GETTEXT, WPARAM(i), LPARAM(text));
      listed.push_back(text);
    }
    SelectListItem(dlg, kFileDlgList, 1);
    // The third argument adds to the selection; a plain second selection would replace the first
    // and only one file would be returned.
    SelectListItem(dlg, kFileDlgList, 2, true);
    ClickItem(dlg, IDOK);
  });
  cVector<std::string> two;
  EXPECT_EQ(OpenFileDlg(nullptr, file, 260, filter, "load", "rpl\\", nullptr, 1, &two), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"..\\", "a.rpl4_988", "b.rpl4_988"}));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], "rpl\\a.rpl4_988");
  EXPECT_EQ(two[1], "rpl\\b.rpl4_988");
}

TEST_F(Framework, OpenFileDlgRefusesAMissingFileAndCancels) {
  std::filesystem::create_directories("rpl");
  const char filter[] = "All\0*\0";
  std::string warning;
  // Two scripts for two nested dialogs. In pass 0 the first one names a missing file, which opens
  // the warning box answered by the second script; the chooser is then still open, and pass 1
  // cancels it.
  PushDialogScript([](HWND dlg, int pass) {
    if (pass == 0) {
      SetDlgItemText(dlg, kFileDlgName, "none.rpl");
      ClickItem(dlg, IDOK);  // the box below answers; the chooser stays
    } else {
      ClickItem(dlg, IDCANCEL);
    }
  });
  PushDialogScript([&](HWND box, int) {
    warning = ItemText(box, 0xFFFF);
    ClickItem(box, IDOK);
  });
  // Filled beforehand to show that a cancelled chooser empties the buffer instead of leaving the
  // old name in it.
  char file[260] = "stale";
  EXPECT_EQ(OpenFileDlg(nullptr, file, 260, filter, "load", "rpl\\", nullptr, 0, nullptr), 0);
  EXPECT_EQ(std::string(file), "");
  EXPECT_NE(warning.find("rpl\\none.rpl"), std::string::npos);
}

TEST_F(Framework, SaveFileDlgTakesANewNameAndAsksBeforeOverwriting) {
  std::filesystem::create_directories("rpl");
  std::ofstream("rpl/old.rpl4_988") << "x";
  const char filter[] = "ReplayFile ( *.rpl4_988 )\0*.rpl4_988\0";
  // A new name without extension: the default extension is added; must-exist does not apply.
  char file[260] = "stage1_CLEAR_";
  // Only OK is pressed: the name comes from the buffer, which serves as the proposed name on entry
  // and holds the chosen path on return.
  PushDialogScript([](HWND dlg, int) { ClickItem(dlg, IDOK); });
  EXPECT_EQ(SaveFileDlg(nullptr, file, filter, "save", "rpl\\", "rpl4_988", 1), 1);
  EXPECT_EQ(std::string(file), "rpl\\stage1_CLEAR_.rpl4_988");
  // An existing name: No keeps the chooser, Yes takes it.
  int questions = 0;
  // The scripts are used in the order queued: the chooser, then the box for its first OK (No),
  // then the box for its second (Yes). "old" gets the default extension before the check, so it
  // matches old.rpl4_988.
  PushDialogScript([](HWND dlg, int) {
    SetDlgItemText(dlg, kFileDlgName, "old");
    ClickItem(dlg, IDOK);
    ClickItem(dlg, IDOK);
  });
  PushDialogScript([&](HWND box, int) {
    ++questions;
    ClickItem(box, IDNO);
  });
  PushDialogScript([&](HWND box, int) {
    ++questions;
    ClickItem(box, IDYES);
  });
  EXPECT_EQ(SaveFileDlg(nullptr, file, filter, "save", "rpl\\", "rpl4_988", 0), 1);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(std::string(file), "rpl\\old.rpl4_988");
}

TEST_F(Framework, ShowInExplorerOpensTheFolderWithoutAShell) {
  // A stand-in for xdg-open that writes down its arguments; the file appears
  // whole (renamed into place), never half written.
  std::filesystem::create_directories("bin");
  {
    // The enclosing block closes the stream, so the script is completely written before anything
    // tries to run it.
    std::ofstream script("bin/xdg-open");
    const std::string opened = dir_.str() + "/opened.txt";
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << opened << ".part\" && mv \"" << opened << ".part\" \""
           << opened << "\"\n";
  }
  std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
  const std::string path = dir_.str() + "/bin:" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);
  // The space, the semicolon and $( ) would split the name or start commands if it passed through
  // a shell command line. The replay file itself is not created; only its folder is handed over.
  std::filesystem::create_directories("a b;$(x)");
  ShowInExplorer("a b;$(x)\\replay.rpl4_988", nullptr);
  std::string opened;
  for (int i = 0; i < 3000 && opened.empty(); ++i) {  // 30 s at most on a loaded machine
    // The opener runs on its own, so its output is polled for; an empty read means that it has not
    // finished yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opened = ReadAll("opened.txt");
  }
  EXPECT_EQ(opened, "1\na b;$(x)\n");  // one argument, taken literally
}

// ---------------------------------------------------------------------------
// The keyboard hook

TEST_F(Framework, KeyboardHookRoutesKeysToTheDialogAndLetsCompositionPass) {
  HWND dialog = MakeWindow(0, 0, 100, 100);
  HWND other = MakeWindow(0, 0, 100, 100);
  cHook hook;
  ASSERT_TRUE(hook.Install(dialog, 0));
  // Empties the queue of one window and returns each message with its key. Calling it also
  // discards what is already waiting, as done before the first keys are sent to the dialog.
  auto take = [](HWND w) {
    MSG m{};
    std::vector<std::pair<UINT, WPARAM>> got;
    while (PeekMessage(&m, w, 0, 0, PM_REMOVE)) got.push_back({m.message, m.wParam});
    return got;
  };
  using Got = std::vector<std::pair<UINT, WPARAM>>;
  // A window without cHook: Escape is swallowed unless a composition is pending.
  SetActiveWindow(other);
  // True means that the key is swallowed, false that it goes on. With a composition pending Escape
  // must go on, since the input method uses it.
  EXPECT_TRUE(RunKeyboardHooks(VK_ESCAPE, true));
  SetCompositionText("か");
  EXPECT_FALSE(RunKeyboardHooks(VK_ESCAPE, true));
  SetCompositionText("");
  // The dialog: Space goes as the scroll-key message, Return as a key; Return
  // while composing and Tab go on untouched.
  SetActiveWindow(dialog);
  take(dialog);
  EXPECT_FALSE(RunKeyboardHooks(VK_SPACE, true));
  EXPECT_FALSE(RunKeyboardHooks(VK_RETURN, true));
  EXPECT_FALSE(RunKeyboardHooks(VK_TAB, true));
  EXPECT_FALSE(RunKeyboardHooks(VK_RETURN, false));
  // Tab leaves no entry, and Return is posted for both press and release. Only Space changes its
  // message, to WM_DLG_HOOKKEY.
  EXPECT_EQ(take(dialog), (Got{{WM_DLG_HOOKKEY, VK_SPACE}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
  SetCompositionText("か");
  EXPECT_FALSE(RunKeyboardHooks(VK_RETURN, true));
  EXPECT_FALSE(RunKeyboardHooks(VK_SPACE, true));
  // While composing, Space arrives as a plain WM_KEYDOWN instead of the scroll-key message, and
  // Return is not posted to the dialog at all.
  EXPECT_EQ(take(dialog), (Got{{WM_KEYDOWN, VK_SPACE}}));
  hook.Remove();
  EXPECT_FALSE(RunKeyboardHooks(VK_ESCAPE, true));
  DestroyWindow(dialog);
  DestroyWindow(other);
}

}  // namespace
