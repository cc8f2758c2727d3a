// The dialog framework: cDlg binds a cWnd to a dialog resource, keeps a list of
// control wrappers that tie dialog items to program values (data exchange), and
// installs the keyboard hook cHook that hands the keys of the active dialog to
// the dialog while input-method composition passes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/wnd/wnd.h"
#include "foundation/containers.h"
#include "platform/dialog/dialog.h"
#include "platform/window/keyboard_hook.h"

class cDlg;

// The program-wide list of modeless windows and control windows, so that they
// can be hidden or disabled together.
class cWindowList {
 public:
  cList<cWnd*> m_Wnd;
  cList<plat::HWND> m_Ctrl;
  void ShowAll(int show);
  void EnableAll(int enable);
};
extern cWindowList WindowList;

// A control wrapper: ties a dialog item to a program value.
class cDlgCtrl {
 public:
  virtual ~cDlgCtrl() = default;
  virtual void Enable(int enable);
  virtual void DataToControl() {}
  virtual void ControlToData() {}
  virtual void OnChange() {}
  virtual int OnNotify(plat::WPARAM, plat::LPARAM) { return 0; }
  // Offered WM_HSCROLL and WM_VSCROLL; 1 when handled.
  virtual int OnScroll(plat::UINT, plat::WPARAM, plat::LPARAM) { return 0; }
  virtual void Unused() {}
  virtual void OnRefresh() {}
  virtual void OnKillFocus() {}
  virtual void OnRedraw() {}
  virtual void OnKey(plat::WPARAM /*key*/, plat::LPARAM /*lParam*/, int /*ctrl*/) {}

  void Attach(cDlg* dlg, int id);
  void SetText(const char* text);
  void Move(int width, int height);

  cDlg* m_pDlg = nullptr;
  plat::HWND m_hDlg = nullptr;
  int m_nId = 0;
  plat::HWND m_hWnd = nullptr;
  int m_nType = -1;
  void* m_pValue = nullptr;
  int m_nValue = 0;  // radio buttons: the value they stand for
  plat::POINT m_ptPos{0, 0};
  std::string m_strTip;  // always empty: no tooltip is made
};

// Type 0: a push button.
class cDlgButton : public cDlgCtrl {
 public:
  explicit cDlgButton(int id) { m_nType = 0, m_nId = id; }
};

// Type 1: a static text.
class cDlgStatic : public cDlgCtrl {
 public:
  explicit cDlgStatic(int id) { m_nType = 1, m_nId = id; }
};

// Type 5: a check box bound to an int.
class cDlgCheckBox : public cDlgCtrl {
 public:
  cDlgCheckBox(int id, int32_t* value) { m_nType = 5, m_nId = id, m_pValue = value; }
  void DataToControl() override;
  void ControlToData() override;
};

// Type 6: a radio button bound to an int, standing for one value of it.
class cDlgRadioButton : public cDlgCtrl {
 public:
  cDlgRadioButton(int id, int32_t* value, int standsFor) { m_nType = 6, m_nId = id, m_pValue = value, m_nValue = standsFor; }
  void DataToControl() override;
  void ControlToData() override;
};

struct cDlgEditSettings {
  uint16_t m_nId = 0;
  std::string* m_pStr = nullptr;
  int m_nByteLimit = 0;   // 0: 4096
  int m_nLineChars = 0;   // characters per line, 0: 1024
  int m_nLines = 0;       // 0: 32
  int m_bFullWidth = 0;   // a double-byte character counts as one character
  int m_anExtra[4] = {};  // kept for the dialog
};

// Type 2: an edit bound to a string, with line and per-line limits.
class cDlgEdit : public cDlgCtrl {
 public:
  cDlgEdit() { m_nType = 2; }
  void Init(cDlg* dlg, const cDlgEditSettings& settings);
  void OnChange() override;
  void DataToControl() override;
  void ControlToData() override;
  // The most bytes the text may hold (the full-width limit counts characters, two bytes each).
  int ByteLimit() const;

  cDlgEditSettings m_Set;
  std::string m_strLast;  // the last accepted text
  plat::DWORD m_dwSelStart = 0, m_dwSelEnd = 0;

 private:
  void Change(bool initialising);
  int m_bInChange = 0;
};

struct cDlgScrollSettings {
  int m_nId = 0;
  plat::HWND m_hTarget = nullptr;  // null: the control itself (SB_CTL)
  int m_nBar = plat::SB_CTL;
  int m_nMin = 0, m_nMax = 0, m_nPage = 0;
  int m_bRedraw = 1;
};

// Type 11: a scroll bar.
class cDlgScroll : public cDlgCtrl {
 public:
  cDlgScroll() { m_nType = 11; }
  void Attach(cDlg* dlg, const cDlgScrollSettings& settings);
  plat::WNDPROC m_pSavedProc = nullptr;
};

// The keyboard hook that serves a dialog window.
class cHook {
 public:
  ~cHook();
  bool Install(plat::HWND window, int ctrlFlag);
  void Remove();
  static bool Exists();
  plat::HWND m_hWnd = nullptr;
  int m_bCtrl = 0;
  static plat::HHOOK s_hHook, s_hHook2;
  static int s_bCtrlDown;
};

class cDlg : public cWnd {
 public:
  ~cDlg() override;
  int OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The dialog-procedure entry: the dispatcher, then WM_DESTROY answers 1 and
  // WM_CLOSE ends the dialog with 0.
  plat::LRESULT OnEntry(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;
  virtual int DlgProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  virtual void RefreshCombos();
  int OnCreate() override { return OnInit(); }
  virtual int OnInit();

  void Attach(int resourceId, cWnd* owner, cWindowList* windowList);
  // flags: bit 2 hides and bit 4 disables the windows of the list meanwhile.
  plat::INT_PTR DoModal(int flags);
  void End(plat::INT_PTR result);
  void DataToControls();
  void ControlsToData();
  void AddCtrl(cDlgCtrl* ctrl) { m_vCtrl.push_back(ctrl); }

  cWnd* m_pOwner = nullptr;
  int m_bModeless = 0;
  int m_nModalFlags = 0;
  plat::INT_PTR m_nResult = 0;
  std::vector<cDlgCtrl*> m_vCtrl;  // attach order; not owned
  int m_bUpdating = 0;
  plat::WNDPROC m_pSavedProc = nullptr;
  cDlgScroll m_HScroll, m_VScroll;
  cHook m_Hook;
  int m_bInit = 0;
  plat::HWND m_hFocusCtrl = nullptr;

  // The dialog procedure DoModal runs the dialog with: null for StaticDlgProc.
  // A dialog class with a procedure of its own forwards through ForwardTo.
  plat::DLGPROC m_pDlgProc = nullptr;

  static plat::INT_PTR StaticDlgProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  // Hands a message to the dialog object (bound to the window being made by
  // its DoModal on the first message); 0 for a window not its own.
  static plat::INT_PTR ForwardTo(cDlg* dlg, plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                 plat::LPARAM lParam);
};

// The first control of the list with the id; none is fatal (quit flag, WM_CLOSE).
cDlgCtrl* FindCtrlById(std::vector<cDlgCtrl*>& list, unsigned id);

// The message the keyboard hook posts for the keys a dialog handles as scrolling.
inline constexpr plat::UINT WM_DLG_HOOKKEY = 2024;
