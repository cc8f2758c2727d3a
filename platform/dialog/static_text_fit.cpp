/*
 * Widens labels whose text would wrap past their box, and makes room for them. FitStaticTexts
 * takes the dialog's controls in order, edits their stored rectangles in place, and resizes the
 * dialog once at the end by the largest excess found. A label therefore sees the positions that
 * earlier labels have already pushed its neighbours to.
 */
#include "platform/dialog/static_text_fit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/dialog_internal.h"

namespace plat {

namespace {

constexpr int kGap = 3;  // pixels kept clear before the next control

bool SharesRows(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

}  // namespace

bool FitStaticTexts(HWND dialog, const DialogTextMeasure& measure, int roomWidth) {
  const DialogState* d = FindDialogState(dialog);
  if (!d || (d->dialogTemplate && d->dialogTemplate->fitTexts)) return false;
  const int line = std::max(1, measure("X", 0).cy);
  RECT client{};
  GetClientRect(dialog, &client);
  int widen = 0;
  bool moved = false;
  for (HWND c : d->controls) {
    const ControlState* s = FindControlState(c);
    WindowInfo* self = FindWindowInfo(c);
    if (!s || !self || s->kind != DlgItemKind::Static || !IsWindowVisible(c)) continue;
    const std::string text = WithoutAccelerators(GetWindowTextString(c));
    const RECT r = self->rect;  // in the dialog's client area
    // Only whole lines count: a box 30 pixels high holds 2 rows of a 12-pixel line, and a box
    // lower than one line still counts as 1.
    const int width = r.right - r.left, rows = std::max(1, int(r.bottom - r.top) / line);
    if (text.empty() || measure(text, width).cy <= rows * line) continue;
    // What lies to its right on its rows, and how far the row reaches now.
    std::vector<WindowInfo*> right;
    int reach = r.right;
    for (HWND o : d->controls) {
      WindowInfo* other = o == c ? nullptr : FindWindowInfo(o);
      if (!other || !IsWindowVisible(o) || !SharesRows(r, other->rect) || other->rect.left <= r.left) continue;
      right.push_back(other);
      reach = std::max(reach, int(other->rect.right));
    }
    // Negative when a neighbour already passes the right edge; the dialog then grows only by what
    // the row gains.
    const int margin = std::min(int(r.left), int(client.right) - reach);
    // One pixel over: a line exactly as wide as its wrap width would break.
    const int most = std::max(roomWidth, int(client.right)) - margin - (reach - int(r.right)) - int(r.left);
    // In a client 200 wide with room 300, a label at 10..60 and a neighbour at 64..190 give a
    // margin of 10 and a most of 150. A need of 80 shifts the neighbour by 29 and widens the
    // dialog by 29.
    const int need = std::min(measure(text, 0).cx + 1, most);
    if (need <= width) continue;
    int shift = 0;
    // One shift for the whole group, the largest that is needed, keeps the spacing within it.
    for (WindowInfo* other : right) shift = std::max(shift, int(r.left) + need + kGap - int(other->rect.left));
    self->rect.right = r.left + need;
    for (WindowInfo* other : right) {
      other->rect.left += shift;
      other->rect.right += shift;
    }
    const int reachNow = std::max(int(self->rect.right), reach + (right.empty() ? 0 : shift));
    widen = std::max(widen, reachNow + margin - int(client.right));
    moved = true;
  }
  if (widen > 0) {
    RECT w{};
    GetWindowRect(dialog, &w);
    SetWindowPos(dialog, nullptr, 0, 0, w.right - w.left + widen, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER);
  }
  return moved;
}

}  // namespace plat
