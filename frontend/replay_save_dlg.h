// The replay-save dialog (template 105): asks whether the current play (F1) or
// the previous one (F2) is saved as a replay, under the cleared name (ending in
// "_CLEAR_") or the not-cleared one. The window thread opens it for message
// 1033 and writes the chosen file afterwards.
#pragma once

#include <string>
#include <vector>

#include "frontend/front_dlg.h"

// The two names the dialog offers, shared by the program: each full path and
// its file name alone. Empty when a name could not be built.
struct cReplaySaveNames {
  std::string m_strClearedPath, m_strClearedName;
  std::string m_strNotClearedPath, m_strNotClearedName;
};
extern cReplaySaveNames g_ReplaySaveNames;

class cReplaySaveDlg : public cFrontDlg<cReplaySaveDlg> {
 public:
  // which: 0 the current play, 1 the previous play. result: receives the
  // chosen path (left alone on cancel). Placed on the game window (290 x 170
  // units; the mouse 80 pixels above its centre).
  cReplaySaveDlg(int resourceId, plat::HWND gameWindow, int which, std::string* result);
  ~cReplaySaveDlg() override;

  int OnInit() override;
  int OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

  std::string* m_pResult;
  int m_nWhich;
  // The wrappers in list order: the question, then the cleared,
  // not-cleared and cancel buttons.
  cDlgStatic m_Question;
  cDlgButton m_Cleared, m_NotCleared, m_Cancel;
  std::vector<cDlgCtrl*> m_vWrappers;
};

// The hook of message 1033: 1 with the chosen path in name (260 bytes), 0
// after cancel or closing.
int RunReplaySaveDialog(plat::HWND gameWindow, int which, char* name);
