// Message boxes of the video layer, until the dialog layer draws its own: shown
// through SDL's message box. Texts are the game's CP932 bytes, shown as
// ShownGameText gives them. Tests (and headless
// runs) install a back end of their own.
#pragma once


namespace plat {

constexpr int MB_OK = 0x0;
constexpr int MB_ICONERROR = 0x10;
constexpr int IDOK = 1;

// Shows a box with an OK button; returns IDOK once closed, 0 when none could be shown.
int ShowMessageBox(const char* text, const char* caption, int type);

using MessageBoxBackend = int (*)(const char* text, const char* caption, int type);
// Null restores the default: no box is shown (ShowMessageBox answers 0).
void SetMessageBoxBackend(MessageBoxBackend backend);
MessageBoxBackend CurrentMessageBoxBackend();
// SDL's own message box.
int SdlMessageBox(const char* text, const char* caption, int type);

}  // namespace plat
