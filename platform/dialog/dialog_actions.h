// What a user does to a dialog, turned into the messages its procedure expects.
// The ImGui back end calls these for clicks, edits and keys; test scripts call
// them directly (the scripted back end), so both paths send the same messages.
#pragma once

#include <string>

#include "platform/dialog/dialog.h"

namespace plat {

// A click on a control: auto check boxes toggle, auto radio buttons check
// themselves and clear the others of their group, the focus moves to the
// control, then WM_COMMAND (id, BN_CLICKED) goes to the dialog. Disabled or
// hidden controls ignore it. False when there is no such control.
bool ClickItem(HWND dialog, int id);
// Typing into an edit: each character (a double-byte one whole) replaces the
// selection at the caret unless the edit's byte limit refuses it; each change
// sends EN_UPDATE then EN_CHANGE.
bool TypeText(HWND dialog, int id, const char* cp932);
// An edit's whole text replaced by the user (what an input widget hands over),
// with the caret after byteCaret (-1: at the end); the limit cuts it at a
// character boundary. EN_UPDATE then EN_CHANGE.
bool ReplaceEditText(HWND control, const std::string& cp932, int byteCaret = -1);
// A key pressed and released: the keyboard hooks first, then the dialog's own
// keys (Return: the default button; Escape: a click on the cancel button, or
// IDCANCEL when there is none; Tab: next control;
// Space: clicks a focused button; the arrow keys move the focus from a push
// button to the next or previous one, wrapping around).
void PressKey(HWND dialog, int vk);
// One key event (down or up) with the same routing; the press of a key kept
// from the game (keyboard.h: the Space of Alt+Space) is no dialog's either.
void DialogKeyEvent(HWND dialog, int vk, bool down);
// The close box: WM_CLOSE to the dialog (its default answer is IDCANCEL).
void CloseDialog(HWND dialog);
// The close box of a dialog's window of its own (the window manager's, which
// a desktop gives every window whatever the dialog's style): as CloseDialog
// where the dialog answers a close itself (it has a system menu) or has a
// cancel button for it; a question with neither but a No (a Yes/No box) is
// answered No, as a player who closes a question declines it.
void CloseOwnWindow(HWND dialog);
// A click beside the dialog: a dialog without caption (a popup menu) closes as
// with the close box; other dialogs ignore it.
void ClickOutsideDialog(HWND dialog);
bool IsCaptionless(HWND dialog);
// List boxes: select an entry (additive: keep the others in a multi-selection),
// then LBN_SELCHANGE; a double click selects and sends LBN_DBLCLK.
bool SelectListItem(HWND dialog, int id, int index, bool additive = false);
bool DoubleClickListItem(HWND dialog, int id, int index);
// A scroll-bar control moved to pos: SB_THUMBTRACK then SB_ENDSCROLL.
bool ScrollItem(HWND dialog, int id, int pos);

// Reading a dialog (tests): a control's text, its window's caption.
std::string ItemText(HWND dialog, int id);

}  // namespace plat
