// Modal dialogs of the dialog layer. A dialog is a layer window made from a
// template, with its controls as child windows; its procedure (DLGPROC) gets
// the messages a dialog procedure expects: WM_SETFONT, WM_INITDIALOG, then
// WM_COMMAND with the control's id and notification (BN_CLICKED, EN_UPDATE and
// EN_CHANGE, LBN_SELCHANGE / LBN_DBLCLK), WM_HSCROLL / WM_VSCROLL, the keys the
// keyboard hooks post, WM_CLOSE, and WM_DESTROY at the end.
//
// The modal loop runs on the calling thread (the window thread), dispatching
// every message of the thread as it waits. How the user answers is up to the
// back end (dialog_backend.h): the dialogs drawn inside the game window with
// Dear ImGui, or scripts in tests.
#pragma once

#include <string>

#include "platform/dialog/dialog_template.h"
#include "platform/video/message_box.h"  // IDOK, MB_OK
#include "platform/window/window.h"

namespace plat {

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command ids and message-box answers (IDOK comes with the video layer's box).
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Notifications (the high word of WM_COMMAND's wParam).
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;

// Control messages.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr LRESULT LB_ERR = -1;

// Scroll bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_TRACKPOS = 0x10;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};

// Runs the dialog of a registered template (resourceId) or of a template given
// directly; returns the value passed to EndDialog, -1 when the dialog cannot be
// made (unknown resource) or the back end cannot show it.
INT_PTR DialogBoxParam(HINSTANCE instance, int resourceId, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
// Ends the modal loop once the current message is handled.
BOOL EndDialog(HWND dialog, INT_PTR result);
// From any thread. While on, every modal dialog ends at its next pass as if
// cancelled: the dialog is sent the command of its Cancel button, else of its
// No button, else of its OK button (a box with nothing to decline), and ends
// with that id if its procedure does not end it. For a program that is closing
// while a question waits for nobody.
void SetModalDialogsCancelled(bool on);
// A dialog that nobody can see (its back end draws it where no one looks, such
// as in a window of SDL's dummy video driver) waits for nobody: it is answered
// as a closing program answers it (above), and the error output (UTF-8) and the
// hook (CP932, the report) are told which dialog was answered how and why:
// "<caption>: <its texts> (not shown: <why>; answered "<button>")". The drawn
// back end does so at the dialog's first pass unless a frame probe answers its
// dialogs (dialog_backend.h); the probe's owner may call it.
void AnswerUnseenDialog(HWND dialog, const std::string& why);
// True when the dialog's answer was given for nobody (above, or as the program
// closes: SetModalDialogsCancelled), from the command it sends on: a procedure
// tells the player's own answer from it.
bool DialogAnsweredForNobody(HWND dialog);
// Why the running dialog cannot be seen; empty when it can (or is answered by a script).
std::string WhyDialogIsUnseen(HWND dialog);
using UnseenDialogHook = void (*)(const char* line);
void SetUnseenDialogHook(UnseenDialogHook hook);
// The resource id of a running dialog (0 for a template given directly).
int GetDialogResourceId(HWND dialog);
// True once EndDialog was called on the dialog (its modal loop ends after this pass).
bool DialogHasEnded(HWND dialog);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// The dialogs running now, innermost last.
int RunningDialogCount();
HWND RunningDialog(int index);

}  // namespace plat
