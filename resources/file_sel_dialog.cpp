#include "resources/file_sel_dialog.h"

#include "platform/dialog/dialog_template.h"
#include "platform/window/window.h"

using namespace plat;

void RegisterFileSelDialogTemplate() {
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "ファイルの選択";
  t.cx = 53;
  t.cy = 35;
  // The canvas: an empty picture static (nothing is drawn in it).
  t.items = {{DlgItemKind::Bitmap, IDC_FILE_SEL_CANVAS, "", 0, 7, 7, 20, 21}};
  RegisterDialogTemplate(IDD_FILE_SEL, t);
}
