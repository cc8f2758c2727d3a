// Message boxes of the dialog layer: a dialog made on the fly with the text and
// the buttons of the type, run like every dialog (drawn in the game window, or
// answered by a script in tests). From a thread other than the window thread
// the box is run on the window thread while the caller waits.
#pragma once

#include "platform/dialog/dialog.h"

namespace plat {

inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;

// IDOK, IDCANCEL, IDYES or IDNO; 0 when no box could be shown. A Yes/No box
// has no cancel: Escape does nothing there, nor has it a close box of its own
// (the close box of a window of its own answers No: CloseOwnWindow).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// The video layer's message box (ShowMessageBox) shown through MessageBox.
void UseDialogMessageBoxes();
bool IsDialogMessageBoxes();

}  // namespace plat
