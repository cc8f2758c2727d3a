// The open / save file chooser of the dialog layer, drawn like every dialog: the
// folder's entries matching the filter's pattern (folders first, ".." to go
// up), a name field, OK and Cancel. Paths are the game's CP932 paths with
// backslashes; the chosen path is the folder as given plus the name.
#pragma once

#include "platform/dialog/dialog.h"

namespace plat {

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  // Pairs of zero-ended texts (display text, pattern "*.a;*.b"), ended by an empty one.
  const char* lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;  // 1-based pair; 0 takes the first
  char* lpstrFile = nullptr;  // in: proposed name; out: the path (multi-select: folder\0name\0name\0\0)
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  const char* lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  INT_PTR (*lpfnHook)(HWND, UINT, WPARAM, LPARAM) = nullptr;  // accepted, never called
};

// 1 when a file was chosen, 0 on cancel (or when the path does not fit the buffer).
// Open: OFN_FILEMUSTEXIST refuses a missing file with a box; OFN_ALLOWMULTISELECT
// lets the list select several. Save: OFN_OVERWRITEPROMPT asks before an
// existing file is taken; the must-exist and multi-select flags do not apply
// (they would forbid a new name).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// Ids of the chooser's controls (scripts use them).
inline constexpr int kFileDlgFolder = 1101;
inline constexpr int kFileDlgList = 1102;
inline constexpr int kFileDlgName = 1103;
inline constexpr int kFileDlgFilter = 1104;

}  // namespace plat
