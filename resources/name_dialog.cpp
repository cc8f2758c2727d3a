#include "resources/name_dialog.h"

#include "platform/dialog/dialog_template.h"
#include "platform/window/window.h"

using namespace plat;

void RegisterNameDialogTemplate() {
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;  // no caption, no title
  t.cx = 110;
  t.cy = 65;
  t.items = {
      // The canvas: an empty picture static (nothing is drawn in it).
      {DlgItemKind::Bitmap, IDC_NAME_CANVAS, "", 0, 7, 7, 20, 21},
      {DlgItemKind::Edit, IDC_NAME_EDIT, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 75, 12, 24, 14},
      {DlgItemKind::DefPushButton, IDC_NAME_OK, "OK", WS_TABSTOP, 30, 35, 50, 18},
      {DlgItemKind::Static, IDC_NAME_LABEL, "登録名(3文字まで)", 0, 15, 15, 56, 16},
  };
  RegisterDialogTemplate(IDD_NAME, t);
}
