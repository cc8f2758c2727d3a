#include "resources/replay_save_dialog.h"

#include "platform/dialog/dialog_template.h"
#include "platform/window/window.h"

using namespace plat;

void RegisterReplaySaveDialogTemplate() {
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "リプレイの保存";
  t.cx = 290;
  t.cy = 170;
  // The button texts are sample names: the dialog always puts the real ones in.
  t.items = {
      // The canvas: an empty picture static (nothing is drawn in it).
      {DlgItemKind::Bitmap, IDC_REPLAY_SAVE_CANVAS, "", 0, 7, 7, 20, 21},
      {DlgItemKind::PushButton, IDC_REPLAY_SAVE_CLEARED, "ステージクリアしたリプレイデータとして保存\nファイル名： sample_CLEAR_.rpl4_988",
       BS_MULTILINE | WS_TABSTOP, 15, 40, 260, 36},
      {DlgItemKind::DefPushButton, IDC_REPLAY_SAVE_NOT_CLEARED,
       "ステージクリアしていないリプレイデータとして保存\nファイル名： sample.rpl4_988", BS_MULTILINE | WS_TABSTOP, 15, 85,
       260, 36},
      {DlgItemKind::PushButton, IDC_REPLAY_SAVE_CANCEL, "キャンセル", WS_TABSTOP, 15, 130, 260, 24},
      {DlgItemKind::Static, IDC_REPLAY_SAVE_QUESTION, "今回のプレイを保存しますか？", 0, 20, 20, 243, 8},
  };
  t.cancelId = IDC_REPLAY_SAVE_CANCEL;
  RegisterDialogTemplate(IDD_REPLAY_SAVE, t);
}
