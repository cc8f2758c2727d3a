// What the front end's dialogs (ranking name, replay save, file selection)
// share on top of the dialog framework: each class's current-dialog pointer
// and its own dialog procedure forwarding to that object, the placement on
// the game window with the mouse moved onto the dialog, and the clean-up of a
// modeless dialog at destruction. Only one dialog of each class exists at a
// time.
#pragma once

#include "app/dlg/dlg.h"

// The dialog's place for a box of unitsW x unitsH dialog units: centred on
// the game window (its left and top plus half its client size), or on
// (320, 240) without it; the mouse goes to the box's centre, cursorOffset
// pixels lower.
void PlaceFrontDlg(cDlg& dlg, plat::HWND gameWindow, int unitsW, int unitsH, int cursorOffset);

// A modeless dialog whose window still exists is ended and taken off its
// window list; "ウインドウの破棄に失敗！" when the list holds no entry for it.
// The most derived destructor calls it before its members go.
void DestroyFrontDlg(cDlg& dlg);

template <typename T>
class cFrontDlg : public cDlg {
 public:
  // The dialog of this class that exists now (null when none).
  static cDlg* s_pCurrent;

  static plat::INT_PTR StaticDlgProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    return cDlg::ForwardTo(s_pCurrent, window, message, wParam, lParam);
  }

 protected:
  cFrontDlg() {
    s_pCurrent = this;
    m_pDlgProc = StaticDlgProc;
  }
  ~cFrontDlg() override {
    if (s_pCurrent == this) s_pCurrent = nullptr;
  }
};

template <typename T>
cDlg* cFrontDlg<T>::s_pCurrent = nullptr;
