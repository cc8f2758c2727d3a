/*
 * Asks under which of two names a replay is to be saved and hands the chosen path back.
 * RunReplaySaveDialog runs the dialog modally; OnInit builds both names from the stage in play and
 * shows them, and OnCommand copies the path of the pressed button to the caller's string. The
 * number given to End tells the outcome: 1 for a chosen name, 0 for cancel. Nothing is written to
 * disk here.
 */
#include "frontend/replay_save_dlg.h"

#include <cstring>

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "project/stage_globals.h"
#include "resources/replay_save_dialog.h"
#include "stage/replay_names.h"

using namespace plat;

cReplaySaveNames g_ReplaySaveNames;

namespace {

constexpr int kUnitsW = 290, kUnitsH = 170, kCursorOffset = -80;

// Texts by language (Japanese, English).
struct ReplaySaveTexts {
  const char* title[2];     // current play, previous play
  const char* question[2];  // current play, previous play
  const char* cleared;      // %s: the cleared file name
  const char* notCleared;   // %s: the not-cleared file name
  const char* cancel;
};

// The index is the English flag as 0 or 1. The cleared and notCleared texts must each keep exactly
// one %s, as OnInit formats them with a single name.
const ReplaySaveTexts kTexts[2] = {
    {{"今回のプレイを保存", "1つ前のプレイを保存"},
     {"今回のプレイを保存しますか？", "1つ前のプレイを保存しますか？"},
     "ステージクリアしたリプレイデータとして保存\nファイル名： %s",
     "ステージクリアしていないリプレイデータとして保存\nファイル名： %s",
     "キャンセル"},
    {{"Save the Current Play", "Save the Previous Play"},
     {"Save the current play?", "Save the previous play?"},
     "Save as cleared replay (passed replay)\nFile name: %s",
     "Save as not cleared replay (not passed replay)\nFile name: %s",
     "Cancel"},
};

// The path for the cleared flag and its file name; both empty when no name can be built.
void MakeName(int cleared, std::string& path, std::string& name) {
  path.clear();
  name.clear();
  MakeReplayFileName(path, g_PlayStage.m_strPath, cleared);
  // A path that would not fit the caller's buffer with its ending zero is dropped. The name is
  // taken afterwards, so both become empty together.
  if (path.size() >= size_t(kFileNameSize)) path.clear();
  name = path;
  StripPath(name);
}

}  // namespace

// Any which other than 1 becomes 0, which keeps m_nWhich a valid index into the title and question
// pairs.
cReplaySaveDlg::cReplaySaveDlg(int resourceId, HWND gameWindow, int which, std::string* result)
    : m_pResult(result),
      m_nWhich(which == 1 ? 1 : 0),
      m_Question(IDC_REPLAY_SAVE_QUESTION),
      m_Cleared(IDC_REPLAY_SAVE_CLEARED),
      m_NotCleared(IDC_REPLAY_SAVE_NOT_CLEARED),
      m_Cancel(IDC_REPLAY_SAVE_CANCEL) {
  m_bModeless = 0;
  Init(resourceId, gameWindow, &WindowList);
  SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
  PlaceFrontDlg(*this, gameWindow, kUnitsW, kUnitsH, kCursorOffset);
  // These pointers lead to the dialog's own members, so a copied dialog would still point at the
  // controls of the first.
  m_vWrappers = {&m_Question, &m_Cleared, &m_NotCleared, &m_Cancel};
}

cReplaySaveDlg::~cReplaySaveDlg() { DestroyFrontDlg(*this); }

int cReplaySaveDlg::OnInit() {
  cDlg::OnInit();
  // The wrappers must be attached before the texts below are set through them.
  for (cDlgCtrl* c : m_vWrappers) {
    c->Attach(this, c->m_nId);
    AddCtrl(c);
  }
  DataToControls();

  cReplaySaveNames& n = g_ReplaySaveNames;
  MakeName(1, n.m_strClearedPath, n.m_strClearedName);
  MakeName(0, n.m_strNotClearedPath, n.m_strNotClearedName);

  const ReplaySaveTexts& t = kTexts[g_SysIni.m_nEnglish ? 1 : 0];
  SetWindowText(m_hWnd, t.title[m_nWhich]);
  std::string text;
  FindCtrlById(m_vWrappers, IDC_REPLAY_SAVE_QUESTION)->SetText(t.question[m_nWhich]);
  FormatString(text, t.cleared, n.m_strClearedName.c_str());
  FindCtrlById(m_vWrappers, IDC_REPLAY_SAVE_CLEARED)->SetText(text.c_str());
  FormatString(text, t.notCleared, n.m_strNotClearedName.c_str());
  FindCtrlById(m_vWrappers, IDC_REPLAY_SAVE_NOT_CLEARED)->SetText(text.c_str());
  FindCtrlById(m_vWrappers, IDC_REPLAY_SAVE_CANCEL)->SetText(t.cancel);
  m_bInit = 1;
  return 1;
}

int cReplaySaveDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  cDlg::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_REPLAY_SAVE_CLEARED:
    case IDC_REPLAY_SAVE_NOT_CLEARED: {
      ControlsToData();
      const bool cleared = LOWORD(wParam) == IDC_REPLAY_SAVE_CLEARED;
      // The result is set only for the two save buttons and before End, so cancelling leaves the
      // caller's string as it was.
      if (m_pResult) *m_pResult = cleared ? g_ReplaySaveNames.m_strClearedPath : g_ReplaySaveNames.m_strNotClearedPath;
      End(1);
      break;
    }
    case IDC_REPLAY_SAVE_CANCEL:
      End(0);
      break;
    default:
      break;
  }
  return 1;
}

// The buffer behind name must hold kFileNameSize bytes; a null name skips the copy, and cancelling
// leaves it untouched. If no path could be built, the return is still 1 but name is empty.
int RunReplaySaveDialog(HWND gameWindow, int which, char* name) {
  std::string chosen;
  cReplaySaveDlg dlg(IDD_REPLAY_SAVE, gameWindow, which, &chosen);
  if (dlg.DoModal(0) != 1) return 0;
  if (name) {
    // Zeroing the whole buffer and copying at most kFileNameSize - 1 bytes keeps the text
    // terminated.
    std::memset(name, 0, kFileNameSize);
    std::memcpy(name, chosen.c_str(), std::min(chosen.size(), size_t(kFileNameSize - 1)));
  }
  return 1;
}
