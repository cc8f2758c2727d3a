// A drawn dialog's labels laid out to their texts: a static whose lines wrap
// into more rows than its height holds takes its widest line's width, the
// controls to its right on its rows move right, and the dialog widens when the
// row would come nearer its right edge than the static's left margin, as far
// as the room there is for it.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/static_text_fit.h"

using namespace plat;

namespace {

INT_PTR EndOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
  return 0;
}

// A font whose every byte is 7 pixels wide, in lines 13 high, wrapped by whole
// characters.
DialogTextSize Measure(const std::string& text, int wrapWidth) {
  const int width = int(text.size()) * 7;
  const int perLine = wrapWidth > 0 ? std::max(1, wrapWidth / 7) : int(text.size());
  const int lines = std::max(1, (int(text.size()) + perLine - 1) / perLine);
  return {lines > 1 ? perLine * 7 : width, lines * 13};
}

// A control's rectangle in its dialog's client area.
RECT InDialog(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  POINT o{0, 0};
  ClientToScreen(dialog, &o);
  return {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
}

TEST(FitStaticTexts, ALabelTakesTheWidthOfItsTextAndMovesWhatIsBesideIt) {
  // Dialog units to pixels: x 7/4, y 3/2 (the x units here are multiples of 4).
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 160;  // 280 pixels
  t.cy = 110;
  t.items = {
      {DlgItemKind::Static, 20, "0123456789AB", 0, 8, 8, 40, 8},        // 84 in 14..84, one row
      {DlgItemKind::Edit, 10, "", WS_TABSTOP, 52, 6, 40, 14},            // 91..161, on its rows
      {DlgItemKind::Static, 21, std::string(40, 'w'), 0, 8, 30, 60, 24},  // 280 in 14..119, two rows
      {DlgItemKind::Static, 22, "short", 0, 8, 60, 60, 8},               // fits
      {DlgItemKind::Static, 23, std::string(20, 'x'), 0, 8, 72, 60, 24},  // wraps into its two rows
      {DlgItemKind::DefPushButton, IDOK, "OK", WS_TABSTOP, 60, 90, 40, 14},
  };
  UseScriptedDialogs();
  ClearDialogScripts();
  PushDialogScript([&](HWND dialog, int) {
    RECT before{};
    GetClientRect(dialog, &before);
    EXPECT_EQ(before.right, 280);
    EXPECT_TRUE(FitStaticTexts(dialog, Measure, 1000));
    EXPECT_EQ(InDialog(dialog, 20).right, 14 + 84 + 1);
    EXPECT_EQ(InDialog(dialog, 10).left, 14 + 84 + 1 + 3);  // a gap of 3 after the label
    EXPECT_EQ(InDialog(dialog, 10).right - InDialog(dialog, 10).left, 70);
    EXPECT_EQ(InDialog(dialog, 21).right, 14 + 280 + 1);
    EXPECT_EQ(InDialog(dialog, 22).right, 14 + 105);
    EXPECT_EQ(InDialog(dialog, 23).right, 14 + 105);
    EXPECT_EQ(InDialog(dialog, IDOK).left, 105);
    RECT after{};
    GetClientRect(dialog, &after);
    EXPECT_EQ(after.right, 14 + 280 + 1 + 14);  // the static's left margin kept on its right
    EXPECT_FALSE(FitStaticTexts(dialog, Measure, 1000));  // laid out: nothing moves again
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, EndOnOk, 0), IDOK);

  // With room for a client area of 300 pixels only, the long line takes what
  // there is (its margins kept) and wraps in it.
  PushDialogScript([&](HWND dialog, int) {
    EXPECT_TRUE(FitStaticTexts(dialog, Measure, 300));
    EXPECT_EQ(InDialog(dialog, 21).right, 300 - 14);
    RECT after{};
    GetClientRect(dialog, &after);
    EXPECT_EQ(after.right, 300);
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, EndOnOk, 0), IDOK);
  EXPECT_EQ(PendingDialogScripts(), 0);
}

}  // namespace
