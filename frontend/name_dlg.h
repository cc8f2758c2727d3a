// The ranking-name dialog (template 102): the player types the name, up to
// three characters, that the rankings register. Opened by the window thread
// for message 1025, which the options scene sends (to edit Option.dat's
// registered name) and the stage sends when it registers a play (to edit its
// registration name).
#pragma once

#include <string>
#include <vector>

#include "frontend/front_dlg.h"

class cNameDlg : public cFrontDlg<cNameDlg> {
 public:
  // Placed on the game window (a 100 x 65-unit box; the mouse 20 pixels below
  // its centre), bound to the name of NameDialogTarget.
  cNameDlg(int resourceId, plat::HWND gameWindow);
  ~cNameDlg() override;

  int OnInit() override;
  int OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

  // The edit of control 1003, when the name is bound (at most one).
  std::vector<cDlgEdit> m_vEdit;
};

// The name the dialog edits: Option.dat's registered name while the options
// scene runs (game mode 5), else the live stage's registration name, else
// none (the box starts empty and its text is dropped).
std::string* NameDialogTarget();

// The hooks of message 1025: the modal run (1 after OK, 0 when closed) and the done flag.
int RunNameDialog(plat::HWND gameWindow);
void SetNameDialogDone();
