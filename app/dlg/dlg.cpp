/*
 * Runs Win32 dialogs as objects. DoModal opens the window, and the first message that arrives ties
 * it to its object through the "DLG_CLASS" window property. Messages then go from the dialog
 * procedure through OnEntry to DlgProc, which passes commands, notifications, scrolling and keys
 * to the attached control wrappers. The wrappers copy program values into the dialog items and
 * back when DataToControls and ControlsToData ask for it. One keyboard hook, shared by the
 * dialogs, posts keys to the active dialog, since key messages otherwise go to the control with
 * the focus. A derived dialog calls the base OnInit before it adds its controls.
 */
#include "app/dlg/dlg.h"

#include <algorithm>

#include "foundation/dlg_item_string.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "graphics/err_box.h"
#include "platform/core/threads.h"
#include "platform/input/keyboard.h"
#include "platform/window/ime.h"

using namespace plat;

// Modeless dialogs join in cDlg::OnInit and leave in the destructor, so an entry may outlive its
// window; WM_DESTROY then leaves it with a null m_hWnd.
cWindowList WindowList;

// ---------------------------------------------------------------------------
// cWindowList

void cWindowList::ShowAll(int show) {
  for (cWnd* w : m_Wnd)
    if (w && w->m_hWnd) ShowWindow(w->m_hWnd, show ? SW_SHOW : SW_HIDE);
  // These are bare handles that nothing resets when their window goes, hence the IsWindow test.
  for (HWND h : m_Ctrl)
    if (IsWindow(h)) ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}

// Changes the WS_DISABLED bit in the window style and keeps the other style bits as they are.
void cWindowList::EnableAll(int enable) {
  auto apply = [enable](HWND h) {
    if (!IsWindow(h)) return;
    const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
    SetWindowLong(h, GWL_STYLE, LONG(enable ? style & ~WS_DISABLED : style | WS_DISABLED));
  };
  for (cWnd* w : m_Wnd)
    if (w) apply(w->m_hWnd);
  for (HWND h : m_Ctrl) apply(h);
}

// ---------------------------------------------------------------------------
// Control wrappers

void cDlgCtrl::Enable(int enable) { EnableWindow(m_hWnd, enable); }

// Needs the dialog window to exist. m_ptPos is relative to the view's corner, not the client area:
// an item at client x 50 in a view starting at 10 gets 40. If the rectangle can't be read, the old
// position stays.
void cDlgCtrl::Attach(cDlg* dlg, int id) {
  m_pDlg = dlg;
  m_hDlg = dlg ? dlg->m_hWnd : nullptr;
  m_nId = id;
  m_hWnd = GetDlgItem(m_hDlg, id);
  RECT r{};
  if (GetWindowRect(m_hWnd, &r)) {
    POINT p{r.left, r.top};
    ScreenToClient(m_hDlg, &p);
    m_ptPos = {p.x - (dlg ? dlg->m_rcView.left : 0), p.y - (dlg ? dlg->m_rcView.top : 0)};
  }
}

void cDlgCtrl::SetText(const char* text) { SetDlgItemText(m_hDlg, m_nId, text); }

// Attaching again reads the item's present position, so only the size changes; the view offset
// that Attach took off is added back here.
void cDlgCtrl::Move(int width, int height) {
  Attach(m_pDlg, m_nId);
  const int vx = m_pDlg ? m_pDlg->m_rcView.left : 0, vy = m_pDlg ? m_pDlg->m_rcView.top : 0;
  SetWindowPos(m_hWnd, nullptr, m_ptPos.x + vx, m_ptPos.y + vy, width, height, SWP_NOZORDER);
}

void cDlgCheckBox::DataToControl() {
  SendMessage(m_hWnd, BM_SETCHECK, WPARAM(*static_cast<int32_t*>(m_pValue)), 0);
}

void cDlgCheckBox::ControlToData() {
  // While DataToControls fills the controls, reading back is refused; a half-filled dialog would
  // otherwise overwrite values not yet shown.
  if (m_pDlg && m_pDlg->m_bUpdating) return;
  *static_cast<int32_t*>(m_pValue) = int32_t(SendMessage(m_hWnd, BM_GETCHECK, 0, 0));
}

// The buttons of a group share one int, and each compares it with its own m_nValue. With a stored
// 1, the button standing for 1 is checked and the one standing for 0 is cleared.
void cDlgRadioButton::DataToControl() {
  SendMessage(m_hWnd, BM_SETCHECK, *static_cast<int32_t*>(m_pValue) == m_nValue ? BST_CHECKED : BST_UNCHECKED, 0);
}

void cDlgRadioButton::ControlToData() {
  if (m_pDlg && m_pDlg->m_bUpdating) return;
  // An unchecked button leaves the int alone, so the order of the buttons doesn't matter, and with
  // none checked the old value stays.
  if (SendMessage(m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) *static_cast<int32_t*>(m_pValue) = m_nValue;
}

// ---------------------------------------------------------------------------
// cDlgEdit

namespace {

// Empty text counts as one line, and a break at the end opens another: "a\r\n" gives 2.
int CountLines(const std::string& text) {
  int n = 1;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++n;
  return n;
}

// The start of the character that ends before byte offset end.
size_t PrevCharStart(const std::string& text, size_t end) {
  // Walks from the front because a byte seen on its own can't be told to be the first or second
  // half of a character. With one single-byte and one double-byte character and end 3, the result
  // is 1. For end 0 it is 0.
  size_t last = 0;
  for (size_t i = 0; i < end;) {
    last = i;
    i += (IsDoubleByte(text.c_str() + i) && i + 1 < end) ? 2 : 1;
  }
  return last;
}

}  // namespace

int cDlgEdit::ByteLimit() const {
  const int limit = m_Set.m_nByteLimit > 0 ? m_Set.m_nByteLimit : 4096;
  // Full width: the limit counts characters, each double-byte one two bytes.
  return m_Set.m_bFullWidth ? 2 * limit : limit;
}

// Shows the bound string, then lets Change(true) cut it to the limits. The bound string itself
// isn't altered here; the cut text reaches it through ControlToData.
void cDlgEdit::Init(cDlg* dlg, const cDlgEditSettings& settings) {
  m_nType = 2;
  Attach(dlg, settings.m_nId);
  m_Set = settings;
  m_pValue = settings.m_pStr;
  const std::string shown = settings.m_pStr ? *settings.m_pStr : std::string();
  // Keeps Change from running on a notification raised by this write, before m_strLast is set.
  m_bInChange = 1;
  SetDlgItemText(m_hDlg, m_nId, shown.c_str());
  m_bInChange = 0;
  m_strLast = shown;
  Change(true);
}

void cDlgEdit::OnChange() { Change(false); }

// Takes the text after an edit and either wraps it to the limits or puts back the last accepted
// text and selection. The result is written to the control and becomes the new accepted state.
// m_bInChange stops the write from entering here again.
void cDlgEdit::Change(bool initialising) {
  if (m_bInChange) return;
  m_bInChange = 1;
  std::string text;
  // The size asked for stops at 5120: a limit of 4096 asks for 4097, while the same limit in full
  // width would come to 8193 and gets 5120.
  GetDlgItemString(m_hDlg, m_nId, text, std::min(ByteLimit() + 1, 5120));
  DWORD s = 0, e = 0;
  SendMessage(m_hWnd, EM_GETSEL, WPARAM(&s), LPARAM(&e));
  const int lines = m_Set.m_nLines > 0 ? m_Set.m_nLines : 32;
  const int per = m_Set.m_nLineChars > 0 ? m_Set.m_nLineChars : 1024;
  auto measure = [this](const std::string& line) {
    return m_Set.m_bFullWidth ? StrCountChars(line.c_str()) : int(line.size());
  };
  bool restore = false;

  // Backspace that deleted a line break: refused when the line before is full.
  if (!initialising && (GetAsyncKeyState(VK_BACK) & 0x8000) && s == e && m_strLast.size() == text.size() + 2 &&
      CountLines(text) < CountLines(m_strLast)) {
    // The caret now stands where the deleted break began. With "ab\r\ncd" turned into "abcd" the
    // caret is 2, no earlier break is found, and "ab" is measured: at 2 per line the deletion is
    // refused, at 4 it goes through.
    const size_t caret = std::min<size_t>(s, m_strLast.size());
    const size_t pos = caret >= 2 ? m_strLast.rfind("\r\n", caret - 2) : std::string::npos;
    const size_t start = pos == std::string::npos ? 0 : pos + 2;
    if (caret >= start && measure(m_strLast.substr(start, caret - start)) >= per) restore = true;
  }

  // Wrapping: a line that is too long moves its rest onto the next line.
  if (!restore) {
    // With 3 per line, "abcdef\r\ng" is cut to "abc\r\ndef" and the old break is removed, giving
    // "abc\r\ndefg". The next round cuts "defg" and ends with "abc\r\ndef\r\ng". Removing the old
    // break lets the rest flow into the following line instead of adding a line each time.
    size_t lineStart = 0;
    for (int li = 0; li < lines && lineStart <= text.size(); ++li) {
      size_t lineEnd = text.find("\r\n", lineStart);
      const bool hasNext = lineEnd != std::string::npos;
      if (!hasNext) lineEnd = text.size();
      const std::string line = text.substr(lineStart, lineEnd - lineStart);
      if (measure(line) > per) {
        size_t keep = line.size();
        // Drops whole characters from the end, so the cut can't fall inside a double-byte one.
        for (int guard = 0; keep > 0 && measure(line.substr(0, keep)) > per && guard < 999999; ++guard)
          keep = PrevCharStart(line, keep);
        const size_t cut = lineStart + keep;
        text.insert(cut, "\r\n");
        // A caret behind the cut moves with its character: typing the d of "abcd" at 3 per line
        // takes it from 4 to 6, after the d on the new line.
        if (s > cut) s += 2;
        if (e > cut) e += 2;
        if (hasNext) {
          const size_t next = lineEnd + 2;  // the break that ended the line, moved by the insertion
          text.erase(next, 2);
          if (s > next) s -= 2;
          if (e > next) e -= 2;
        }
        lineEnd = cut;
      }
      const size_t brk = text.find("\r\n", lineStart + (lineEnd - lineStart));
      if (brk == std::string::npos) break;
      lineStart = brk + 2;
    }
    // Too many lines: the first fill is cut down, but an edit by the player is refused as a whole,
    // so no text already accepted is lost.
    if (CountLines(text) > lines) {
      if (initialising) {
        size_t p = 0;
        // More lines than allowed means at least that many breaks, so these searches can't fail.
        // For "a\r\nb\r\nc" and two lines, p becomes 3, end 4, and "a\r\nb" remains.
        for (int li = 0; li < lines - 1; ++li) p = text.find("\r\n", p) + 2;
        size_t end = text.find("\r\n", p);
        text.resize(end);
        std::string last = text.substr(p);
        size_t keep = last.size();
        while (keep > 0 && measure(last.substr(0, keep)) > per) keep = PrevCharStart(last, keep);
        text.resize(p + keep);
      } else {
        restore = true;
      }
    }
  }
  if (restore) {
    // Text and selection go back together, as if the edit had not happened.
    text = m_strLast;
    s = m_dwSelStart;
    e = m_dwSelEnd;
  }
  // A position between the two bytes of a line break is moved behind it.
  if (s < text.size() && text[s] == '\n') ++s;
  if (e < text.size() && text[e] == '\n') ++e;
  s = std::min<DWORD>(s, DWORD(text.size()));
  e = std::min<DWORD>(e, DWORD(text.size()));
  SetDlgItemText(m_hDlg, m_nId, text.c_str());
  // Replacing the text loses the selection, so it has to be set after the write.
  if (!initialising) SendMessage(m_hWnd, EM_SETSEL, s, e);
  m_strLast = text;
  m_dwSelStart = s;
  m_dwSelEnd = e;
  m_bInChange = 0;
}

void cDlgEdit::DataToControl() {
  if (m_Set.m_pStr) SetDlgItemText(m_hDlg, m_nId, m_Set.m_pStr->c_str());
}

void cDlgEdit::ControlToData() {
  if ((m_pDlg && m_pDlg->m_bUpdating) || !m_Set.m_pStr) return;
  GetDlgItemString(m_hDlg, m_nId, *m_Set.m_pStr, std::min(ByteLimit() + 1, 5120));
}

// ---------------------------------------------------------------------------
// cDlgScroll

namespace {
LRESULT ScrollSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<cDlgScroll*>(GetProp(window, "CTRL_SCROLL_CLASS"));
  // Read before WM_DESTROY removes the property, because that message is still passed on to the
  // saved procedure below.
  WNDPROC saved = self ? self->m_pSavedProc : nullptr;
  // Swallowed so that the default handling doesn't turn it into a context-menu request, which
  // would open the scroll bar's own menu.
  if (message == WM_RBUTTONUP) return 0;
  if (message == WM_DESTROY && self) {
    SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(saved));
    RemoveProp(window, "CTRL_SCROLL_CLASS");
  }
  return saved ? CallWindowProc(saved, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}
}  // namespace

void cDlgScroll::Attach(cDlg* dlg, const cDlgScrollSettings& settings) {
  cDlgCtrl::Attach(dlg, settings.m_nId);
  // The mask holds page and range without SIF_POS, so the 0 given as position is ignored.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_PAGE | SIF_RANGE, settings.m_nMin, settings.m_nMax, UINT(settings.m_nPage), 0, 0};
  if (settings.m_hTarget) SetScrollInfo(settings.m_hTarget, settings.m_nBar, &si, settings.m_bRedraw);
  else SetScrollInfo(m_hWnd, SB_CTL, &si, settings.m_bRedraw);
  // Subclassing twice would save ScrollSubclassProc as its own predecessor, and it would then call
  // itself without end.
  if (m_hWnd && !GetProp(m_hWnd, "CTRL_SCROLL_CLASS")) {
    SetProp(m_hWnd, "CTRL_SCROLL_CLASS", this);
    m_pSavedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, LONG_PTR(ScrollSubclassProc)));
  }
}

// ---------------------------------------------------------------------------
// cHook

HHOOK cHook::s_hHook = nullptr;
HHOOK cHook::s_hHook2 = nullptr;
int cHook::s_bCtrlDown = 0;

namespace {

// Keys that go to the dialog as WM_DLG_HOOKKEY when no composition is open; the range at the end
// is F1 to F8.
bool IsDialogKey(WPARAM key) {
  switch (key) {
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE: return true;
    default: return key >= VK_F1 && key <= VK_F1 + 7;
  }
}

LRESULT HookProc(int code, WPARAM wParam, LPARAM lParam) {
  // HC_NOREMOVE reports a key that was only peeked at and will come again; handling it here would
  // post it twice.
  if (code < 0 || code == HC_NOREMOVE) return CallNextHookEx(cHook::s_hHook, code, wParam, lParam);
  HWND active = GetActiveWindow();
  auto* hook = static_cast<cHook*>(GetProp(active, "cHook"));
  HIMC imc = ImmGetContext(active);
  const int composing = imc ? ImmGetCompositionString(imc, GCS_COMPSTR, nullptr, 0) : 0;
  if (imc) ImmReleaseContext(active, imc);
  // The active window is no dialog of this kind. Escape is swallowed unless a composition is open,
  // where the input method needs it.
  if (!hook) {
    if (!imc) DebugErrBoxF("Err ImmGetContext");
    else if (composing == 0 && wParam == WPARAM(VK_ESCAPE)) return 1;
    return CallNextHookEx(cHook::s_hHook, code, wParam, lParam);
  }
  if (hook->m_hWnd == active) {
    // OnInit passes m_bModeless as this flag, so a modeless dialog gets no posted WM_KEYDOWN or
    // WM_KEYUP while Ctrl is held.
    const bool ctrlRule = hook->m_bCtrl && (GetAsyncKeyState(VK_CONTROL) & 0x8000);
    // Bit 31 of lParam is set when the key is released.
    if (uint32_t(lParam) & 0x80000000u) {
      if (wParam == WPARAM(VK_CONTROL)) cHook::s_bCtrlDown = 0;
      if (!ctrlRule) PostMessage(active, WM_KEYUP, wParam, lParam);
    } else {
      if (!imc) DebugErrBoxF("Err ImmGetContext");
      // Tab is left to the dialog's focus movement, and Return during a composition belongs to the
      // input method, which takes it as the confirmation.
      if (wParam == WPARAM(VK_TAB) || (imc && wParam == WPARAM(VK_RETURN) && composing > 0))
        return CallNextHookEx(cHook::s_hHook, code, wParam, lParam);
      if (imc && composing == 0 && IsDialogKey(wParam)) {
        PostMessage(active, WM_DLG_HOOKKEY, wParam, lParam);
        return CallNextHookEx(cHook::s_hHook, code, wParam, lParam);
      }
      if (wParam == WPARAM(VK_CONTROL)) cHook::s_bCtrlDown = 1;
      if (!ctrlRule) PostMessage(active, WM_KEYDOWN, wParam, lParam);
    }
  }
  return CallNextHookEx(cHook::s_hHook, code, wParam, lParam);
}

}  // namespace

cHook::~cHook() {
  // HookProc reads this pointer from the window, so it must not outlive the object; a property set
  // by another hook object is left in place.
  if (m_hWnd && IsWindow(m_hWnd) && GetProp(m_hWnd, "cHook") == this) RemoveProp(m_hWnd, "cHook");
}

bool cHook::Install(HWND window, int ctrlFlag) {
  m_hWnd = window;
  m_bCtrl = ctrlFlag;
  SetProp(window, "cHook", this);
  // One hook serves the whole thread: later dialogs only add their property. Call it on the thread
  // that owns the window.
  if (!s_hHook) s_hHook = SetWindowsHookEx(WH_KEYBOARD, HookProc, nullptr, GetCurrentThreadId());
  return s_hHook != nullptr;
}

// Ends the hook for every dialog of the thread, which is why DoModal calls it only when no hook
// existed before.
void cHook::Remove() {
  if (s_hHook) UnhookWindowsHookEx(s_hHook);
  if (s_hHook2) UnhookWindowsHookEx(s_hHook2);
  s_hHook = s_hHook2 = nullptr;
}

bool cHook::Exists() { return s_hHook != nullptr; }

// ---------------------------------------------------------------------------
// cDlg

namespace {
// The dialog whose window DoModal is about to make. It is kept per thread, as the first messages
// carry no pointer to the object.
thread_local cDlg* t_creating = nullptr;

LRESULT DlgSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dlg = static_cast<cDlg*>(GetProp(window, "DLG_CLASS"));
  WNDPROC saved = dlg ? dlg->m_pSavedProc : nullptr;
  return saved ? CallWindowProc(saved, window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}
}  // namespace

cDlg::~cDlg() {
  // A modal window is ended within DoModal, so only a modeless one is destroyed here.
  if (m_hWnd && m_bModeless && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  if (m_pWindowList) m_pWindowList->m_Wnd.remove(this);
}

void cDlg::Attach(int resourceId, cWnd* owner, cWindowList* windowList) {
  m_pOwner = owner;
  m_pOwnerWnd = owner;
  cWnd::Init(resourceId, owner ? owner->m_hWnd : nullptr, windowList);
}

INT_PTR cDlg::StaticDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dlg = static_cast<cDlg*>(GetProp(window, "DLG_CLASS"));
  if (!dlg && t_creating) {
    dlg = t_creating;
    // Cleared at once, so that another dialog opened while this one is being set up can't be bound
    // to the wrong object.
    t_creating = nullptr;
    dlg->m_hWnd = window;
    SetProp(window, "DLG_CLASS", dlg);
  }
  return dlg ? dlg->OnEntry(window, message, wParam, lParam) : 0;
}

INT_PTR cDlg::ForwardTo(cDlg* dlg, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!dlg) return 0;
  if (t_creating == dlg) {
    t_creating = nullptr;
    dlg->m_hWnd = window;
    SetProp(window, "DLG_CLASS", dlg);
  }
  if (GetProp(window, "DLG_CLASS") != dlg) return 0;
  return dlg->OnEntry(window, message, wParam, lParam);
}

LRESULT cDlg::OnEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int handled = DlgProc(window, message, wParam, lParam);
  if (message == WM_DESTROY) return 1;
  // Comes after DlgProc, so an override sees WM_CLOSE first, but the dialog ends with 0 whatever
  // it returned.
  if (message == WM_CLOSE) {
    End(0);
    return 1;
  }
  return handled ? 1 : 0;
}

INT_PTR cDlg::DoModal(int flags) {
  if (m_hWnd) return 0;
  // With no window yet, this only resets the result to 0, which is then what the caller gets if
  // the dialog can't be created.
  End(0);
  m_bModeless = 0;
  m_nModalFlags = flags;
  // Taken before the dialog installs its own, so that closing an inner dialog keeps the hook the
  // outer one relies on.
  const bool hadHook = cHook::Exists();
  if (m_pWindowList) {
    if (flags & 2) m_pWindowList->ShowAll(0);
    if (flags & 4) m_pWindowList->EnableAll(0);
  }
  t_creating = this;
  DialogBoxParam(m_hInstance, m_nResId, m_hOwner, m_pDlgProc ? m_pDlgProc : StaticDlgProc, 0);
  // Still set if creation failed before any message arrived.
  t_creating = nullptr;
  m_hWnd = nullptr;
  m_bInit = 0;
  if (m_pWindowList) {
    if (flags & 2) m_pWindowList->ShowAll(1);
    if (flags & 4) m_pWindowList->EnableAll(1);
  }
  if (!hadHook) m_Hook.Remove();
  return m_nResult;
}

void cDlg::End(INT_PTR result) {
  // Stored first because DoModal returns this member, not the value of DialogBoxParam.
  m_nResult = result;
  if (!m_hWnd) return;
  if (m_bModeless) DestroyWindow(m_hWnd);
  else EndDialog(m_hWnd, result);
}

void cDlg::DataToControls() {
  m_bUpdating = 1;
  for (cDlgCtrl* c : m_vCtrl) c->DataToControl();
  m_bUpdating = 0;
}

void cDlg::ControlsToData() {
  for (cDlgCtrl* c : m_vCtrl) c->ControlToData();
}

void cDlg::RefreshCombos() {
  for (cDlgCtrl* c : m_vCtrl)
    if (c->m_nType == 8) c->OnRefresh();
}

int cDlg::OnInit() {
  // Opening the dialog again starts from an empty list. A derived OnInit must therefore call this
  // one before its AddCtrl calls, or its controls are dropped.
  m_vCtrl.clear();
  if (m_bModeless && m_pWindowList) m_pWindowList->m_Wnd.push_back(this);
  if (!m_pSavedProc) m_pSavedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, LONG_PTR(DlgSubclassProc)));
  RefreshStyle();
  // Own scroll bars of the view (layout flags 1 and 2): no dialog of the program asks for them.
  PlaceWindow();
  if (!m_Hook.Install(m_hWnd, m_bModeless)) ErrBoxF("KeyboardHookに失敗!");
  UpdateMouse(0, 7);
  if (m_nClientW != 0) SetClientSize(m_nClientW, m_nClientH);
  return 1;
}

int cDlg::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  const unsigned code = HIWORD(wParam);
  for (cDlgCtrl* c : m_vCtrl) {
    if (c->m_nId != id) continue;
    const int t = c->m_nType;
    // EN_UPDATE arrives before the edit redraws itself, so Change can correct the text before it
    // is seen.
    if ((t == 2 || t == 3) && code == EN_UPDATE) {
      c->OnChange();
      break;
    }
    if ((t == 2 || t == 3) && code == EN_KILLFOCUS) {
      c->OnKillFocus();
      break;
    }
    if ((t == 7 || t == 8) && code == 1) {
      c->OnChange();
      break;
    }
    if (t == 8 && code == 5) {
      c->OnKillFocus();
      break;
    }
  }
  // Runs after any command, whichever control sent it. Drawing is switched off first, so an
  // OnRedraw override has to switch it on again.
  for (cDlgCtrl* c : m_vCtrl) {
    if (c->m_nType != 8) continue;
    SendMessage(c->m_hWnd, WM_SETREDRAW, 0, 0);
    c->OnRedraw();
  }
  return 1;
}

int cDlg::DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int handled = cWnd::OnMessage(window, message, wParam, lParam);
  m_hWnd = window;
  // The view's own scroll bars don't keep the focus; it goes back to m_hFocusCtrl once m_bInit is
  // set.
  if (m_bInit && m_hFocusCtrl) {
    HWND f = GetFocus();
    if (f && (f == m_HScroll.m_hWnd || f == m_VScroll.m_hWnd)) SetFocus(m_hFocusCtrl);
  }
  switch (message) {
    case WM_DESTROY:
      if (m_pWindowList) {
        if (m_nModalFlags & 2) m_pWindowList->ShowAll(1);
        if (m_nModalFlags & 4) m_pWindowList->EnableAll(1);
      }
      // Later messages to this window no longer find the object, so it may be deleted or opened
      // again.
      RemoveProp(window, "DLG_CLASS");
      RemoveProp(window, "cHook");
      m_hWnd = nullptr;
      break;
    case WM_SIZE:
      if (m_HScroll.m_hWnd)
        SetWindowPos(m_HScroll.m_hWnd, nullptr, m_rcView.left, m_rcView.bottom, m_rcView.right - m_rcView.left,
                     GetSystemMetrics(SM_CYHSCROLL), SWP_NOZORDER);
      if (m_VScroll.m_hWnd)
        SetWindowPos(m_VScroll.m_hWnd, nullptr, m_rcView.right, m_rcView.top, GetSystemMetrics(SM_CXVSCROLL),
                     m_rcView.bottom - m_rcView.top, SWP_NOZORDER);
      break;
    case WM_NOTIFY:
      for (cDlgCtrl* c : m_vCtrl)
        if (c->OnNotify(wParam, lParam)) {
          handled = 1;
          break;
        }
      break;
    case WM_INITDIALOG: handled = OnCreate(); break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      cDlgScroll& bar = message == WM_HSCROLL ? m_HScroll : m_VScroll;
      if (bar.m_hWnd && HWND(lParam) == bar.m_hWnd) {
        SCROLLINFO si{28, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(bar.m_hWnd, SB_CTL, &si);
        int pos = si.nPos;
        switch (LOWORD(wParam)) {
          case SB_LINEUP: pos -= 1; break;
          case SB_LINEDOWN: pos += 1; break;
          case SB_PAGEUP: pos -= int(si.nPage); break;
          case SB_PAGEDOWN: pos += int(si.nPage); break;
          // nTrackPos has the full 32 bits, where the position in wParam has 16.
          case SB_THUMBTRACK: pos = si.nTrackPos; break;
          case SB_TOP: pos = si.nMin; break;
          case SB_BOTTOM: pos = si.nMax; break;
          default: break;
        }
        SCROLLINFO set{28, SIF_POS, 0, 0, 0, pos, 0};
        SetScrollInfo(bar.m_hWnd, SB_CTL, &set, 1);
        SCROLLINFO now{28, SIF_POS, 0, 0, 0, 0, 0};
        // With range 0 to 10, no page and position 10, a line down sets 11 and reads back 10, so
        // nothing is repainted.
        GetScrollInfo(bar.m_hWnd, SB_CTL, &now);  // the bar keeps it within its range
        if (now.nPos != si.nPos) OnPaint();
      }
      for (cDlgCtrl* c : m_vCtrl)
        if (c->OnScroll(message, wParam, lParam)) {
          handled = 1;
          break;
        }
      break;
    }
    case WM_DLG_HOOKKEY:
      // Both ways a key can come from the hook meet in the WM_KEYDOWN case below.
      SendMessage(window, WM_KEYDOWN, wParam, lParam);
      handled = 1;
      break;
    case WM_KEYDOWN: {
      struct KeyScroll {
        int vk;
        UINT msg;
        int code;
      };
      static const KeyScroll kKeys[] = {
          {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_HSCROLL, SB_PAGEDOWN},
          {VK_HOME, WM_HSCROLL, SB_PAGEUP},  {VK_LEFT, WM_HSCROLL, SB_LINEUP},   {VK_UP, WM_VSCROLL, SB_LINEUP},
          {VK_RIGHT, WM_HSCROLL, SB_LINEDOWN}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
      };
      // Without a bar of its own the dialog posts a null handle; the scroll case then skips its
      // bar part and offers the message to the controls.
      for (const KeyScroll& k : kKeys)
        if (int(wParam) == k.vk)
          PostMessage(window, k.msg, WPARAM(k.code),
                      LPARAM(k.msg == WM_HSCROLL ? m_HScroll.m_hWnd : m_VScroll.m_hWnd));
      if (!m_bModeless)
        for (cDlgCtrl* c : m_vCtrl) c->OnKey(wParam, lParam, cHook::s_bCtrlDown);
      handled = 1;
      break;
    }
    default: break;
  }
  return handled;
}

// ---------------------------------------------------------------------------

cDlgCtrl* FindCtrlById(std::vector<cDlgCtrl*>& list, unsigned id) {
  for (cDlgCtrl* c : list)
    if (c && unsigned(c->m_nId) == id) return c;
  DebugErrBoxF("コントロールID 【%u】 が見つかりません！", id);
  // Control comes back here afterwards, so callers still have to test for null, as
  // cDrawModeDlg::OnInit does.
  FatalQuit();
  return nullptr;
}
