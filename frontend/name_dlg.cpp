#include "frontend/name_dlg.h"

#include "app/ini/system_ini.h"
#include "app/scene/scene_mgr.h"
#include "project/progress_globals.h"
#include "resources/name_dialog.h"
#include "stage/front_link.h"

using namespace plat;

namespace {

constexpr int kOptionsGameMode = 5;
constexpr int kNameChars = 3;
// The place is worked out for a 100 x 65-unit box although the template is
// 110 units wide: the dialog sits a little right of the window's centre.
constexpr int kPlaceUnitsW = 100, kPlaceUnitsH = 65, kCursorOffset = 20;

}  // namespace

std::string* NameDialogTarget() {
  if (g_SceneMgr.m_nGameMode == kOptionsGameMode) return &g_OptionData.m_strRankName;
  return LiveStageRankName();
}

cNameDlg::cNameDlg(int resourceId, HWND gameWindow) {
  m_bModeless = 0;
  Init(resourceId, gameWindow, &WindowList);
  SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  PlaceFrontDlg(*this, gameWindow, kPlaceUnitsW, kPlaceUnitsH, kCursorOffset);
  if (std::string* target = NameDialogTarget()) {
    cDlgEdit edit;
    edit.m_Set.m_nId = IDC_NAME_EDIT;
    edit.m_Set.m_pStr = target;
    // Three characters, a double-byte one counting as one; one line.
    edit.m_Set.m_nByteLimit = kNameChars;
    edit.m_Set.m_nLineChars = kNameChars;
    edit.m_Set.m_nLines = 1;
    edit.m_Set.m_bFullWidth = 1;
    m_vEdit.push_back(edit);
  }
}

cNameDlg::~cNameDlg() { DestroyFrontDlg(*this); }

int cNameDlg::OnInit() {
  cDlg::OnInit();
  for (cDlgEdit& edit : m_vEdit) {
    edit.Init(this, edit.m_Set);
    AddCtrl(&edit);
  }
  DataToControls();
  const HWND box = GetDlgItem(m_hWnd, IDC_NAME_EDIT);
  SetFocus(box);
  SendMessage(box, EM_SETSEL, 0, -1);
  if (g_SysIni.m_nEnglish) SetDlgItemText(m_hWnd, IDC_NAME_LABEL, "     Name");
  m_bInit = 1;
  return 0;  // the focus is set
}

int cNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDlg::OnCommand(wParam, lParam);
  if (LOWORD(wParam) == IDC_NAME_OK) {
    ControlsToData();
    End(1);
  }
  return 1;
}

int RunNameDialog(HWND gameWindow) {
  cNameDlg dlg(IDD_NAME, gameWindow);
  return int(dlg.DoModal(0));
}

void SetNameDialogDone() { bNameDialogDone = 1; }
