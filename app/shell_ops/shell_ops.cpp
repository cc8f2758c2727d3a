#include "app/shell_ops/shell_ops.h"

#include <cstring>

#include "app/shell_ops/dialog_palette.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "platform/dialog/dialog_box.h"
#include "platform/dialog/file_dialog.h"

using namespace plat;

int ConfirmExit(HWND owner, int english) {
  const int answer = english ? MessageBox(owner, "Would you like to quit?\n", "End confirmation", MB_YESNO)
                             : MessageBox(owner, "終了しますか？\n", "終了確認", MB_YESNO);
  return answer == IDYES ? 1 : 0;
}

int OpenFileDlg(HWND owner, char* file, int size, const char* filter, const char* title, const char* folder,
                const char* defExt, int multiSelect, cVector<std::string>* result) {
  if (!file || size <= 0) return 0;
  std::memset(file, 0, size_t(size));
  OPENFILENAME ofn;
  ofn.lStructSize = 76;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = DWORD(size);
  ofn.nMaxFileTitle = 260;
  ofn.lpstrInitialDir = folder;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = defExt;
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_NONETWORKBUTTON | OFN_EXPLORER;
  if (multiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  // (The old-style chooser a full screen asks for on its home system has no
  // counterpart here: the chooser is always drawn inside the game window.)
  BOOL chosen;
  {
    cDialogPalette palette;
    chosen = GetOpenFileName(&ofn);
  }
  if (!chosen) return 0;
  if (result) {
    // A folder followed by names (several files), or one full path.
    std::vector<std::string> parts;
    for (const char* p = file; p < file + size && *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    if (parts.size() > 1) {
      for (size_t i = 1; i < parts.size(); ++i) {
        std::string entry;
        FormatString(entry, "%s\\%s", parts[0].c_str(), parts[i].c_str());
        result->push_back(entry);
      }
    } else if (!parts.empty()) {
      result->push_back(parts[0]);
    }
  }
  return 1;
}

int SaveFileDlg(HWND owner, char* file, const char* filter, const char* title, const char* folder, const char* defExt,
                int keep) {
  if (!file) return 0;
  if (!keep) std::memset(file, 0, 260);
  OPENFILENAME ofn;
  ofn.lStructSize = 76;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 260;
  ofn.nMaxFileTitle = 260;
  ofn.lpstrInitialDir = folder;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = defExt;
  // The must-exist and multi-select flags of the open chooser do not apply to saving.
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NONETWORKBUTTON | OFN_EXPLORER;
  cDialogPalette palette;
  return GetSaveFileName(&ofn) ? 1 : 0;
}
