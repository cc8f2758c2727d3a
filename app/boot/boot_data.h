// "user_data\Boot.dat": the drawing mode chosen at start-up and the wish not to
// be asked again; and the drawing-mode dialog (resource 103) that asks for them.
#pragma once

#include <cstdint>

#include "app/dlg/dlg.h"
#include "foundation/record.h"

inline constexpr const char* kBootDataFile = "user_data\\Boot.dat";
inline constexpr int IDD_DRAWMODE = 103;

class cBootData : public cRecord {
 public:
  int32_t m_nDrawMode = 1;  // 1 Direct3D, 0 DirectDraw
  int32_t m_bNoAsk = 0;     // 1: start-up uses the stored mode without asking

  cBootData() {
    Reset();
    m_nDrawMode = 1;
    m_bNoAsk = 0;
  }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
extern cBootData BootData;

// Registers the template of dialog 103.
void RegisterDrawModeTemplate();

// The caption of dialog 103 is the game title of the project's system data;
// start-up hands it over once that data is loaded (null: the caption stays).
using GameTitleSource = const char* (*)();
void SetGameTitleSource(GameTitleSource source);

class cDrawModeDlg : public cDlg {
 public:
  // resourceId 103, the owner (the main window), modal 1, the window list.
  cDrawModeDlg(int resourceId, cWnd* owner, int modal, cWindowList* windowList);
  // Runs the dialog modally; after Start, saves the choice to Boot.dat.
  plat::INT_PTR Ask();
  // The player ended it: Cancel (a click, Escape) or the close box; not an
  // answer given for nobody (the dialog unseen, the program closing).
  bool CancelledByPlayer() const { return m_bPlayerCancelled; }
  int OnInit() override;
  int OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  int DlgProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

  std::vector<cDlgCtrl*> m_vRadio;
  std::vector<cDlgCtrl*> m_vCheck;
  std::vector<cDlgCtrl*> m_vStatic;

 private:
  cDlgRadioButton m_Direct3D, m_DirectDraw;
  cDlgCheckBox m_NoAsk;
  cDlgStatic m_Note;
  bool m_bPlayerCancelled = false;
};
