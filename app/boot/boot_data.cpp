#include "app/boot/boot_data.h"

#include "app/ini/system_ini.h"
#include "foundation/player_file_read.h"
#include "platform/window/window.h"

using namespace plat;

cBootData BootData;

void cBootData::Declare(int) {
  AddMember32(&m_nDrawMode);
  AddMember32(&m_bNoAsk);
}

void cBootData::Load(cDataFile& file) {
  cRecord::Load(file);
  // (no checks of its own)
}

namespace {

GameTitleSource g_titleSource = nullptr;

enum : int {
  IDC_BITMAP = 1075,
  IDC_GROUP = 1006,
  IDC_DIRECT3D = 1002,
  IDC_DIRECTDRAW = 1003,
  IDC_NOTE = 1005,
  IDC_NOASK = 1004,
  IDC_START = 1000,
  IDC_CANCEL = 1001,
};

}  // namespace

void SetGameTitleSource(GameTitleSource source) { g_titleSource = source; }

void RegisterDrawModeTemplate() {
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  t.cx = 222;
  t.cy = 171;
  t.items = {
      {DlgItemKind::Bitmap, IDC_BITMAP, "", 0, 7, 7, 20, 21},
      {DlgItemKind::GroupBox, IDC_GROUP, "描画モード", 0, 36, 8, 176, 52},
      {DlgItemKind::AutoRadioButton, IDC_DIRECT3D, "Direct3D", WS_GROUP | WS_TABSTOP, 50, 22, 150, 12},
      {DlgItemKind::AutoRadioButton, IDC_DIRECTDRAW, "DirectDraw", 0, 50, 40, 150, 12},
      {DlgItemKind::Static, IDC_NOTE, "詳細な設定は環境設定ファイル「System.ini」で行って下さい。", 0, 12, 70, 198, 24},
      {DlgItemKind::AutoCheckBox, IDC_NOASK, "次回からこのダイアログを表示しない", WS_GROUP | WS_TABSTOP, 12, 104, 198, 12},
      {DlgItemKind::DefPushButton, IDC_START, "ゲーム開始", WS_GROUP | WS_TABSTOP, 24, 136, 80, 20},
      {DlgItemKind::PushButton, IDC_CANCEL, "ゲーム中止", WS_TABSTOP, 118, 136, 80, 20},
  };
  t.cancelId = IDC_CANCEL;
  RegisterDialogTemplate(IDD_DRAWMODE, t);
}

cDrawModeDlg::cDrawModeDlg(int resourceId, cWnd* owner, int modal, cWindowList* windowList)
    : m_Direct3D(IDC_DIRECT3D, &BootData.m_nDrawMode, 1),
      m_DirectDraw(IDC_DIRECTDRAW, &BootData.m_nDrawMode, 0),
      m_NoAsk(IDC_NOASK, &BootData.m_bNoAsk),
      m_Note(IDC_NOTE) {
  m_bModeless = modal ? 0 : 1;
  Attach(resourceId, owner, windowList);
  SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  // The middle of the 640x480 area of the owner's stored position.
  const POINT base = owner ? owner->m_ptLast : POINT{0, 0};
  m_ptPlace = {base.x + (320 - 187), base.y + (240 - 136)};
  m_pOwnerWnd = nullptr;  // placed at the stored position, not on the owner
  SetCursorPos(int(m_ptPlace.x + 181.9), int(m_ptPlace.y + 198.9));
  m_vRadio = {&m_Direct3D, &m_DirectDraw};
  m_vCheck = {&m_NoAsk};
  m_vStatic = {&m_Note};
}

int cDrawModeDlg::OnInit() {
  cDlg::OnInit();
  if (g_titleSource) {
    if (const char* title = g_titleSource()) SetText(title);
  }
  for (std::vector<cDlgCtrl*>* list : {&m_vRadio, &m_vCheck, &m_vStatic})
    for (cDlgCtrl* c : *list) {
      c->Attach(this, c->m_nId);
      AddCtrl(c);
    }
  DataToControls();
  if (g_SysIni.m_nEnglish) {
    SetDlgItemText(m_hWnd, IDC_GROUP, "Drawing mode");
    SetDlgItemText(m_hWnd, IDC_START, "Start");
    SetDlgItemText(m_hWnd, IDC_CANCEL, "Cancel");
    if (cDlgCtrl* note = FindCtrlById(m_vStatic, IDC_NOTE)) note->SetText("Configure the detail settings at \"System.ini\".");
    if (cDlgCtrl* noAsk = FindCtrlById(m_vCheck, IDC_NOASK)) noAsk->SetText("Do not ask this dialog again");
  }
  m_bInit = 1;
  return 1;
}

// Boot.dat is saved once the dialog is gone: a box telling that it could not
// be saved comes after it, not over it. The player's start keeps the choice:
// a refused Boot.dat is set aside for it.
INT_PTR cDrawModeDlg::Ask() {
  m_bPlayerCancelled = false;
  const INT_PTR result = DoModal(0);
  if (result == IDOK) SavePlayerRecord(BootData, kBootDataFile, PlayerSave::Asked);
  return result;
}

// The close box ends the dialog as Cancel does (WM_CLOSE ends it with 0).
int cDrawModeDlg::DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) m_bPlayerCancelled = true;
  return cDlg::DlgProc(window, message, wParam, lParam);
}

int cDrawModeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDlg::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_START:
      ControlsToData();
      End(IDOK);
      break;
    case IDC_CANCEL:
      m_bPlayerCancelled = !DialogAnsweredForNobody(m_hWnd);
      End(0);
      break;
    default: break;
  }
  return 1;
}
