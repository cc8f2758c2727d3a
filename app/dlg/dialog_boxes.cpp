#include "app/dlg/dialog_boxes.h"

#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/dialog/dialog_box.h"

namespace {
bool AskBox(plat::HWND owner, const char* text, const char* caption) {
  if (!owner) owner = hMainWnd.load();
  return plat::MessageBox(owner, text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}
}  // namespace

void InstallDialogBoxes() {
  InstallErrorBoxHook();  // error boxes go through ErrBox and the platform's message box
  SetQuestionBoxHook(AskBox);
}
