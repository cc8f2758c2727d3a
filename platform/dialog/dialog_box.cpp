#include "platform/dialog/dialog_box.h"

#include <algorithm>
#include <cstdio>
#include <string>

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
  // Size from the text: half-width characters are 4 dialog units wide, lines 10 high.
  int lines = 1, width = 0, longest = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      width = 0;
    } else {
      longest = std::max(longest, ++width);
    }
  }
  const int buttonW = 50, gap = 6;
  const int buttonsW = int(buttons.size()) * buttonW + int(buttons.size() - 1) * gap;
  const int cx = std::clamp(std::max(longest * 4 + 24, buttonsW + 24), 120, 420);
  const int textH = lines * 10;
  const int cy = textH + 12 + 14 + 12;
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  // A Yes/No question has no cancel: no close box either (it would do nothing).
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | ((type & 0xF) == MB_YESNO ? 0 : WS_SYSMENU);
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.items.push_back({DlgItemKind::Static, kTextId, text, 0, 12, 8, cx - 24, textH});
  int x = (cx - buttonsW) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    t.items.push_back({i == 0 ? DlgItemKind::DefPushButton : DlgItemKind::PushButton, buttons[i].id, buttons[i].text,
                       WS_TABSTOP, x, textH + 14, buttonW, 14});
    x += buttonW + gap;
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
    const std::string caption = Cp932ToUtf8(call->caption ? call->caption : "");
    const std::string text = Cp932ToUtf8(call->text ? call->text : "");
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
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
