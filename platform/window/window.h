// Windows of the window layer: the main window (an SDL window), dialogs and
// their controls (drawn by the dialog layer) are window objects of the core
// with a procedure that can be replaced (subclassing), a style, a rectangle in
// screen coordinates, a text (CP932), a parent, an id and named properties.
//
// Geometry follows the classic frame rules: the window rectangle is the client
// rectangle grown by the frame its style asks for (caption, dialog or sizing
// frame, scroll bars, menu), with the fixed metrics GetSystemMetrics reports.
// The window manager draws the real frame of the main window; the layer keeps
// the arithmetic the game does with its rectangles consistent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/messages.h"

namespace plat {

using LONG = int32_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;
using WORD = uint16_t;
using HINSTANCE = void*;

struct POINT {
  LONG x, y;
};
struct RECT {
  LONG left, top, right, bottom;
  bool operator==(const RECT&) const = default;
};
struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

inline WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return WPARAM((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
inline LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(int32_t((uint32_t(lo) & 0xFFFF) | ((uint32_t(hi) & 0xFFFF) << 16))); }

// Styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Window longs.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWL_HINSTANCE = GWLP_HINSTANCE;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline const HWND HWND_TOP = nullptr;

// WM_SIZE kinds and WM_ACTIVATE states.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

// Messages the window and dialog layers add to the core's list.
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;

// Metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// Monitors (MonitorFromPoint, MonitorFromRect).
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;  // the monitor's bounds on the desktop
  RECT rcWork;     // its work area
  DWORD dwFlags;
};
inline constexpr int BITSPIXEL = 12;

// ---------------------------------------------------------------------------
// Creating layer windows (the dialog layer and the main window use this).

struct WindowDesc {
  WNDPROC proc = nullptr;
  DWORD style = 0;
  RECT rect{};  // window rectangle, screen coordinates (child windows: the parent's client)
  const char* text = "";
  HWND parent = nullptr;
  int id = 0;
};
// Null when the procedure is null. The window gets WM_CREATE before this returns.
HWND CreateLayerWindow(const WindowDesc& desc);
bool IsLayerWindow(HWND window);

// ---------------------------------------------------------------------------
// Operations (layer windows; other window objects answer 0 / false).

BOOL SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string GetWindowTextString(HWND window);

LONG_PTR GetWindowLongPtr(HWND window, int index);
// Returns the previous value. GWL_STYLE changes the frame: the client area keeps its place.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND window, int index) { return LONG(GetWindowLongPtr(window, index)); }
inline LONG SetWindowLong(HWND window, int index, LONG value) { return LONG(SetWindowLongPtr(window, index, value)); }
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CLOSE destroys the window; WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH serve
// the text; everything else answers 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetWindowRect(HWND window, RECT* rect);
// (0, 0, width, height) of the client area.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The frame for a style: grows a client rectangle into a window rectangle.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
// Moves and sizes the window rectangle; sends WM_MOVE and WM_SIZE when they change.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND GetParent(HWND window);
HWND GetDesktopWindow();

BOOL SetProp(HWND window, const char* name, void* data);
void* GetProp(HWND window, const char* name);
void* RemoveProp(HWND window, const char* name);

// The active top-level window of the program (the top dialog while one runs,
// else the main window) and the control with the keyboard focus.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);

// ---------------------------------------------------------------------------
// The desktop.

int GetSystemMetrics(int index);
// SPI_GETWORKAREA fills a RECT; other actions fail.
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);
// The monitor holding the point; one that overlaps the rectangle most. None
// does (a gap of an L-shaped desktop, or off every monitor): null, the
// primary or the nearest, as the flags ask. A handle stands for a monitor
// while the desktop's monitors stay as they are.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// The monitor's bounds and work area (the work area of the monitor the main
// window is on as SPI_GETWORKAREA reads it; another's as the window thread
// reads it, else its usable part as SDL tells it); false for a monitor that
// is gone.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
// The desktop's colour depth as the game asks for it (GetDeviceCaps BITSPIXEL):
// SDL's 24-bit desktops count as 32.
int GetDesktopBitsPerPixel();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// The mouse cursor over the game window.
void ShowCursorOverWindow(bool show);

// Without SDL video (tests, headless runs) the desktop is this virtual one:
// a primary monitor of the size at 0,0 with the work area, and any other
// monitors, each wholly a work area; the cursor is virtual then too.
void SetVirtualDesktop(int width, int height, const RECT& workArea, const std::vector<RECT>& otherMonitors = {});
// Starts SDL video so that the desktop above is the real one before any window
// exists (a program with a window calls it first); false without a display.
bool OpenDesktop();

}  // namespace plat
