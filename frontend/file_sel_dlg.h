// The file-selection host (dialog 104): never shown, it runs the open or save
// chooser with the program's folder, title and filter for its mode and hands
// the chosen path back. The window thread opens it for messages 1026 (a stage
// file), 1027 (a replay to load) and 1028 (a replay to save).
#pragma once

#include "frontend/front_dlg.h"

enum eFileSelMode : int { kFileSelLoadStage, kFileSelLoadReplay, kFileSelSaveReplay };

class cFileSelDlg : public cFrontDlg<cFileSelDlg> {
 public:
  // name: the caller's 260-byte buffer; in: the name proposed for saving;
  // out: the chosen path, empty when nothing was chosen.
  cFileSelDlg(int resourceId, plat::HWND owner, char* name, int mode);
  ~cFileSelDlg() override;

  int OnInit() override;

  // The result (cDlg's m_nResult) is 1 when a file was chosen.
  char* m_pName;
  int m_nMode;
};

// The hook of messages 1026 to 1028: 1 when a file was chosen.
int RunFileSelDialog(plat::HWND owner, int mode, char* name);
