#include "app/dlg/dialog_boxes.h"

#include "foundation/fatal.h"
#include "graphics/err_box.h"
#include "platform/dialog/dialog_box.h"

namespace {
int AskBox(const char* text, const char* caption) {
  return plat::MessageBox(hMainWnd.load(), text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}
}  // namespace

void InstallDialogBoxes() {
  plat::UseDialogMessageBoxes();
  InstallErrorBoxHook();  // error boxes go through ErrBox, which reaches the box above
  SetQuestionBoxHook(AskBox);
}
