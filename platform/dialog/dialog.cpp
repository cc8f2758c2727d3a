/*
 * Runs modal dialogs built from templates on top of the layer's windows. DialogBoxRun creates the
 * dialog and its controls, sends WM_SETFONT and WM_INITDIALOG, then alternates backend frames with
 * queued messages until the dialog's state is marked ended. EndDialog only sets that mark and the
 * result; the loop's owner does the tearing down. A dialog that nobody can see, or that is
 * cancelled from outside, is answered with the same WM_COMMAND that a button sends, so its
 * procedure still takes part.
 */
#include "platform/dialog/dialog.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/clock.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/input/keyboard.h"
#include "platform/text/error_line.h"
#include "platform/window/main_window.h"

namespace plat {

namespace {

// In order of opening: a dialog opened from another's handler stands after it, so the innermost is
// last.
std::vector<HWND> g_running;  // window thread only
std::atomic<bool> g_cancelAll{false};

// The addresses of these two functions also serve as type tags: FindDialogState and
// FindControlState compare freeLayerData with them before casting layerData.
void FreeDialogState(void* p) { delete static_cast<DialogState*>(p); }
void FreeControlState(void* p) { delete static_cast<ControlState*>(p); }

std::atomic<UnseenDialogHook> g_unseenHook{nullptr};

// The button that cancels a dialog: its cancel button, else No, else OK (a
// box with nothing to decline); IDCANCEL when it has none of them.
int CancelChoice(HWND dialog, const DialogState* d) {
  if (GetDlgItem(dialog, d->cancelId)) return d->cancelId;
  if (GetDlgItem(dialog, IDNO)) return IDNO;
  if (GetDlgItem(dialog, IDOK)) return IDOK;
  return IDCANCEL;
}

// The way out of a dialog that is cancelled (see SetModalDialogsCancelled).
void CancelDialog(HWND dialog, DialogState* d) {
  const int id = CancelChoice(dialog, d);
  // Set before the message goes out, so a procedure handling it can already learn this from
  // DialogAnsweredForNobody.
  d->answeredForNobody = true;
  SendMessage(dialog, WM_COMMAND, WPARAM(id), 0);
  // A procedure may ignore the button. The dialog is then ended here, with the button's id as its
  // result.
  if (!d->ended) {
    d->ended = true;
    d->result = id;
  }
}

}  // namespace

// The flag stays on until it is cleared. Nested dialogs end from the inside out, since an outer
// loop looks at it again only after the inner call has returned. A dialog opened meanwhile is
// cancelled on the first pass of its loop, before any frame.
void SetModalDialogsCancelled(bool on) { g_cancelAll = on; }

// "&File" becomes "File" and "A && B" becomes "A & B"; a lone '&' at the end is dropped. Going
// byte by byte is sound because '&' is no trail byte in CP932.
std::string WithoutAccelerators(const std::string& cp932) {
  std::string out;
  for (size_t i = 0; i < cp932.size(); ++i) {
    if (cp932[i] == '&') {
      if (i + 1 < cp932.size() && cp932[i + 1] == '&') out.push_back('&'), ++i;
      continue;
    }
    out.push_back(cp932[i]);
  }
  return out;
}

namespace {

// The line that tells how a dialog nobody saw was answered: its caption, its
// texts (on one line), why it was not seen and the button that answered it.
std::string UnseenDialogLine(HWND dialog, const DialogState* d, int answer, const std::string& why) {
  std::string line = GetWindowTextString(dialog) + ":";
  for (HWND c : d->controls) {
    const ControlState* s = FindControlState(c);
    if (!s || (s->kind != DlgItemKind::Static && s->kind != DlgItemKind::GroupBox)) continue;
    // Its lines joined by spaces ('\n' is no trail byte of a CP932 pair).
    std::string text = WithoutAccelerators(GetWindowTextString(c));
    for (char& ch : text)
      if (ch == '\n' || ch == '\r') ch = ' ';
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos) continue;
    line += ' ';
    line.append(text, first, last - first + 1);
  }
  const HWND button = GetDlgItem(dialog, answer);
  const std::string label = button ? WithoutAccelerators(GetWindowTextString(button)) : "";
  // Gives, for example: Title: Some text (not shown: reason; answered "OK"). Without a button, or
  // with one that has no label, it says "closed".
  line += " (not shown: " + why + "; " + (label.empty() ? "closed" : "answered \"" + label + "\"") + ")";
  return line;
}

}  // namespace

void SetUnseenDialogHook(UnseenDialogHook hook) { g_unseenHook = hook; }

void AnswerUnseenDialog(HWND dialog, const std::string& why) {
  DialogState* d = FindDialogState(dialog);
  if (!d || d->ended) return;
  // Built before CancelDialog runs, while the texts are still those the dialog was asking with.
  // CancelChoice is the same choice that CancelDialog makes, so the line names the button that is
  // then pressed.
  const std::string line = UnseenDialogLine(dialog, d, CancelChoice(dialog, d), why);
  WriteErrorLine(line);
  // The hook is loaded once into a local, so the pointer tested is the one called even if another
  // thread changes it.
  if (UnseenDialogHook hook = g_unseenHook) hook(line.c_str());
  CancelDialog(dialog, d);
}

bool DialogAnsweredForNobody(HWND dialog) {
  const DialogState* d = FindDialogState(dialog);
  return d && d->answeredForNobody;
}

std::string WhyDialogIsUnseen(HWND dialog) {
  return FindDialogState(dialog) ? CurrentDialogBackend().Unseen(dialog) : "";
}

// With the bytes 41 82 A0 and a limit of 2, the two-byte character would reach 3, so the result is
// 1; a limit of 3 gives 3. A limit of zero or less means no limit. A lead byte that ends the text
// counts as a single byte.
int TextLimitCut(const std::string& text, int limit) {
  // The largest prefix within limit bytes that ends on a character boundary.
  int n = 0;
  const int size = int(text.size());
  while (n < size) {
    const unsigned char c = static_cast<unsigned char>(text[size_t(n)]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    const int w = (lead && n + 1 < size) ? 2 : 1;
    if (limit > 0 && n + w > limit) break;
    n += w;
  }
  return n;
}

namespace {

void NotifyParent(HWND control, UINT code) {
  WindowInfo* info = FindWindowInfo(control);
  if (!info || !info->parent) return;
  SendMessage(info->parent, WM_COMMAND, MAKEWPARAM(unsigned(info->id), code), LPARAM(control));
}

// Serves controls of every kind. Apart from WM_SETTEXT the cases do not look at the kind, so the
// sender must pick messages that suit the control. Until CreateDialogWindow has attached the
// state, messages go to DefWindowProc.
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState* c = FindControlState(window);
  WindowInfo* info = FindWindowInfo(window);
  if (!c || !info) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      // The text is stored before the parent is told, so a handler of EN_UPDATE or EN_CHANGE that
      // reads the control gets the new text.
      DefWindowProc(window, message, wParam, lParam);
      if (c->kind == DlgItemKind::Edit) {
        c->selStart = c->selEnd = 0;
        NotifyParent(window, EN_UPDATE);
        NotifyParent(window, EN_CHANGE);
      }
      return 1;
    }
    case BM_GETCHECK: return c->check;
    case BM_SETCHECK: c->check = int(wParam); return 0;
    case BM_CLICK:
      if (info->parent) ClickItem(info->parent, info->id);
      return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(c->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(c->selEnd);
      // The packed value has 16 bits for each end; the pointers carry the full positions.
      return LRESULT(MAKELPARAM(c->selStart, c->selEnd) & 0xFFFFFFFF);
    // In a text of 5 bytes, (0, -1) selects 0 to 5, (4, 2) becomes 2 to 4, and (9, 9) puts the
    // caret at 5. A negative start collapses the selection to its end.
    case EM_SETSEL: {
      const int len = int(info->text.size());
      int s = int(intptr_t(wParam)), e = int(lParam);
      if (s < 0) {  // deselect: the caret stays
        c->selStart = c->selEnd;
        return 0;
      }
      if (e < 0 || e > len) e = len;
      if (s > len) s = len;
      c->selStart = std::min(s, e);
      c->selEnd = std::max(s, e);
      return 0;
    }
    // Only stored here: WM_SETTEXT does not cut the text to it. Zero means no limit, which
    // EM_GETLIMITTEXT reports as 0x7FFFFFFE.
    case EM_LIMITTEXT: c->limit = int(wParam); return 0;
    case EM_GETLIMITTEXT: return c->limit > 0 ? c->limit : 0x7FFFFFFE;
    case SBM_SETSCROLLINFO: {
      const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
      ScrollState& s = c->scroll;
      if (si->fMask & SIF_RANGE) {
        s.min = si->nMin;
        s.max = si->nMax;
      }
      if (si->fMask & SIF_PAGE) s.page = int(si->nPage);
      if (si->fMask & SIF_POS) s.pos = si->nPos;
      // The last position still shows a full page: range 0 to 99 with page 10 stops at 90, while
      // page 0 allows 99. A page larger than the range leaves only min, which also keeps clamp's
      // lower bound from exceeding its upper one. The position is clamped even when just the range
      // or page changed.
      const int top = std::max(s.min, s.max - std::max(0, s.page - 1));
      s.pos = std::clamp(s.pos, s.min, top);
      return s.pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
      const ScrollState& s = c->scroll;
      if (si->fMask & SIF_RANGE) {
        si->nMin = s.min;
        si->nMax = s.max;
      }
      if (si->fMask & SIF_PAGE) si->nPage = UINT(s.page);
      if (si->fMask & SIF_POS) si->nPos = s.pos;
      if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.track;
      return 1;
    }
    // Goes through SBM_SETSCROLLINFO to get the same clamping, but returns the position from
    // before the change.
    case SBM_SETPOS: {
      SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, int(wParam), 0};
      const int old = c->scroll.pos;
      ControlProc(window, SBM_SETSCROLLINFO, 0, LPARAM(&si));
      return old;
    }
    case SBM_GETPOS: return c->scroll.pos;
    case LB_ADDSTRING:
      c->items.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return LRESULT(c->items.size() - 1);
    case LB_RESETCONTENT:
      c->items.clear();
      c->selected.clear();
      c->curSel = -1;
      return 0;
    case LB_GETCOUNT: return LRESULT(c->items.size());
    // An index outside the list, -1 included, clears the selection. The choice is kept in both
    // curSel and selected, so the single and the multiple selection queries agree.
    case LB_SETCURSEL: {
      const int i = int(intptr_t(wParam));
      c->selected.clear();
      c->curSel = (i >= 0 && i < int(c->items.size())) ? i : -1;
      if (c->curSel >= 0) c->selected.insert(c->curSel);
      return i == -1 || c->curSel >= 0 ? c->curSel : LB_ERR;
    }
    // Here the index is in lParam and wParam says on or off. Other selected items stay, and curSel
    // moves to the item even when it is being deselected.
    case LB_SETSEL: {
      const int i = int(lParam);
      if (i < 0 || i >= int(c->items.size())) return LB_ERR;
      if (wParam) c->selected.insert(i);
      else c->selected.erase(i);
      c->curSel = i;
      return 0;
    }
    case LB_GETSEL: return c->selected.count(int(wParam)) ? 1 : 0;
    case LB_GETCURSEL: return c->curSel;
    case LB_GETSELCOUNT: return LRESULT(c->selected.size());
    case LB_GETSELITEMS: {
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int i : c->selected) {
        // wParam is the room in the caller's array; selected items beyond it are left out.
        if (n >= int(wParam)) break;
        out[n++] = i;
      }
      return n;
    }
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
      const int i = int(wParam);
      if (i < 0 || i >= int(c->items.size())) return LB_ERR;
      const std::string& s = c->items[size_t(i)];
      // Copies the terminator too, so the buffer needs one byte more than LB_GETTEXTLEN returns.
      if (message == LB_GETTEXT && lParam) std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
      return LRESULT(s.size());
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// The dialog's own procedure sees each message first, and its return value is the result except in
// the cases below. Until CreateDialogWindow sets proc, that value is 0.
LRESULT DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* d = FindDialogState(window);
  if (!d) return DefWindowProc(window, message, wParam, lParam);
  const INT_PTR handled = d->proc ? d->proc(window, message, wParam, lParam) : 0;
  switch (message) {
    // An unhandled close does not end the dialog. It is posted as a click on the cancel button,
    // and the procedure decides what follows.
    case WM_CLOSE:
      if (!handled)
        PostMessage(window, WM_COMMAND, MAKEWPARAM(unsigned(d->cancelId), BN_CLICKED), LPARAM(GetDlgItem(window, d->cancelId)));
      return 0;
    // The procedure's return value is not used for these, so it cannot stand in for a text length
    // or stop the caption from being stored.
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY: {
      // Copied so that nothing set off by DestroyWindow can change the list during the loop.
      std::vector<HWND> controls = d->controls;
      for (HWND c : controls) DestroyWindow(c);
      return 0;
    }
    default: return handled;
  }
}

// Returns a hidden dialog with its controls, or null. The state keeps a pointer to the template,
// which must therefore outlive the dialog.
HWND CreateDialogWindow(const DLGTEMPLATE& t, int resourceId, HWND parent, DLGPROC proc) {
  const DWORD style = (t.style | WS_POPUP) & ~WS_VISIBLE;
  // The template gives the client area in dialog units. The frame insets are added below to get
  // the outer size.
  RECT r{0, 0, DialogUnitsToPixelsX(t.cx), DialogUnitsToPixelsY(t.cy)};
  const RECT in = NonClientInsets(style, false);
  const int w = r.right + in.left + in.right, h = r.bottom + in.top + in.bottom;
  // Centred on the owner's window, or on the work area.
  RECT around{};
  if (!(parent && GetWindowRect(parent, &around))) SystemParametersInfo(SPI_GETWORKAREA, 0, &around, 0);
  // An owner spanning 100 to 740 and a dialog 300 wide give x = 100 + (640 - 300) / 2 = 270.
  const int x = around.left + (around.right - around.left - w) / 2, y = around.top + (around.bottom - around.top - h) / 2;
  WindowDesc wd;
  wd.proc = DialogProcedure;
  wd.style = style;
  wd.rect = {x, y, x + w, y + h};
  wd.text = t.caption.c_str();
  wd.parent = parent;
  HWND dialog = CreateLayerWindow(wd);
  if (!dialog) return nullptr;
  auto* d = new DialogState;
  d->dialogTemplate = &t;
  d->resourceId = resourceId;
  d->cancelId = t.cancelId;
  WindowInfo* info = FindWindowInfo(dialog);
  // From here the window owns the state and frees it through freeLayerData.
  info->layerData = d;
  info->freeLayerData = FreeDialogState;
  for (const DLGITEMTEMPLATE& item : t.items) {
    WindowDesc cd;
    cd.proc = ControlProc;
    // Controls are created visible whatever the item says; the item's own style is kept unchanged
    // in itemStyle.
    cd.style = WS_CHILD | WS_VISIBLE | (item.style & ~WS_VISIBLE);
    const int cx = DialogUnitsToPixelsX(item.x), cy = DialogUnitsToPixelsY(item.y);
    cd.rect = {cx, cy, cx + DialogUnitsToPixelsX(item.cx), cy + DialogUnitsToPixelsY(item.cy)};
    cd.text = item.text.c_str();
    cd.parent = dialog;
    cd.id = item.id;
    HWND control = CreateLayerWindow(cd);
    // The dialog goes on without a control that could not be created, so GetDlgItem can return
    // null even for an id in the template.
    if (!control) continue;
    auto* c = new ControlState;
    c->kind = item.kind;
    c->itemStyle = item.style;
    WindowInfo* ci = FindWindowInfo(control);
    ci->layerData = c;
    ci->freeLayerData = FreeControlState;
    d->controls.push_back(control);
    // With several default buttons the last one in the template wins.
    if (item.kind == DlgItemKind::DefPushButton) d->defId = item.id;
  }
  d->proc = proc;  // only now: the procedure's first message is WM_SETFONT
  return dialog;
}

// Goes by kind and enabled state in template order, without looking at a tab stop style. Null when
// no control qualifies.
HWND FirstTabStop(const DialogState& d) {
  for (HWND c : d.controls) {
    ControlState* s = FindControlState(c);
    if (!s || !IsWindowEnabled(c)) continue;
    if (s->kind == DlgItemKind::Static || s->kind == DlgItemKind::GroupBox || s->kind == DlgItemKind::Bitmap) continue;
    return c;
  }
  return nullptr;
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
  WindowInfo* info = FindWindowInfo(dialog);
  return info && info->freeLayerData == FreeDialogState ? static_cast<DialogState*>(info->layerData) : nullptr;
}

ControlState* FindControlState(HWND control) {
  WindowInfo* info = FindWindowInfo(control);
  return info && info->freeLayerData == FreeControlState ? static_cast<ControlState*>(info->layerData) : nullptr;
}

void NotifyEditChanged(HWND control) {
  NotifyParent(control, EN_UPDATE);
  NotifyParent(control, EN_CHANGE);
}

bool IsButtonKind(DlgItemKind kind) {
  switch (kind) {
    case DlgItemKind::PushButton:
    case DlgItemKind::DefPushButton:
    case DlgItemKind::CheckBox:
    case DlgItemKind::AutoCheckBox:
    case DlgItemKind::RadioButton:
    case DlgItemKind::AutoRadioButton: return true;
    default: return false;
  }
}

INT_PTR DialogBoxParam(HINSTANCE /*instance*/, int resourceId, HWND parent, DLGPROC proc, LPARAM param) {
  const DLGTEMPLATE* t = FindDialogTemplate(resourceId);
  if (!t) return -1;
  return DialogBoxRun(*t, resourceId, parent, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
  if (!dialogTemplate) return -1;
  return DialogBoxRun(*dialogTemplate, 0, parent, proc, param);
}

// Returns what EndDialog was given, or -1 when there is no procedure, no window could be made or
// the backend refuses to begin.
INT_PTR DialogBoxRun(const DLGTEMPLATE& t, int resourceId, HWND parent, DLGPROC proc, LPARAM param) {
  if (!proc) return -1;
  HWND dialog = CreateDialogWindow(t, resourceId, parent, proc);
  if (!dialog) return -1;
  DialogState* d = FindDialogState(dialog);
  g_running.push_back(dialog);
  // A parent that was already disabled must stay so afterwards, so only one disabled here is
  // enabled again.
  const bool parentEnabled = parent && IsWindowEnabled(parent);
  if (parentEnabled) EnableWindow(parent, 0);
  const HWND previousActive = GetActiveWindow();

  SendMessage(dialog, WM_SETFONT, 0, 0);
  HWND first = FirstTabStop(*d);
  // A nonzero answer asks for the default focus; zero means the procedure has dealt with focus
  // itself. The handler may also have ended the dialog or destroyed the control, hence the checks.
  if (SendMessage(dialog, WM_INITDIALOG, WPARAM(first), param) && !d->ended) {
    if (first && IsWindow(first)) SetFocus(first);
  }
  DialogBackend& backend = CurrentDialogBackend();
  // A dialog ended during WM_INITDIALOG is never shown and skips the backend, but keeps its
  // result.
  if (!d->ended) {
    if (!backend.Begin(dialog)) {
      d->ended = true;
      d->result = -1;
    } else {
      ShowWindow(dialog, SW_SHOW);
      SetActiveWindow(dialog);
      while (!d->ended) {
        if (g_cancelAll) {
          CancelDialog(dialog, d);
          break;
        }
        backend.Frame(dialog);
        MSG m;
        // The null filter takes messages for the thread's other windows too, so they keep working.
        // The ended test comes first, so messages queued behind the one that ended the dialog stay
        // for the caller.
        while (!d->ended && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
          if (m.message == WM_QUIT) {
            // Posting the quit again lets nested dialogs unwind one by one: each loop takes it,
            // ends with 0 and passes it on.
            PostQuitMessage(int(m.wParam));  // the caller's loop sees it next
            d->ended = true;
            d->result = 0;
            break;
          }
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
        if (!d->ended) backend.Idle();
      }
      // Reached only after Begin succeeded, so the two calls stay paired.
      backend.End(dialog);
      ForgetKeyPresses();
    }
  }
  // Taken out now because the state is freed along with the window.
  const INT_PTR result = d->result;
  if (parentEnabled) EnableWindow(parent, 1);
  g_running.erase(std::find(g_running.begin(), g_running.end(), dialog));
  DestroyWindow(dialog);
  // The window active before may have been destroyed by a handler; the main window then takes its
  // place.
  SetActiveWindow(previousActive && IsWindow(previousActive) ? previousActive : GetMainWindow());
  return result;
}

// The window and its controls stay usable for the rest of the handler, since DialogBoxRun destroys
// them later. A second call before that replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return 0;
  d->ended = true;
  d->result = result;
  return 1;
}

bool DialogHasEnded(HWND dialog) {
  DialogState* d = FindDialogState(dialog);
  return d && d->ended;
}

int GetDialogResourceId(HWND dialog) {
  DialogState* d = FindDialogState(dialog);
  return d ? d->resourceId : 0;
}

// When several controls share an id, only the first in template order can be reached this way.
HWND GetDlgItem(HWND dialog, int id) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return nullptr;
  for (HWND c : d->controls)
    if (GetDlgCtrlID(c) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return int(GetWindowLongPtr(control, GWLP_ID)); }

BOOL SetDlgItemText(HWND dialog, int id, const char* text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  return UINT(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

// A missing control gives 0, which cannot be told from a real answer of 0; IsDlgButtonChecked thus
// reports it as unchecked.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  SendMessage(c, BM_SETCHECK, check, 0);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) {
  if (!info) return 0;
  if (bar == SB_CTL) return int(SendMessage(window, SBM_SETSCROLLINFO, 0, LPARAM(info)));
  DialogState* d = FindDialogState(window);
  if (!d) return 0;
  // Any bar other than SB_CTL and SB_HORZ is taken as the vertical one. The clamping matches
  // SBM_SETSCROLLINFO, so the value returned may differ from the one asked for.
  ScrollState& s = bar == SB_HORZ ? d->hscroll : d->vscroll;
  if (info->fMask & SIF_RANGE) {
    s.min = info->nMin;
    s.max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) s.page = int(info->nPage);
  if (info->fMask & SIF_POS) s.pos = info->nPos;
  s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max - std::max(0, s.page - 1)));
  return s.pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (!info) return 0;
  if (bar == SB_CTL) return BOOL(SendMessage(window, SBM_GETSCROLLINFO, 0, LPARAM(info)));
  DialogState* d = FindDialogState(window);
  if (!d) return 0;
  const ScrollState& s = bar == SB_HORZ ? d->hscroll : d->vscroll;
  // Fields not named in fMask keep what the caller had in them.
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = UINT(s.page);
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.track;
  return 1;
}

int RunningDialogCount() { return int(g_running.size()); }
HWND RunningDialog(int index) {
  return index >= 0 && index < int(g_running.size()) ? g_running[size_t(index)] : nullptr;
}

}  // namespace plat
