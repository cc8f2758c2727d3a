// Who answers the dialogs. The scripted back end (the default: tests and
// headless runs) runs the scripts queued with PushDialogScript, one per dialog
// in the order the dialogs open; a script is called once per pass of the modal
// loop with the dialog and the pass number (0 first) and acts through
// dialog_actions.h. A dialog with no script left, or still running after 1000
// passes, ends with -1 (and the miss is counted). The ImGui back end draws the
// dialogs inside the game window (or a window of their own while the game
// window is hidden) and takes the user's input.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/types.h"

namespace plat {

// The face and the pixel height the drawn dialogs write their texts in.
inline constexpr const char* kDialogFontFace = "ＭＳ Ｐゴシック";
inline constexpr int kDialogFontPixels = 13;

using DialogScript = std::function<void(HWND dialog, int pass)>;

void UseScriptedDialogs();
// Window thread, with SDL video available.
void UseImGuiDialogs();
bool IsImGuiDialogs();

void PushDialogScript(DialogScript script);
void ClearDialogScripts();
int PendingDialogScripts();
// Dialogs the scripted back end could not answer since the last call (and resets it).
int TakeUnansweredDialogs();

// Tests of the drawn dialogs: called after each drawn pass of the ImGui back
// end, before the present, with the host window's pixels (0x00RRGGBB).
using DialogFrameProbe = std::function<void(HWND dialog, const std::vector<uint32_t>& xrgb, int width, int height)>;
void SetDialogFrameProbe(DialogFrameProbe probe);
const DialogFrameProbe& GetDialogFrameProbe();

}  // namespace plat
