// The room a static text of a drawn dialog takes when a line of it is wider
// than the control: the free room to its right, in pixels from its left edge.
#include <gtest/gtest.h>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/static_text_room.h"

using namespace plat;

namespace {

INT_PTR EndOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
  return 0;
}

TEST(StaticTextRoom, ReachesTheNextControlTheGroupBoxOrTheMargin) {
  // 160 dialog units wide: 280 pixels (x 7/4; the units here are all multiples of 4).
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 160;
  t.cy = 110;
  t.items = {
      {DlgItemKind::Static, 20, "a label", 0, 8, 8, 40, 10},               // 14 to 84
      {DlgItemKind::Edit, 10, "", WS_TABSTOP, 60, 6, 40, 14},              // from 105, on its rows
      {DlgItemKind::Static, 21, "alone on its rows", 0, 8, 30, 60, 10},    // 14 to 119
      {DlgItemKind::GroupBox, 22, "group", 0, 4, 50, 100, 30},             // 7 to 182
      {DlgItemKind::Static, 23, "in the group", 0, 12, 62, 48, 10},        // 21 to 105
      {DlgItemKind::Static, 24, "a button inside it", 0, 8, 88, 60, 10},   // 14 to 119
      {DlgItemKind::DefPushButton, IDOK, "OK", WS_TABSTOP, 40, 88, 40, 14},  // from 70
  };
  UseScriptedDialogs();
  ClearDialogScripts();
  struct Case {
    int id, room;
  } cases[] = {
      {20, 105 - 2 - 14},  // up to a gap before the edit
      {21, 280 - 14 - 14},  // the dialog's edge less its own left margin
      {23, 182 - 2 - 21},  // inside the group box
      {24, 105},           // a control begins inside it: its own width
  };
  PushDialogScript([&](HWND dialog, int) {
    for (const Case& c : cases) EXPECT_EQ(StaticTextRoom(GetDlgItem(dialog, c.id)), c.room) << c.id;
    ClickItem(dialog, IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, EndOnOk, 0), IDOK);
  EXPECT_EQ(PendingDialogScripts(), 0);
}

}  // namespace
