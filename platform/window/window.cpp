/*
 * Keeps a WindowInfo for each layer window in a map keyed by handle, and answers the window calls
 * from it. The stored rectangle is the whole window's; the client area is worked out on demand by
 * taking off the frame its style asks for. Messages enter through LayerProc, which passes them to
 * the window's current, replaceable procedure, and DefWindowProc serves close and text for
 * procedures that hand them on. A window is in the map before WM_CREATE and leaves it after
 * WM_DESTROY, when its state is freed. Calls on handles outside the map fail quietly with 0, false
 * or null.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/window/window_internal.h"

namespace plat {

namespace {

// Guards the map alone, not the WindowInfo objects it points to. It is not recursive, so it is
// never held while a procedure or callback runs.
std::mutex g_mutex;
// Owns the states: CreateLayerWindow adds them, and LayerProc removes and deletes them.
std::unordered_map<HWND, WindowInfo*> g_windows;
std::atomic<HWND> g_active{nullptr};
std::atomic<HWND> g_focus{nullptr};
MainWindowGeometry g_mainGeometry;

// The procedure gets WM_DESTROY and then WM_NCDESTROY while the window can still be found, so its
// handlers can read text, properties and layer data. Only then is the state unregistered and
// freed. The answer is the one given to WM_DESTROY.
LRESULT LayerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  if (message != WM_DESTROY) return info->proc(window, message, wParam, lParam);
  const LRESULT result = info->proc(window, WM_DESTROY, wParam, lParam);
  // Reads info->proc afresh, so a procedure put in place during WM_DESTROY is the one that gets
  // this message.
  info->proc(window, WM_NCDESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_windows.erase(window);
  }
  ForgetWindow(window);
  // Runs after the map entry is gone and the lock released: the callback may look up other
  // windows, but no longer finds this one.
  if (info->freeLayerData) info->freeLayerData(info->layerData);
  delete info;
  return result;
}

// Layer windows carry no menu bar, so ClientOf takes off no menu height; AdjustWindowRect can
// still count one when its caller asks.
bool HasMenu(const WindowInfo&) { return false; }

// A window smaller than its frame gets an empty client area, never a negative one: with WS_BORDER
// and a width of 1, left becomes 1 and right 0, and right is then raised to 1.
RECT ClientOf(const WindowInfo& info) {
  const RECT in = NonClientInsets(info.style, HasMenu(info));
  RECT c{info.rect.left + in.left, info.rect.top + in.top, info.rect.right - in.right, info.rect.bottom - in.bottom};
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// Client origin in screen coordinates (child windows add their parents').
POINT ScreenOrigin(const WindowInfo& info) {
  RECT c = ClientOf(info);
  POINT p{c.left, c.top};
  // Climbs through the parents until a window without WS_CHILD, or one whose parent is not in the
  // map, whose rectangle counts as screen coordinates.
  if (info.style & WS_CHILD) {
    if (WindowInfo* parent = FindWindowInfo(info.parent)) {
      POINT q = ScreenOrigin(*parent);
      p.x += q.x;
      p.y += q.y;
    }
  }
  return p;
}

}  // namespace

// The lock ends with the lookup, so the pointer is good only until the window is destroyed; look
// it up again after sending a message that could do that.
WindowInfo* FindWindowInfo(HWND window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_windows.find(window);
  return it == g_windows.end() ? nullptr : it->second;
}

RECT NonClientInsets(DWORD style, bool menu) {
  RECT r{0, 0, 0, 0};
  int fx = 0, fy = 0;
  // One frame kind counts, the thickest style first. WS_CAPTION contains the bits of both
  // WS_BORDER and WS_DLGFRAME, so a captioned window without a sizing frame gets the dialog frame.
  if (style & WS_THICKFRAME) {
    fx = GetSystemMetrics(SM_CXFRAME);
    fy = GetSystemMetrics(SM_CYFRAME);
  } else if (style & WS_DLGFRAME) {
    fx = GetSystemMetrics(SM_CXDLGFRAME);
    fy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    fx = fy = 1;
  }
  r.left = r.right = fx;
  r.top = r.bottom = fy;
  // Both bits must be set; testing for any of them would give a title bar to a window with only a
  // border.
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += GetSystemMetrics(SM_CYCAPTION);
  if (menu) r.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (!rect) return 0;
  // Scroll bars are left out, as in the Win32 call: a window sized this way with WS_VSCROLL has a
  // client area narrower by the bar.
  const RECT in = NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), menu != 0);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return 1;
}

void SetMainWindowGeometry(const MainWindowGeometry& g) { g_mainGeometry = g; }

HWND CreateLayerWindow(const WindowDesc& desc) {
  if (!desc.proc) return nullptr;
  auto* info = new WindowInfo;
  info->proc = desc.proc;
  info->style = desc.style;
  info->rect = desc.rect;
  info->text = desc.text ? desc.text : "";
  info->parent = desc.parent;
  info->id = desc.id;
  HWND window = CreateWindowObject(LayerProc, nullptr);
  if (!window) {
    delete info;
    return nullptr;
  }
  info->self = window;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_windows[window] = info;
  }
  // Sent once the window is registered, since LayerProc would otherwise not find it and the
  // procedure would miss the message. The answer is ignored, so a procedure cannot refuse
  // creation.
  SendMessage(window, WM_CREATE, 0, 0);
  return window;
}

bool IsLayerWindow(HWND window) { return FindWindowInfo(window) != nullptr; }

// Goes through a message, so a replaced procedure can see or change the text; null becomes an
// empty text.
BOOL SetWindowText(HWND window, const char* text) {
  return IsLayerWindow(window) ? BOOL(SendMessage(window, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : 0;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Ended first, so the caller has an empty string even when the procedure does not fill the
  // buffer.
  buffer[0] = 0;
  if (!IsLayerWindow(window)) return 0;
  return int(SendMessage(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND window) {
  return IsLayerWindow(window) ? int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::string GetWindowTextString(HWND window) {
  const int n = GetWindowTextLength(window);
  // One byte more for the terminator: a text of 3 bytes asks for 4 and is cut back to the 3
  // reported as copied.
  std::string s(size_t(n) + 1, '\0');
  const int got = GetWindowText(window, s.data(), n + 1);
  s.resize(size_t(std::max(0, got)));
  return s;
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  switch (index) {
    case GWLP_WNDPROC: return LONG_PTR(info->proc);
    case GWLP_HINSTANCE: return 0x400000;  // the program's own module, as a value
    case GWLP_ID: return info->id;
    // Through the signed 32-bit LONG, so a style with WS_POPUP, the top bit, comes back negative.
    case GWL_STYLE: return LONG(info->style);
    case GWL_EXSTYLE: return LONG(info->exStyle);
    case GWLP_USERDATA: return info->userData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWLP_WNDPROC:
      // Null is ignored, because LayerProc calls the procedure without a test.
      if (value) info->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID: info->id = int(value); break;
    case GWL_STYLE: {
      // The client area is taken under the old style and the new frame put around it. A frameless
      // client of (10, 10, 110, 60) given WS_BORDER yields the window (9, 9, 111, 61).
      const RECT client = ClientOf(*info);
      const bool wasVisible = info->style & WS_VISIBLE;
      info->style = DWORD(value);
      // Visibility stays as it was whatever the new value says; ShowWindow changes it and sends
      // WM_SHOWWINDOW.
      if (wasVisible) info->style |= WS_VISIBLE;
      else info->style &= ~WS_VISIBLE;
      const RECT in = NonClientInsets(info->style, HasMenu(*info));
      info->rect = {client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
      if (info->main && g_mainGeometry.apply) g_mainGeometry.apply(*info);
      break;
    }
    case GWL_EXSTYLE: info->exStyle = DWORD(value); break;
    case GWLP_USERDATA: info->userData = value; break;
    default: return 0;
  }
  return old;
}

// Calls the procedure directly, not through LayerProc, so a subclass that passes WM_DESTROY on
// does not start the cleanup a second time.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  switch (message) {
    // The state may be deleted by this call, so info must not be used after it.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETTEXT:
      info->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 1;
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      const int size = int(wParam);
      if (!out || size <= 0) return 0;
      // Leaves room for the terminator: "hello" into a size of 4 gives "hel" and the answer 3.
      const int n = std::min<int>(int(info->text.size()), size - 1);
      std::memcpy(out, info->text.data(), size_t(n));
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: return LRESULT(info->text.size());
    default: return 0;
  }
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !rect) return 0;
  *rect = info->rect;
  // A child's rectangle is relative to its parent's client area: a child at (5, 5) in a client
  // starting at (100, 50) on the screen is reported at (105, 55).
  if (info->style & WS_CHILD) {
    if (WindowInfo* parent = FindWindowInfo(info->parent)) {
      POINT o = ScreenOrigin(*parent);
      rect->left += o.x;
      rect->right += o.x;
      rect->top += o.y;
      rect->bottom += o.y;
    }
  }
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !rect) return 0;
  RECT c = ClientOf(*info);
  *rect = {0, 0, c.right - c.left, c.bottom - c.top};
  return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !point) return 0;
  POINT o = ScreenOrigin(*info);
  point->x += o.x;
  point->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !point) return 0;
  POINT o = ScreenOrigin(*info);
  point->x -= o.x;
  point->y -= o.y;
  return 1;
}

// The window to insert after is ignored, and of the flags only SWP_NOMOVE and SWP_NOSIZE count. A
// negative size is taken as 0.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  RECT r = info->rect;
  if (!(flags & SWP_NOMOVE)) {
    // Right and bottom shift with the corner, so a move alone keeps the size.
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  const RECT before = info->rect;
  info->rect = r;
  if (info->main && g_mainGeometry.apply) g_mainGeometry.apply(*info);
  // Taken after the hook, which may alter the rectangle, and before any message: a handler may
  // move or destroy the window, so from here on only local copies are used.
  const RECT c = ClientOf(*info);
  // Carries the client area's corner, not the window's: a WS_BORDER window moved to (20, 30)
  // reports (21, 31).
  if (r.left != before.left || r.top != before.top) SendMessage(window, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
  if (r.right - r.left != before.right - before.left || r.bottom - r.top != before.bottom - before.top)
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  return 1;
}

BOOL MoveWindow(HWND window, int x, int y, int cx, int cy, BOOL) {
  return SetWindowPos(window, nullptr, x, y, cx, cy, SWP_NOZORDER);
}

// The way back from SDL: the window rectangle is rebuilt around the client area without calling
// the apply hook, which would push the change to SDL again. The style's minimised and maximised
// bits are not touched here.
void MainWindowClientChanged(WindowInfo& info, const RECT& client, WPARAM sizeKind) {
  const RECT in = NonClientInsets(info.style, false);
  const RECT before = info.rect;
  info.rect = {client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
  if (info.rect.left != before.left || info.rect.top != before.top)
    SendMessage(info.self, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  // Minimising or maximising is reported even when the size stays the same.
  if (sizeKind != SIZE_RESTORED || info.rect.right - info.rect.left != before.right - before.left ||
      info.rect.bottom - info.rect.top != before.bottom - before.top)
    SendMessage(info.self, WM_SIZE, sizeKind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

BOOL ShowWindow(HWND window, int command) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  const BOOL was = (info->style & WS_VISIBLE) != 0;
  switch (command) {
    case SW_HIDE: info->style &= ~WS_VISIBLE; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    // A minimised window still counts as visible, and keeps WS_MAXIMIZE if it had it.
    case SW_SHOWMINNOACTIVE: info->style |= WS_VISIBLE | WS_MINIMIZE; break;
    case SW_SHOWMAXIMIZED: info->style = (info->style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE; break;
    case SW_RESTORE: info->style = (info->style | WS_VISIBLE) & ~(WS_MINIMIZE | WS_MAXIMIZE); break;
    // Other commands, SW_SHOWNORMAL among them, leave the minimised and maximised bits alone.
    default: info->style |= WS_VISIBLE; break;
  }
  if (info->main && g_mainGeometry.show) g_mainGeometry.show(*info, command);
  // Read again because the hook receives the state and may change the style.
  const BOOL now = (info->style & WS_VISIBLE) != 0;
  if (was != now) SendMessage(window, WM_SHOWWINDOW, WPARAM(now), 0);
  return was;
}

BOOL IsWindowVisible(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info && (info->style & WS_VISIBLE) != 0;
}
BOOL IsIconic(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info && (info->style & WS_MINIMIZE) != 0;
}
BOOL IsZoomed(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info && (info->style & WS_MAXIMIZE) != 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info) return 0;
  const BOOL wasDisabled = (info->style & WS_DISABLED) != 0;
  if (enable) info->style &= ~WS_DISABLED;
  else info->style |= WS_DISABLED;
  // Sent only on a real change: wasDisabled 1 with enable 1, or 0 with 0. The answer is the
  // earlier disabled state, not success.
  if (wasDisabled == BOOL(enable != 0)) SendMessage(window, WM_ENABLE, WPARAM(enable != 0), 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info && !(info->style & WS_DISABLED);
}

HWND GetParent(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info ? info->parent : nullptr;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-2)); }

// Stores the bare pointer and replaces an earlier one of that name. The data is not freed with the
// window; its owner has to do that, for instance with what RemoveProp returns.
BOOL SetProp(HWND window, const char* name, void* data) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !name) return 0;
  info->props[name] = data;
  return 1;
}

void* GetProp(HWND window, const char* name) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !name) return nullptr;
  auto it = info->props.find(name);
  return it == info->props.end() ? nullptr : it->second;
}

void* RemoveProp(HWND window, const char* name) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !name) return nullptr;
  auto it = info->props.find(name);
  if (it == info->props.end()) return nullptr;
  void* data = it->second;
  info->props.erase(it);
  return data;
}

HWND GetActiveWindow() { return g_active.load(); }

HWND SetActiveWindow(HWND window) {
  if (window && !IsLayerWindow(window)) return nullptr;
  // The slot changes before the messages go out, so handlers asking GetActiveWindow see the new
  // window. The old one hears first, and setting the same window again sends nothing.
  HWND old = g_active.exchange(window);
  if (old != window) {
    if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(window));
    if (window) SendMessage(window, WM_ACTIVATE, WA_ACTIVE, LPARAM(old));
  }
  return old;
}

HWND GetFocus() { return g_focus.load(); }

// Works like SetActiveWindow: null clears the focus, and an unknown handle changes nothing and
// answers null. It neither activates the window nor checks that it is enabled.
HWND SetFocus(HWND window) {
  if (window && !IsLayerWindow(window)) return nullptr;
  HWND old = g_focus.exchange(window);
  if (old != window) {
    if (old) SendMessage(old, WM_KILLFOCUS, WPARAM(window), 0);
    if (window) SendMessage(window, WM_SETFOCUS, WPARAM(old), 0);
  }
  return old;
}

void ForgetWindow(HWND window) {
  HWND w = window;
  g_focus.compare_exchange_strong(w, nullptr);
  // A failed exchange writes the slot's present value into w, so it is set again before the second
  // slot. Each slot is cleared only if it still holds this window, and no message is sent.
  w = window;
  g_active.compare_exchange_strong(w, nullptr);
}

}  // namespace plat
