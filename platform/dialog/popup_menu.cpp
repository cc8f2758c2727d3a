#include "platform/dialog/popup_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dialog/dialog_backend.h"
#include "platform/input/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/window_system.h"

namespace plat {

namespace {

// An item is a line of the dialog font with the drawn button's padding (3
// pixels) and border (1 pixel) above and below it, in dialog units (3 / 2
// pixels each, rounded up).
constexpr int kItemPixels = kDialogFontPixels + 2 * (3 + 1);
constexpr int kItemHeight = (kItemPixels * 2 + 2) / 3;
// Item i is the control kFirstId + i - 1: the ids 1..n themselves would be
// taken for IDOK and IDCANCEL.
constexpr int kFirstId = kPopupFirstItemId;

struct MenuCall {
  HWND owner;
  const char* const* items;
  int count;
  const POINT* at;
  int focused;
  int result;
};

INT_PTR MenuProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* call = reinterpret_cast<const MenuCall*>(lParam);
    const POINT* at = call->at;
    RECT r{};
    GetWindowRect(dialog, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (at) {
      RECT area{};
      SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
      const int x = std::max(area.left, std::min(at->x, area.right - w));
      const int y = std::max(area.top, std::min(at->y, area.bottom - h));
      MoveWindow(dialog, x, y, w, h, 0);
    }
    if (call->focused < 2 || call->focused > call->count) return 1;  // the focus goes to the first item
    SetFocus(GetDlgItem(dialog, kFirstId + call->focused - 1));
    return 0;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    if (id == IDCANCEL)
      EndDialog(dialog, 0);
    else if (id >= kFirstId && GetDlgItem(dialog, id))
      EndDialog(dialog, id - kFirstId + 1);
    return 1;
  }
  return 0;
}

void RunMenu(void* p) {
  auto* call = static_cast<MenuCall*>(p);
  // Width from the longest text: half-width characters are 4 dialog units.
  size_t longest = 0;
  for (int i = 0; i < call->count; ++i) longest = std::max(longest, std::strlen(call->items[i] ? call->items[i] : ""));
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.style = WS_POPUP | WS_BORDER;  // no caption: a menu
  t.cx = std::clamp(int(longest) * 4 + 12, 60, 300);
  t.cy = call->count * kItemHeight;
  for (int i = 0; i < call->count; ++i)
    t.items.push_back({DlgItemKind::PushButton, kFirstId + i, call->items[i] ? call->items[i] : "",
                       WS_TABSTOP | BS_LEFT, 0, i * kItemHeight, t.cx, kItemHeight});
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, call->owner, MenuProc, LPARAM(call));
  call->result = r > 0 && r <= call->count ? int(r) : 0;
  // The keys were the menu's: one still held as it closes (the Return that
  // chose, an arrow) is not pressed for the game by its repeats.
  KeepHeldKeysFromGame();
}

}  // namespace

int ShowPopupMenu(HWND owner, const char* const* items, int count, const POINT* at, int focused) {
  if (!items || count <= 0) return 0;
  MenuCall call{owner, items, count, at, focused, 0};
  RunOnWindowThread(RunMenu, &call);
  return call.result;
}

int ShowPopupMenuAtCursor(HWND owner, const char* const* items, int count, int focused) {
  POINT cursor{};
  RECT client{};
  POINT origin{0, 0};
  // The pointer as the X server has it as the menu opens: GetCursorPos reads
  // SDL's state, which misses a pointer another program moved (a warp, a
  // remote desktop), and answers only where the window is no X11 one.
  int x = 0, y = 0;
  const bool onServer = PointerOnScreen(GetMainSdlWindow(), &x, &y);
  if (onServer) cursor = {x, y};
  if (owner && (onServer || GetCursorPos(&cursor)) && GetClientRect(owner, &client) && ClientToScreen(owner, &origin)) {
    const bool inside = cursor.x >= origin.x && cursor.x < origin.x + client.right && cursor.y >= origin.y &&
                        cursor.y < origin.y + client.bottom;
    if (inside) return ShowPopupMenu(owner, items, count, &cursor, focused);
  }
  return ShowPopupMenu(owner, items, count, nullptr, focused);
}

}  // namespace plat
