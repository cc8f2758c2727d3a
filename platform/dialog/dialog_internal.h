// State of the dialog layer's dialogs and controls, and the back-end interface.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/window/window_internal.h"

namespace plat {

struct ScrollState {
  int min = 0, max = 100, page = 0, pos = 0, track = 0;
};

struct ControlState {
  DlgItemKind kind = DlgItemKind::Static;
  DWORD itemStyle = 0;
  int check = 0;
  int selStart = 0, selEnd = 0;  // edits: byte offsets
  int limit = 0;                 // edits: byte limit, 0 = none
  ScrollState scroll;            // scroll bars
  std::vector<std::string> items;  // list boxes
  std::set<int> selected;
  int curSel = -1;
};

struct DialogState {
  const DLGTEMPLATE* dialogTemplate = nullptr;
  int resourceId = 0;
  DLGPROC proc = nullptr;
  bool ended = false;
  bool answeredForNobody = false;  // cancelled unseen or as the program closes
  INT_PTR result = 0;
  std::vector<HWND> controls;  // template order
  ScrollState hscroll, vscroll;
  int defId = IDOK;
  int cancelId = IDCANCEL;
};

DialogState* FindDialogState(HWND dialog);
ControlState* FindControlState(HWND control);
bool IsButtonKind(DlgItemKind kind);
// The longest prefix of a CP932 text within limit bytes (0: no limit) that ends
// on a character boundary, as a byte count.
int TextLimitCut(const std::string& text, int limit);
// A control's text (CP932) without the '&' of keyboard accelerators ("&&" is one '&').
std::string WithoutAccelerators(const std::string& cp932);
// EN_UPDATE then EN_CHANGE from an edit to its dialog.
void NotifyEditChanged(HWND control);
// The modal run behind DialogBoxParam and DialogBoxIndirectParam.
INT_PTR DialogBoxRun(const DLGTEMPLATE& t, int resourceId, HWND parent, DLGPROC proc, LPARAM param);

// A back end shows the running dialogs and turns the user's actions into the
// calls of dialog_actions.h.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // A dialog starts its modal loop; false refuses it (the dialog ends with -1).
  virtual bool Begin(HWND dialog) = 0;
  // One pass of the modal loop: draw, take input.
  virtual void Frame(HWND dialog) = 0;
  // Between passes, when the dialog still runs.
  virtual void Idle() = 0;
  virtual void End(HWND dialog) = 0;
  // Why nobody can see the dialog where the back end shows it; empty when it can.
  virtual std::string Unseen(HWND /*dialog*/) { return {}; }
};
DialogBackend& CurrentDialogBackend();
DialogBackend* MakeImGuiBackend();

}  // namespace plat
