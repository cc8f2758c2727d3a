// The program's window framework: cWnd keeps a window's geometry (client size,
// frames, position, a view area with optional scroll bars and bars), dispatches
// messages to virtual handlers and tracks the mouse (cMouse). The main window
// and the dialogs derive from it.
#pragma once

#include <string>

#include "platform/window/window.h"

class cWindowList;

// The mouse as a window sees it: the cursor in view coordinates and the held,
// pressed and released flags of both buttons.
class cMouse {
 public:
  int m_nX = 0, m_nY = 0;
  int m_bLHold = 0, m_bRHold = 0;
  int m_bLPush = 0, m_bRPush = 0;
  int m_bLRelease = 0, m_bRRelease = 0;
  // mask 1: held; 2: pressed (once per press); 4: released since the last call.
  void Update(int mask);
  // The program-wide memory of the buttons (tests start clean).
  static void ResetShared();
};

class cWnd {
 public:
  cWnd() = default;
  virtual ~cWnd() = default;
  cWnd(const cWnd&) = delete;
  cWnd& operator=(const cWnd&) = delete;

  virtual void Hook() {}
  virtual int OnCommand(plat::WPARAM /*wParam*/, plat::LPARAM /*lParam*/) { return 0; }
  virtual void OnMouseMove(plat::WPARAM, plat::LPARAM) {}
  virtual void OnLButtonDown(plat::WPARAM, plat::LPARAM) {}
  virtual void OnRButtonDown(plat::WPARAM, plat::LPARAM) {}
  virtual void OnLButtonDblClk(plat::WPARAM, plat::LPARAM) {}
  virtual void OnRButtonDblClk(plat::WPARAM, plat::LPARAM) {}
  virtual void OnLButtonUp(plat::WPARAM, plat::LPARAM) {}
  virtual void OnRButtonUp(plat::WPARAM, plat::LPARAM) {}
  // The message entry the window or dialog procedure calls.
  virtual plat::LRESULT OnEntry(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) { return 0; }
  // The dispatcher: 1 when the message was one it handles.
  virtual int OnMessage(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  virtual void Refresh() {}
  virtual void OnPaint() {}
  virtual int OnCreate() { return 0; }

  void Init(int resourceId, plat::HWND owner, cWindowList* windowList);
  void SetLayout(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                 plat::DWORD style, int menu, int topBar, int bottomBar, int further, int ownScroll);
  void UpdateLayout();
  void RefreshStyle();
  void AddStyle(plat::DWORD bits);
  void RemoveStyle(plat::DWORD bits);
  // False (and nothing filled) without a window.
  bool GetClientRect(plat::RECT* rect) const;
  plat::POINT GetWindowPos() const;
  void Move(int x, int y);
  void SetClientSize(int width, int height);
  void SetClientRect(int x, int y, int width, int height);
  void CenterOnDesktop();
  void PlaceWindow();
  void GetMinMaxInfo(plat::MINMAXINFO* info) const;
  int UpdateMouse(int force, int mask);
  void SetText(const char* text);

  // Window and owner.
  plat::HWND m_hWnd = nullptr;
  plat::HINSTANCE m_hInstance = nullptr;
  int m_nResId = 0;
  plat::HWND m_hOwner = nullptr;
  plat::WNDPROC m_pWndProc = nullptr;
  cWindowList* m_pWindowList = nullptr;
  std::string m_strTitle;
  cMouse m_Mouse;

  // Placement: an owner window object or an owner control to centre on.
  cWnd* m_pOwnerWnd = nullptr;
  plat::HWND m_hOwnerCtrl = nullptr;
  int m_bCenter = 0;

  // Geometry.
  int m_nClientW = 0, m_nClientH = 0;  // stored client size (0: from the resource)
  plat::RECT m_rcClient{};             // requested client rectangle
  int m_nMinW = 0, m_nMinH = 0, m_nMaxW = 0, m_nMaxH = 0;
  int m_nOuterW = 0, m_nOuterH = 0;
  plat::DWORD m_dwStyle = 0;
  int m_nOwnScroll = 0;  // 1 horizontal, 2 vertical
  int m_bMenu = 0;
  int m_bTopBar = 0, m_bBottomBar = 0;
  plat::HWND m_hTopBar = nullptr, m_hBottomBar = nullptr;
  int m_nFrameL = 0, m_nFrameT = 0, m_nFrameR = 0, m_nFrameB = 0;
  plat::RECT m_rcView{};  // origin and size inside the client area
  plat::POINT m_ptLast{0, 0};
  plat::POINT m_ptPlace{-1000, -1000};
  plat::POINT m_ptScreenMouse{0, 0};

  int m_bLaidOut = 0;
  int m_bInCommand = 0;
  int m_bCreated = 0;
  int m_bTrace = 0;

 protected:
  int BarHeight(plat::HWND bar) const;
};

// The Windows name of a message id ("WM_CREATE"), or the id in decimal.
const char* MessageName(plat::UINT id);
int AlwaysTrue();
