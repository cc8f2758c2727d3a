/*
 * Wraps window-layer calls in small functions and registers them as the table through which the
 * graphics layer reaches a window.
 */
#include "app/wnd/dd_window_hooks.h"

#include "graphics/dd_window.h"
#include "platform/window/main_window.h"

using namespace plat;

namespace {

void FullScreenStyle(HWND window) {
  // Of the old style only WS_VISIBLE is kept, so the caption and frame go but a shown window still
  // counts as shown.
  SetWindowLong(window, GWL_STYLE, LONG(WS_POPUP | (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)));
  SetWindowLong(window, GWL_EXSTYLE, LONG(GetWindowLong(window, GWL_EXSTYLE) | WS_EX_TOPMOST));
  if (window == GetMainWindow()) SetMainWindowFullScreen(true);
}

void Cursor(bool show) { ShowCursorOverWindow(show); }

void Minimize(HWND window) { ShowWindow(window, SW_SHOWMINNOACTIVE); }

void ShowNormal(HWND window) { ShowWindow(window, SW_SHOWNORMAL); }

bool ClientRect(HWND window, Rect* rect) {
  RECT c;
  if (!rect || !::plat::GetClientRect(window, &c)) return false;
  // Client coordinates start at 0,0, so right and bottom are sizes: 640x480 with its corner at
  // 100,50 on the screen gives {100, 50, 740, 530}.
  POINT p{0, 0};
  ClientToScreen(window, &p);
  *rect = {p.x, p.y, p.x + c.right, p.y + c.bottom};
  return true;
}

}  // namespace

void InstallDDWindowHooks() {
  DDWINDOWHOOKS hooks;
  hooks.SetFullScreenStyle = FullScreenStyle;
  hooks.ShowCursor = Cursor;
  hooks.MinimizeNoActivate = Minimize;
  hooks.GetClientRect = ClientRect;
  hooks.ShowNormal = ShowNormal;
  SetDDWindowHooks(hooks);
}
