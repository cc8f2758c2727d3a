// The window and dialog layers: the messages a dialog procedure sees, the
// dialog keys, message boxes, the headless main window's geometry, and (under
// a display) dialogs drawn with ImGui in a real SDL window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/input/keyboard.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"
#include "support/kept_name.h"
#include "support/shown_window.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

struct Seen {
  UINT message;
  int id;
  int code;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> g_seen;

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_SETFONT:
    case WM_INITDIALOG:
    case WM_DESTROY: g_seen.push_back({message, 0, 0}); return message == WM_INITDIALOG;
    case WM_COMMAND:
      g_seen.push_back({message, LOWORD(wParam), HIWORD(wParam)});
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return 1;
    default: return 0;
  }
}

DLGTEMPLATE TestTemplate() {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 160;
  t.cy = 100;
  t.caption = "test";
  t.items = {
      {DlgItemKind::Edit, 10, "", WS_TABSTOP, 8, 8, 80, 14},
      {DlgItemKind::AutoCheckBox, 11, "check", WS_TABSTOP, 8, 26, 80, 10},
      {DlgItemKind::AutoRadioButton, 12, "one", WS_GROUP | WS_TABSTOP, 8, 40, 80, 10},
      {DlgItemKind::AutoRadioButton, 13, "two", 0, 8, 52, 80, 10},
      {DlgItemKind::DefPushButton, IDOK, "OK", WS_GROUP | WS_TABSTOP, 8, 76, 40, 14},
      {DlgItemKind::PushButton, IDCANCEL, "Cancel", WS_TABSTOP, 56, 76, 40, 14},
  };
  return t;
}

class DialogLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    UseScriptedDialogs();
    ClearDialogScripts();
    TakeUnansweredDialogs();
    g_seen.clear();
  }
  void TearDown() override {
    EXPECT_EQ(PendingDialogScripts(), 0);
    TakeUnansweredDialogs();
  }
};

TEST_F(DialogLayer, ProcedureSeesTheMessagesInWin32Order) {
  const DLGTEMPLATE t = TestTemplate();
  int focusedAtStart = -1;
  PushDialogScript([&](HWND dlg, int) {
    focusedAtStart = GetDlgCtrlID(GetFocus());
    TypeText(dlg, 10, "ab");
    ClickItem(dlg, 11);
    ClickItem(dlg, 13);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 12), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 1u);
    ClickItem(dlg, 12);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 0u);  // the group keeps one set
    ClickItem(dlg, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), IDOK);
  EXPECT_EQ(focusedAtStart, 10);  // WM_INITDIALOG answered TRUE: the first control has the focus
  const std::vector<Seen> want = {
      {WM_SETFONT, 0, 0},           {WM_INITDIALOG, 0, 0},
      {WM_COMMAND, 10, EN_UPDATE},  {WM_COMMAND, 10, EN_CHANGE},  // "a"
      {WM_COMMAND, 10, EN_UPDATE},  {WM_COMMAND, 10, EN_CHANGE},  // "b"
      {WM_COMMAND, 11, BN_CLICKED}, {WM_COMMAND, 13, BN_CLICKED},
      {WM_COMMAND, 12, BN_CLICKED}, {WM_COMMAND, IDOK, BN_CLICKED},
      {WM_DESTROY, 0, 0},
  };
  EXPECT_EQ(g_seen, want);
}

TEST_F(DialogLayer, DialogKeysAndTheCloseBox) {
  const DLGTEMPLATE t = TestTemplate();
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    INT_PTR want;
  } cases[] = {
      {"Return clicks the default button", [](HWND d) { PressKey(d, 0x0D); }, IDOK},
      {"Escape is IDCANCEL", [](HWND d) { PressKey(d, 0x1B); }, IDCANCEL},
      {"the close box is IDCANCEL", [](HWND d) { CloseDialog(d); }, IDCANCEL},
      {"Space clicks the focused button", [](HWND d) {
         SetFocus(GetDlgItem(d, IDCANCEL));
         PressKey(d, 0x20);
       }, IDCANCEL},
  };
  for (const Case& c : cases) {
    PushDialogScript([&](HWND d, int pass) {
      if (pass == 0) c.act(d);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), c.want) << c.what;
  }

  // A cancel button with an id of its own: Escape, the close box and the
  // closing of all dialogs click it (its command ends this dialog with its id).
  DLGTEMPLATE own = TestTemplate();
  own.items.back().id = 1001;
  own.cancelId = 1001;
  const INT_PTR ends = 1001;
  const Case cancels[] = {
      {"Escape", [](HWND d) { PressKey(d, 0x1B); }, ends},
      {"the close box", [](HWND d) { CloseDialog(d); }, ends},
      {"all dialogs cancelled", [](HWND) { SetModalDialogsCancelled(true); }, ends},
  };
  for (const Case& c : cancels) {
    PushDialogScript([&](HWND d, int pass) {
      if (pass == 0) c.act(d);
    });
    auto endsOnCommand = [](HWND d, UINT m, WPARAM w, LPARAM) -> INT_PTR {
      if (m == WM_COMMAND && LOWORD(w) == 1001) EndDialog(d, 1001);
      return m == WM_COMMAND || m == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &own, nullptr, endsOnCommand, 0), c.want) << c.what;
    SetModalDialogsCancelled(false);
  }
}

// A letter typed into a dialog is the dialog's: the game's next frame does
// not read it as a press of its own (a typed 'z' is the decide key), while a
// key still held when the dialog ends stays down.
TEST_F(DialogLayer, KeysTypedIntoADialogAreNotTheGamesNextFrame) {
  const DLGTEMPLATE t = TestTemplate();
  ReleaseAllKeys();
  BeginKeyFrame();
  PushDialogScript([](HWND d, int) {
    PressKey(d, 'Z');
    DialogKeyEvent(d, 'X', true);
    PressKey(d, 0x0D);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), IDOK);
  BeginKeyFrame();
  EXPECT_FALSE(KeyDownForFrame('Z'));
  EXPECT_FALSE(KeyDownForFrame(0x0D));
  EXPECT_TRUE(KeyDownForFrame('X'));
  ReleaseAllKeys();
}

TEST_F(DialogLayer, UnknownResourceAndUnansweredDialogs) {
  EXPECT_EQ(DialogBoxParam(nullptr, 4242, nullptr, RecordingProc, 0), -1);
  const DLGTEMPLATE t = TestTemplate();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), -1);  // no script
  EXPECT_EQ(TakeUnansweredDialogs(), 1);
  PushDialogScript([](HWND, int) {});  // never answers
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(TakeUnansweredDialogs(), 1);
}

TEST_F(DialogLayer, YesNoBoxHasNoCancel) {
  std::string caption, text;
  PushDialogScript([&](HWND box, int pass) {
    if (pass == 0) {
      caption = GetWindowTextString(box);
      text = ItemText(box, 0xFFFF);
      PressKey(box, 0x1B);  // nothing: a Yes/No box cannot be cancelled
      CloseDialog(box);
    } else {
      ClickItem(box, IDNO);
    }
  });
  EXPECT_EQ(MessageBox(nullptr, "続けますか？", "確認", MB_YESNO), IDNO);
  EXPECT_EQ(caption, "確認");
  EXPECT_EQ(text, "続けますか？");
  PushDialogScript([](HWND box, int) { PressKey(box, 0x1B); });
  EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), IDOK);  // an OK box closes with Escape
  // The video layer's box goes through the dialog layer once asked to.
  UseDialogMessageBoxes();
  PushDialogScript([](HWND box, int) { ClickItem(box, IDOK); });
  EXPECT_EQ(ShowMessageBox("error", "エラー", MB_OK), IDOK);
  SetMessageBoxBackend(nullptr);
}

// The close box of a box's window of its own (every window on the desktop has
// one): the box's cancel where it has one, OK for an OK box, and No for a
// Yes/No question, which has no cancel.
TEST_F(DialogLayer, TheCloseOfABoxsOwnWindowAnswersItsCancelOrNo) {
  const std::pair<UINT, int> cases[] = {
      {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
  for (const auto& [type, want] : cases) {
    PushDialogScript([](HWND box, int pass) {
      if (pass == 0) CloseOwnWindow(box);
    });
    EXPECT_EQ(MessageBox(nullptr, "続けますか？", "確認", type), want) << "type " << type;
  }
  EXPECT_EQ(TakeUnansweredDialogs(), 0);
}

std::vector<std::pair<UINT, LPARAM>> g_mainSeen;
LRESULT MainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_MOVE || m == WM_SIZE || m == WM_CREATE) g_mainSeen.push_back({m, lp});
  return DefWindowProc(w, m, wp, lp);
}

TEST(MainWindow, HeadlessGeometryFollowsTheFrameOfItsStyle) {
  g_mainSeen.clear();
  MainWindowDesc d;
  d.proc = MainProc;
  d.title = "ゲーム";
  d.headless = true;
  HWND main = CreateMainWindow(d);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetMainWindow(), main);
  EXPECT_EQ(CreateMainWindow(d), nullptr);  // one at a time
  EXPECT_FALSE(IsWindowVisible(main));
  EXPECT_EQ(GetWindowTextString(main), "ゲーム");
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
  RECT w, c;
  ASSERT_TRUE(GetWindowRect(main, &w));
  ASSERT_TRUE(GetClientRect(main, &c));
  EXPECT_EQ(w.left, 100);
  EXPECT_EQ(w.top, 100);
  EXPECT_EQ(w.right - w.left, 640 + 2 * fx);
  EXPECT_EQ(w.bottom - w.top, 480 + cap + 2 * fy);
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);
  POINT p{0, 0};
  ClientToScreen(main, &p);
  EXPECT_EQ(p.x, 100 + fx);
  EXPECT_EQ(p.y, 100 + fy + cap);
  // Twice the size: WM_MOVE with the client origin, WM_SIZE with the client size.
  g_mainSeen.clear();
  SetWindowPos(main, nullptr, 50, 60, 1280 + 2 * fx, 960 + cap + 2 * fy, SWP_NOZORDER);
  ASSERT_EQ(g_mainSeen.size(), 2u);
  EXPECT_EQ(g_mainSeen[0], (std::pair<UINT, LPARAM>{WM_MOVE, MAKELPARAM(50 + fx, 60 + fy + cap)}));
  EXPECT_EQ(g_mainSeen[1], (std::pair<UINT, LPARAM>{WM_SIZE, MAKELPARAM(1280, 960)}));
  // Full screen style: no frame, the client fills the window.
  SetWindowLong(main, GWL_STYLE, LONG(WS_POPUP));
  ASSERT_TRUE(GetClientRect(main, &c));
  ASSERT_TRUE(GetWindowRect(main, &w));
  EXPECT_EQ(w.right - w.left, c.right);
  EXPECT_EQ(c.right, 1280);
  DestroyWindow(main);
  EXPECT_EQ(GetMainWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// A real SDL window (skipped without a display).

struct Painted {
  bool seen = false;
  int dialogPixels = 0;  // the dialog's light background
  int gamePixels = 0;    // the game frame's colour around it
  int titleInk = 0;      // dark pixels in the title bar
  int bodyInk = 0;       // dark pixels in the dialog's body
};

Painted Measure(const std::vector<uint32_t>& px, int w, int h, RECT dialogOnScreen, POINT clientOrigin) {
  Painted p;
  p.seen = true;
  auto luma = [](uint32_t c) { return (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; };
  const int left = dialogOnScreen.left - clientOrigin.x, top = dialogOnScreen.top - clientOrigin.y;
  const int right = dialogOnScreen.right - clientOrigin.x, bottom = dialogOnScreen.bottom - clientOrigin.y;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = px[size_t(y) * w + x];
      if (c == 0x2040A0) ++p.gamePixels;
      if (luma(c) > 200) ++p.dialogPixels;
      const bool inside = x >= left && x < right && y >= top - 22 && y < bottom;
      if (!inside || luma(c) > 80) continue;
      if (y < top) ++p.titleInk;
      else ++p.bodyInk;
    }
  return p;
}

DLGTEMPLATE DrawModeLike() {
  DLGTEMPLATE t = TestTemplate();
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;  // no close box: ink in the title is the caption
  t.caption = "描画モードの選択";
  return t;
}

TEST(DialogDrawing, DialogAndBoxAreDrawnOverTheGameFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  EXPECT_EQ(GetDesktopBitsPerPixel(), 32);  // SDL's 24-bit desktop counts as 32
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  HWND main = shown.Handle();
  EXPECT_EQ(GetDesktopBitsPerPixel(), 32);
  shown.ShowPlainFrame(0x2040A0);

  UseImGuiDialogs();
  auto run = [&](auto&& open) {
    Painted painted;
    SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
      static int passes = 0;
      if (++passes < 4) return;
      passes = 0;
      RECT r;
      GetClientRect(dialog, &r);
      POINT o{0, 0};
      ClientToScreen(dialog, &o);
      POINT c{0, 0};
      ClientToScreen(main, &c);
      painted = Measure(px, w, h, {o.x, o.y, o.x + r.right, o.y + r.bottom}, c);
      EndDialog(dialog, 77);
    });
    open();
    SetDialogFrameProbe(nullptr);
    return painted;
  };
  const DLGTEMPLATE t = DrawModeLike();
  Painted dlg = run([&] { EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, main, RecordingProc, 0), 77); });
  Painted box = run([&] { EXPECT_EQ(MessageBox(main, "終了しますか？", "終了確認", MB_YESNO), 77); });
  UseScriptedDialogs();
  for (const Painted& p : {dlg, box}) {
    ASSERT_TRUE(p.seen);
    EXPECT_GT(p.gamePixels, 10000);   // the game frame around the dialog
    EXPECT_GT(p.dialogPixels, 5000);  // the dialog itself
    EXPECT_GT(p.titleInk, 40);        // the caption's glyphs
    EXPECT_GT(p.bodyInk, 40);         // the controls' texts
  }
}

// The title bar ends in one line across the whole width, and the body below
// it is the plain window colour from one border to the other: the first rows
// of the client area, between borders one pixel wide, hold nothing else.
TEST(DialogDrawing, TheTitleBarEndsCleanlyAboveThePlainBody) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  HWND main = shown.Handle();
  shown.ShowPlainFrame(0x2040A0);
  UseImGuiDialogs();
  std::vector<std::vector<uint32_t>> rows;  // the line above the client area, then its first four rows
  int passes = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int) {
    if (++passes < 4) return;
    RECT r;
    GetClientRect(dialog, &r);
    POINT o{0, 0}, c{0, 0};
    ClientToScreen(dialog, &o);
    ClientToScreen(main, &c);
    const int left = o.x - c.x, top = o.y - c.y;
    for (int y = top - 1; y < top + 4; ++y)
      rows.emplace_back(px.begin() + y * w + left + 1, px.begin() + y * w + left + r.right - 1);
    EndDialog(dialog, IDNO);
  });
  EXPECT_EQ(MessageBox(main, "終了しますか？", "終了確認", MB_YESNO), IDNO);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_FALSE(rows[i].empty());
    const uint32_t first = rows[i][0];
    const size_t same = size_t(std::count(rows[i].begin(), rows[i].end(), first));
    EXPECT_EQ(same, rows[i].size()) << "row " << i << " of " << std::hex << first;
  }
  EXPECT_NE(rows[0][0], rows[1][0]);  // the title bar's line, then the body
  EXPECT_EQ(rows[1][0], rows[4][0]);
}

TEST(DialogDrawing, BeforeTheGameWindowIsShownADialogHasAWindowOfItsOwn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  UseImGuiDialogs();
  int inked = 0, width = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    static int passes = 0;
    if (++passes < 4) return;
    passes = 0;
    width = w;
    for (uint32_t c : px) inked += ((c >> 8) & 255) < 80;
    EndDialog(dialog, 5);
  });
  const DLGTEMPLATE t = DrawModeLike();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, RecordingProc, 0), 5);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  EXPECT_EQ(width, DialogUnitsToPixelsX(t.cx));
  EXPECT_GT(inked, 40);
}


// A dialog of the size (in dialog units) with the caption "test", no close
// box and no controls yet.
DLGTEMPLATE CaptionOnlyTemplate(int cx, int cy) {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = cx;
  t.cy = cy;
  t.caption = "test";
  return t;
}

// A control's dark pixels in the host window's pixels, as offsets from its top-left corner.
std::vector<std::pair<int, int>> ControlInk(HWND control, HWND main, const std::vector<uint32_t>& px, int w, int h) {
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  RECT r{};
  GetWindowRect(control, &r);
  std::vector<std::pair<int, int>> ink;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const int hx = x - origin.x, hy = y - origin.y;
      if (hx < 0 || hy < 0 || hx >= w || hy >= h) continue;
      const uint32_t c = px[size_t(hy) * w + hx];
      if ((((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10 < 160) ink.push_back({x - r.left, y - r.top});
    }
  return ink;
}

// Characters outside the common Japanese set (punctuation, arrows, shapes,
// Greek and Cyrillic letters, the circled and Roman numerals of the NEC rows,
// a second-level kanji) each come out as their own glyph: a character the
// dialog font lacked would be drawn as the same replacement as "?".
TEST(DialogDrawing, ShiftJisSymbolsAreDrawnWithTheirOwnGlyphs) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  const HWND main = shown.Handle();
  shown.ShowPlainFrame(0x2040A0);

  const std::vector<std::string> texts = {"?", "…", "※", "↓", "→",  "○", "●", "■",  "★",  "♪", "∞",
                                          "Ω", "Д", "①", "Ⅰ", "㈱", "℃", "―", "〒", "鰯", "∑", "A"};
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 80;
  t.caption = "「data」フォルダの作成に失敗…";
  for (int i = 0; i < int(texts.size()); ++i)
    t.items.push_back({DlgItemKind::Static, 100 + i, texts[size_t(i)], 0, 8 + (i % 7) * 26, 8 + (i / 7) * 20, 16, 12});
  // Each control's dark pixels, as offsets from its top-left corner.
  std::vector<std::vector<std::pair<int, int>>> inks;
  UseImGuiDialogs();
  int pass = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    if (++pass < 4) return;
    for (int i = 0; i < int(texts.size()); ++i) inks.push_back(ControlInk(GetDlgItem(dialog, 100 + i), main, px, w, h));
    EndDialog(dialog, 1);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, main, RecordingProc, 0), 1);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_EQ(inks.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_GT(inks[i].size(), 3u) << texts[i];
    for (size_t j = 0; j < i; ++j) EXPECT_NE(inks[i], inks[j]) << "text " << i << " is drawn as text " << j;
  }
}

// A listed file name with characters that have no exact Shift-JIS form (〜 ¢
// £ ¬ —) keeps its UTF-8 bytes, which also read as Shift-JIS ("a縲彙" for
// "a〜b"). In a drawn dialog, in a label and in an edit field, it shows as
// listed: as the same name in the characters its Shift-JIS twins read as
// (～ ￠ ￡ ￢ ―), which the dialogs' face draws with the same glyphs.
TEST(DialogDrawing, AKeptNameShowsAsListed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  const std::string listed = testing_support::ListedKeptName(
      dir.path(), reinterpret_cast<const char*>(u8"a\u301C\u00A2\u00A3\u00AC\u2014b.txt"));
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::string twins = "a\x81\x60\x81\x91\x81\x92\x81\xCA\x81\x5C" "b.txt";

  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  const HWND main = shown.Handle();
  shown.ShowPlainFrame(0x2040A0);
  DLGTEMPLATE t = CaptionOnlyTemplate(200, 80);
  // The button takes the focus: neither edit field shows a cursor.
  t.items = {{DlgItemKind::DefPushButton, IDOK, "OK", WS_TABSTOP, 8, 60, 40, 14},
             {DlgItemKind::Static, 100, listed, 0, 8, 8, 90, 12},
             {DlgItemKind::Static, 101, twins, 0, 104, 8, 90, 12},
             {DlgItemKind::Edit, 102, listed, 0, 8, 30, 90, 14},
             {DlgItemKind::Edit, 103, twins, 0, 104, 30, 90, 14}};
  std::vector<std::vector<std::pair<int, int>>> inks;
  UseImGuiDialogs();
  int pass = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    if (++pass < 4) return;
    for (int id = 100; id <= 103; ++id) inks.push_back(ControlInk(GetDlgItem(dialog, id), main, px, w, h));
    EndDialog(dialog, 1);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, main, RecordingProc, 0), 1);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_EQ(inks.size(), 4u);
  EXPECT_GT(inks[0].size(), 20u);
  EXPECT_EQ(inks[0], inks[1]) << "the label";
  EXPECT_EQ(inks[2], inks[3]) << "the edit field";
}

// A text that changes while the dialog is open shows the glyphs of its new
// characters too, not only those the dialog opened with.
TEST(DialogDrawing, ACharacterThatAppearsLaterIsDrawnWithItsGlyph) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  const HWND main = shown.Handle();
  shown.ShowPlainFrame(0x2040A0);
  DLGTEMPLATE t = CaptionOnlyTemplate(100, 40);
  t.items = {{DlgItemKind::Static, 100, "?", 0, 8, 8, 16, 12}, {DlgItemKind::Static, 101, "A", 0, 34, 8, 16, 12}};
  std::vector<std::pair<int, int>> question, changed;
  UseImGuiDialogs();
  int pass = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    ++pass;
    if (pass == 3) SetDlgItemText(dialog, 101, "※");
    if (pass < 6) return;
    question = ControlInk(GetDlgItem(dialog, 100), main, px, w, h);
    changed = ControlInk(GetDlgItem(dialog, 101), main, px, w, h);
    EndDialog(dialog, 1);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, main, RecordingProc, 0), 1);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  EXPECT_GT(changed.size(), 3u);
  EXPECT_NE(changed, question);  // drawn as itself, not as the replacement
}

// A dialog in a window of its own while the game window is not shown (hidden
// here, iconified for a player): a key typed into the game window is not its
// answer (the player may not see the dialog there), and a key let go there is
// let go.
TEST(DialogDrawing, KeysOfTheGameWindowDoNotAnswerADialogInAWindowOfItsOwn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  const HWND main = shown.Handle();
  SDL_Window* game = GetMainSdlWindow();
  SDL_HideWindow(game);
  ReleaseAllKeys();
  SetKeyDown(VK_ESCAPE, true);  // held in the game window as the question came
  UseImGuiDialogs();
  auto key = [&](SDL_Keycode sym, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(game);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  };
  int pass = 0;
  bool own = false;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int w, int h) {
    ++pass;
    if (pass == 4) {
      own = w < 640 && h < 480;  // drawn in its own window, not the game's
      key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
      key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
      key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
    }
    if (pass == 40) EndDialog(dialog, 99);
  });
  EXPECT_EQ(MessageBox(main, "終了しますか？", "終了確認", MB_YESNO), 99) << "answered by the game window's Return";
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  EXPECT_TRUE(own);
  EXPECT_FALSE(GetAsyncKeyState(VK_ESCAPE) & 0x8000);
  ReleaseAllKeys();
}

}  // namespace
