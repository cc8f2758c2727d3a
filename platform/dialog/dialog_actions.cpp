/*
 * Turns clicks, edits, keys and closes into changes of the controls' state followed by the
 * messages a dialog procedure waits for. The state is changed first and the message sent after, so
 * a procedure that reads the control sees the new value. Return, Escape and Space end in the same
 * click function as the mouse, and typed text goes through the same replacement as text from an
 * input widget. Except for the posted close, messages are sent, so the procedure has run when the
 * call returns.
 */
#include "platform/dialog/dialog_actions.h"

#include <algorithm>

#include "platform/dialog/dialog_internal.h"
#include "platform/input/keyboard.h"
#include "platform/window/keyboard_hook.h"

namespace plat {

namespace {

bool Usable(HWND control) { return control && IsWindowEnabled(control) && IsWindowVisible(control); }

void Command(HWND dialog, HWND control, int id, UINT code) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(unsigned(id), code), LPARAM(control));
}

// The radio buttons of the control's group: from the nearest control with
// WS_GROUP at or before it, to the next one with WS_GROUP.
std::vector<HWND> RadioGroup(const DialogState& d, HWND control) {
  // Walks back to the group's first control, then forward until the next WS_GROUP. With A
  // (WS_GROUP), B, C, D (WS_GROUP), a click on C gives the radio buttons among A, B and C; with no
  // WS_GROUP before the control, the group starts at the dialog's first control.
  auto it = std::find(d.controls.begin(), d.controls.end(), control);
  if (it == d.controls.end()) return {};
  auto first = it;
  while (first != d.controls.begin() && !(GetWindowLongPtr(*first, GWL_STYLE) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (auto c = first; c != d.controls.end(); ++c) {
    if (c != first && (GetWindowLongPtr(*c, GWL_STYLE) & WS_GROUP)) break;
    ControlState* s = FindControlState(*c);
    if (s && (s->kind == DlgItemKind::AutoRadioButton || s->kind == DlgItemKind::RadioButton)) group.push_back(*c);
  }
  return group;
}

// Lead bytes of CP932 double-byte characters. The gap between the two ranges holds the single-byte
// half-width katakana, which must not take the next byte with them.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void FocusNext(HWND dialog) {
  DialogState* d = FindDialogState(dialog);
  if (!d || d->controls.empty()) return;
  auto it = std::find(d->controls.begin(), d->controls.end(), GetFocus());
  // Starts one past the focused control, or at the first when the focus is elsewhere. The loop
  // covers the full list, so the focused control is tried last.
  const size_t start = it == d->controls.end() ? 0 : size_t(it - d->controls.begin()) + 1;
  for (size_t i = 0; i < d->controls.size(); ++i) {
    HWND c = d->controls[(start + i) % d->controls.size()];
    ControlState* s = FindControlState(c);
    if (!s || !Usable(c)) continue;
    if (s->kind == DlgItemKind::Static || s->kind == DlgItemKind::GroupBox || s->kind == DlgItemKind::Bitmap) continue;
    SetFocus(c);
    return;
  }
}

// Up/Left and Down/Right from a push button: the previous or next usable push button.
void FocusNextButton(HWND dialog, HWND from, int step) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return;
  auto it = std::find(d->controls.begin(), d->controls.end(), from);
  if (it == d->controls.end()) return;
  const int n = int(d->controls.size());
  const int start = int(it - d->controls.begin());
  for (int i = 1; i < n; ++i) {
    // The second modulo keeps the index from going negative: with 4 controls, start 0 and step -1,
    // -1 % 4 is -1, plus 4 is 3, the last control.
    HWND c = d->controls[size_t(((start + step * i) % n + n) % n)];
    ControlState* s = FindControlState(c);
    if (s && Usable(c) && (s->kind == DlgItemKind::PushButton || s->kind == DlgItemKind::DefPushButton)) {
      SetFocus(c);
      return;
    }
  }
}

}  // namespace

bool ClickItem(HWND dialog, int id) {
  DialogState* d = FindDialogState(dialog);
  HWND control = GetDlgItem(dialog, id);
  ControlState* c = FindControlState(control);
  if (!d || !c) return false;
  if (!Usable(control)) return true;
  if (c->kind == DlgItemKind::AutoCheckBox) c->check = c->check ? 0 : 1;
  if (c->kind == DlgItemKind::AutoRadioButton) {
    // The group is cleared, the clicked button included, and then that one is checked, all before
    // the command below, so the procedure reads the finished choice.
    for (HWND other : RadioGroup(*d, control))
      if (ControlState* o = FindControlState(other); o && o->kind == DlgItemKind::AutoRadioButton) o->check = 0;
    c->check = 1;
  }
  if (IsButtonKind(c->kind)) SetFocus(control);
  Command(dialog, control, id, BN_CLICKED);
  return true;
}

bool ReplaceEditText(HWND control, const std::string& cp932, int byteCaret) {
  ControlState* c = FindControlState(control);
  WindowInfo* info = FindWindowInfo(control);
  if (!c || !info || c->kind != DlgItemKind::Edit) return false;
  if (!Usable(control) || (c->itemStyle & ES_READONLY)) return true;
  const std::string text = cp932.substr(0, size_t(TextLimitCut(cp932, c->limit)));
  int caret = byteCaret < 0 ? int(text.size()) : std::min(byteCaret, int(text.size()));
  caret = TextLimitCut(text.substr(0, size_t(caret)), 0);
  info->text = text;
  c->selStart = c->selEnd = caret;
  NotifyEditChanged(control);
  return true;
}

bool TypeText(HWND dialog, int id, const char* cp932) {
  HWND control = GetDlgItem(dialog, id);
  ControlState* c = FindControlState(control);
  if (!c || c->kind != DlgItemKind::Edit || !cp932) return false;
  for (const char* p = cp932; *p;) {
    // A lead byte at the very end counts as one byte, else p would step past the terminator.
    const int w = (IsLead(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1;
    const std::string ch(p, size_t(w));
    p += w;
    // Looked up for each character because the notifications of the previous one run the
    // procedure, which may change the text or remove the control.
    WindowInfo* info = FindWindowInfo(control);
    if (!info) return false;
    std::string text = info->text;
    const int s = std::clamp(c->selStart, 0, int(text.size())), e = std::clamp(c->selEnd, s, int(text.size()));
    text = text.substr(0, size_t(s)) + ch + text.substr(size_t(e));
    // Later characters are still tried: with a limit of 4 and "abc" in the edit, a double-byte
    // character is skipped and a following "d" goes in.
    if (c->limit > 0 && int(text.size()) > c->limit) continue;  // refused as a whole
    ReplaceEditText(control, text, s + w);
  }
  return true;
}

void DialogKeyEvent(HWND dialog, int vk, bool down) {
  // The Space of Alt+Space, a key held from a menu: no dialog's key either.
  if (down && KeyKeptFromGame(vk)) return;
  // The key state is recorded before the hooks run, and releases go through both too; the dialog's
  // own keys below act only on presses that no hook has taken.
  SetKeyDown(vk, down);
  if (RunKeyboardHooks(vk, down) || !down) return;
  DialogState* d = FindDialogState(dialog);
  if (!d) return;
  HWND focus = GetFocus();
  ControlState* fc = FindControlState(focus);
  switch (vk) {
    case VK_RETURN: {
      if (fc && fc->kind == DlgItemKind::Edit && (fc->itemStyle & ES_MULTILINE)) break;
      if (fc && (fc->kind == DlgItemKind::PushButton || fc->kind == DlgItemKind::DefPushButton)) {
        ClickItem(dialog, GetDlgCtrlID(focus));
        break;
      }
      // A default button that is present but disabled swallows Return; only a missing one lets the
      // bare id through to the procedure.
      HWND def = GetDlgItem(dialog, d->defId);
      if (def) {
        if (Usable(def)) ClickItem(dialog, d->defId);
      } else {
        Command(dialog, nullptr, d->defId, BN_CLICKED);
      }
      break;
    }
    case VK_ESCAPE: {
      // The desktop's way to cancel a dialog: as a click on its cancel button;
      // a dialog without one gets IDCANCEL to answer as it sees fit.
      if (GetDlgItem(dialog, d->cancelId)) ClickItem(dialog, d->cancelId);
      else Command(dialog, nullptr, IDCANCEL, BN_CLICKED);
      break;
    }
    case VK_TAB: FocusNext(dialog); break;
    case VK_SPACE:
      if (fc && IsButtonKind(fc->kind)) ClickItem(dialog, GetDlgCtrlID(focus));
      break;
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
      if (fc && (fc->kind == DlgItemKind::PushButton || fc->kind == DlgItemKind::DefPushButton))
        FocusNextButton(dialog, focus, vk == VK_UP || vk == VK_LEFT ? -1 : 1);
      break;
    default: break;
  }
}

void PressKey(HWND dialog, int vk) {
  DialogKeyEvent(dialog, vk, true);
  DialogKeyEvent(dialog, vk, false);
}

void CloseDialog(HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); }

void CloseOwnWindow(HWND dialog) {
  const DialogState* d = FindDialogState(dialog);
  if (!d) return;
  const bool answersClose = (GetWindowLongPtr(dialog, GWL_STYLE) & WS_SYSMENU) || GetDlgItem(dialog, d->cancelId);
  if (!answersClose && GetDlgItem(dialog, IDNO)) ClickItem(dialog, IDNO);
  else CloseDialog(dialog);
}

// Compared with the full mask, as WS_CAPTION is more than one bit in Win32 and a plain border
// shares one of them.
bool IsCaptionless(HWND dialog) { return (GetWindowLongPtr(dialog, GWL_STYLE) & WS_CAPTION) != WS_CAPTION; }

void ClickOutsideDialog(HWND dialog) {
  if (FindDialogState(dialog) && IsCaptionless(dialog)) CloseDialog(dialog);
}

bool SelectListItem(HWND dialog, int id, int index, bool additive) {
  HWND control = GetDlgItem(dialog, id);
  ControlState* c = FindControlState(control);
  if (!c || c->kind != DlgItemKind::ListBox || index < 0 || index >= int(c->items.size())) return false;
  const bool multi = (c->itemStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  // With 1 and 3 selected in a multi-selection list, an additive click on 3 leaves 1, a plain
  // click leaves only 3. A single-selection list ignores additive.
  if (!(multi && additive)) c->selected.clear();
  if (multi && additive && c->selected.count(index)) c->selected.erase(index);
  else c->selected.insert(index);
  c->curSel = index;
  SetFocus(control);
  Command(dialog, control, id, LBN_SELCHANGE);
  return true;
}

bool DoubleClickListItem(HWND dialog, int id, int index) {
  if (!SelectListItem(dialog, id, index)) return false;
  Command(dialog, GetDlgItem(dialog, id), id, LBN_DBLCLK);
  return true;
}

bool ScrollItem(HWND dialog, int id, int pos) {
  HWND control = GetDlgItem(dialog, id);
  ControlState* c = FindControlState(control);
  if (!c || c->kind != DlgItemKind::ScrollBar) return false;
  // The track field keeps the full value, while the message's high word carries just 16 bits. The
  // bar's settled position is not changed here.
  c->scroll.track = pos;
  const UINT msg = (c->itemStyle & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(dialog, msg, MAKEWPARAM(SB_THUMBTRACK, unsigned(pos)), LPARAM(control));
  SendMessage(dialog, msg, MAKEWPARAM(SB_ENDSCROLL, 0), LPARAM(control));
  return true;
}

std::string ItemText(HWND dialog, int id) { return GetWindowTextString(GetDlgItem(dialog, id)); }

}  // namespace plat
