#include "platform/dialog/dialog_box.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_internal.h"
#include "platform/text/error_line.h"
#include "platform/video/message_box.h"
#include "platform/window/main_window.h"

namespace plat {

namespace {

constexpr int kTextId = 0xFFFF;

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND) return 0;
  const int id = LOWORD(wParam);
  if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
    // Escape or the close box: an OK box closes with IDOK, Yes/No boxes stay.
    if (GetDlgItem(dialog, IDOK)) EndDialog(dialog, IDOK);
    return 1;
  }
  if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) EndDialog(dialog, id);
  return 1;
}

// The box's layout in dialog units: margins around the text, the gap to the
// buttons' row, the buttons, and the box's width at least and at most.
constexpr int kMarginX = 12, kMarginTop = 8, kGapAbove = 6, kButtonW = 50, kButtonH = 14, kButtonGap = 6,
              kMarginBottom = 10, kMinW = 120, kMaxW = 420;

// The box laid out for its text as drawn: as wide as its longest line needs
// (within its widest, and never wider than the room), the text wrapped at that
// width and as tall as its lines, up to the room's height, the buttons in a
// row centred below it. The box keeps its centre.
void FitBox(HWND box, const DialogTextMeasure& measure, int roomWidth, int roomHeight) {
  HWND text = GetDlgItem(box, kTextId);
  const DialogState* d = FindDialogState(box);
  if (!text || !d) return;
  std::vector<HWND> buttons;
  for (HWND c : d->controls)
    if (c != text) buttons.push_back(c);
  const int buttonW = DialogUnitsToPixelsX(kButtonW), step = buttonW + DialogUnitsToPixelsX(kButtonGap);
  const int buttonsW = buttons.empty() ? 0 : int(buttons.size()) * step - (step - buttonW);
  const std::string s = GetWindowTextString(text);
  const int marginX = DialogUnitsToPixelsX(kMarginX), top = DialogUnitsToPixelsY(kMarginTop);
  const int below = DialogUnitsToPixelsY(kGapAbove + kButtonH + kMarginBottom);
  const int widest = std::max(1, std::min(DialogUnitsToPixelsX(kMaxW), roomWidth));
  const int width =
      std::min(std::max(std::max(measure(s, 0).cx, buttonsW) + 2 * marginX, DialogUnitsToPixelsX(kMinW)), widest);
  const int textW = std::max(1, width - 2 * marginX);
  const int height = std::max(1, std::min(top + measure(s, textW).cy + below, roomHeight));
  const int textH = std::max(0, height - top - below);
  MoveWindow(text, marginX, top, textW, textH, 0);
  int x = (width - buttonsW) / 2;
  for (HWND b : buttons) {
    MoveWindow(b, x, top + textH + DialogUnitsToPixelsY(kGapAbove), buttonW, DialogUnitsToPixelsY(kButtonH), 0);
    x += step;
  }
  RECT r, client;
  GetWindowRect(box, &r);
  GetClientRect(box, &client);
  const int w = r.right - r.left - client.right + width, h = r.bottom - r.top - client.bottom + height;
  SetWindowPos(box, nullptr, (r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, w, h, 0);
}

DLGTEMPLATE BoxTemplate(const char* text, const char* caption, UINT type) {
  struct Button {
    int id;
    const char* text;
  };
  std::vector<Button> buttons;
  switch (type & 0xF) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}}; break;
    case MB_YESNOCANCEL: buttons = {{IDYES, "はい"}, {IDNO, "いいえ"}, {IDCANCEL, "キャンセル"}}; break;
    case MB_YESNO: buttons = {{IDYES, "はい"}, {IDNO, "いいえ"}}; break;
    default: buttons = {{IDOK, "OK"}}; break;
  }
  // Size from the text until a drawing back end measures it (FitBox):
  // half-width characters are 4 dialog units wide, lines 10 high.
  int lines = 1, width = 0, longest = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      width = 0;
    } else {
      longest = std::max(longest, ++width);
    }
  }
  const int buttonsW = int(buttons.size()) * kButtonW + int(buttons.size() - 1) * kButtonGap;
  const int cx = std::clamp(std::max(longest * 4, buttonsW) + 2 * kMarginX, kMinW, kMaxW);
  const int textH = lines * 10;
  const int cy = kMarginTop + textH + kGapAbove + kButtonH + kMarginBottom;
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  // A Yes/No question has no cancel: no close box either (it would do nothing).
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | ((type & 0xF) == MB_YESNO ? 0 : WS_SYSMENU);
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.fitTexts = FitBox;
  t.items.push_back({DlgItemKind::Static, kTextId, text, 0, kMarginX, kMarginTop, cx - 2 * kMarginX, textH});
  int x = (cx - buttonsW) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    t.items.push_back({i == 0 ? DlgItemKind::DefPushButton : DlgItemKind::PushButton, buttons[i].id, buttons[i].text,
                       WS_TABSTOP, x, kMarginTop + textH + kGapAbove, kButtonW, kButtonH});
    x += kButtonW + kButtonGap;
  }
  return t;
}

struct BoxCall {
  HWND owner;
  const char* text;
  const char* caption;
  UINT type;
  int result;
};

void RunBox(void* p) {
  auto* call = static_cast<BoxCall*>(p);
  const DLGTEMPLATE t = BoxTemplate(call->text ? call->text : "", call->caption ? call->caption : "", call->type);
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, call->owner, BoxProc, 0);
  if (r < 0) {
    // No box can be shown (no display): the player who started the program
    // from a terminal still reads why it stops.
    WriteErrorLine(std::string(call->caption ? call->caption : "") + ": " + (call->text ? call->text : ""));
  }
  call->result = r < 0 ? 0 : int(r);
}

int VideoLayerBox(const char* text, const char* caption, int type) {
  return MessageBox(GetMainWindow(), text, caption, UINT(type));
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  BoxCall call{owner, text, caption, type, 0};
  RunOnWindowThread(RunBox, &call);
  return call.result;
}

void UseDialogMessageBoxes() { SetMessageBoxBackend(VideoLayerBox); }
bool IsDialogMessageBoxes() { return CurrentMessageBoxBackend() == VideoLayerBox; }

}  // namespace plat
