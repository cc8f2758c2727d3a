// Dialog templates as the program's own tables: the dialog's font, size, style
// and caption, and each control's kind, id, text (CP932), style, position and
// size in dialog units. Resources are registered under their ids.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/types.h"

namespace plat {

enum class DlgItemKind : uint8_t {
  Static,
  GroupBox,
  PushButton,
  DefPushButton,
  CheckBox,
  AutoCheckBox,
  RadioButton,
  AutoRadioButton,
  Edit,
  Bitmap,
  ScrollBar,
  ListBox,
};

struct DLGITEMTEMPLATE {
  DlgItemKind kind = DlgItemKind::Static;
  int id = 0;
  std::string text;  // CP932
  DWORD style = 0;   // control styles (ES_, BS_, LBS_, SBS_) and WS_GROUP / WS_TABSTOP / WS_DISABLED
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

// The size in pixels of a text (CP932) as the dialogs draw it, its lines
// wrapped at wrapWidth pixels (0: at its line feeds only).
struct DialogTextSize {
  int cx = 0, cy = 0;
};
using DialogTextMeasure = std::function<DialogTextSize(const std::string& cp932, int wrapWidth)>;

struct DLGTEMPLATE {
  std::string fontFace;  // CP932
  int pointSize = 9;
  DWORD style = 0;  // window styles (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME ...)
  int cx = 0, cy = 0;  // dialog units
  std::string caption;  // CP932
  std::vector<DLGITEMTEMPLATE> items;
  // The button that cancels the dialog: Escape and the closing of all dialogs
  // click it. IDCANCEL (2) unless the dialog's cancel button has an id of its own.
  int cancelId = 2;
  // A layout made for the texts as drawn (a message box's): a back end that
  // draws the dialog calls it before each drawn pass with its font's measure
  // and the room there is for the dialog's client area (pixels); it places
  // the dialog and its controls. Null: the template's layout stays.
  void (*fitTexts)(HWND dialog, const DialogTextMeasure& measure, int roomWidth, int roomHeight) = nullptr;
};

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_CENTER = 0x800;

// Control styles.
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD SBS_VERT = 0x0001;

// Dialog units to pixels for the program's dialog font (9-point Gothic:
// 7 x 12 base units): x * 7 / 4, y * 3 / 2, each truncated.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// The registry of dialog resources (the window thread registers at start-up;
// re-registering an id replaces it).
void RegisterDialogTemplate(int resourceId, const DLGTEMPLATE& dialogTemplate);
const DLGTEMPLATE* FindDialogTemplate(int resourceId);

}  // namespace plat
