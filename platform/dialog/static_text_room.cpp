/*
 * Computes how far a label may reach to the right, moving nothing. StaticTextRoom starts from the
 * dialog's right edge less the label's left margin, and lets visible controls on the same rows
 * lower that limit.
 */
#include "platform/dialog/static_text_room.h"

#include <algorithm>

#include "platform/dialog/dialog_internal.h"

namespace plat {

namespace {
constexpr int kGap = 2;  // pixels kept clear before the next control
}  // namespace

int StaticTextRoom(HWND control) {
  const WindowInfo* self = FindWindowInfo(control);
  const DialogState* d = self ? FindDialogState(self->parent) : nullptr;
  if (!d) return 0;
  const RECT r = self->rect;  // in the dialog's client area
  const int own = r.right - r.left;
  RECT client{};
  GetClientRect(self->parent, &client);
  int limit = client.right - std::max(0, int(r.left));
  for (HWND other : d->controls) {
    const WindowInfo* o = other == control ? nullptr : FindWindowInfo(other);
    if (!o || !IsWindowVisible(other) || o->rect.bottom <= r.top || o->rect.top >= r.bottom) continue;
    const ControlState* s = FindControlState(other);
    const bool around = s && s->kind == DlgItemKind::GroupBox && o->rect.left <= r.left && o->rect.right >= r.right;
    if (around)
      limit = std::min(limit, int(o->rect.right) - kGap);
    else if (o->rect.left > r.left)
      limit = std::min(limit, int(o->rect.left) - kGap);
  }
  // In a client 200 wide, a label at 10..60 with a control beginning at 100 has the limit 98, so
  // 88 pixels of room.
  return std::max(own, limit - int(r.left));
}

}  // namespace plat
