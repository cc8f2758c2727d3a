/*
 * Runs the open or save chooser from within a modal dialog's initialisation and ends that dialog
 * as soon as the chooser returns. RunFileSelDialog creates the object and starts it; OnInit takes
 * title, folder and filter from the row of its mode, fills the caller's buffer and ends with 1 or
 * 0, which comes back as the function's result.
 */
#include "frontend/file_sel_dlg.h"

#include <cstring>
#include <string>

#include "app/ini/system_ini.h"
#include "app/main_wnd/program_hooks.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/record_file.h"
#include "foundation/text.h"
#include "project/project_paths.h"
#include "resources/file_sel_dialog.h"

using namespace plat;

namespace {

struct FileSelModeDesc {
  const char* title[2];  // Japanese, English
  int folder;            // entry of the path table
  const char* filterText;
  const char* pattern;
};

// Indexed by eFileSelMode, so the rows must keep the enum's order. The %s of the save row is
// filled in OnInit with the replay extension and data version.
const FileSelModeDesc kModes[3] = {
    {{"ステージファイルの読み込み", "load stage file"}, PATH_STAGE_FOLDER, "StageFile ( *.stg4_* )", "stg4_*"},
    {{"リプレイファイルの読み込み", "load replay file"}, PATH_REPLAY_FOLDER, "ReplayFile ( *.rpl4_* )", "rpl4_*"},
    {{"リプレイファイルの保存", "save replay file"}, PATH_REPLAY_FOLDER, "ReplayFile ( *.%s )", "*.%s"},
};

// A filter of one pair (display text, pattern), each ended by a zero byte,
// in a zero-filled buffer of the path size.
void PutFilter(char (&filter)[kFileNameSize], const std::string& text, const std::string& pattern) {
  std::memset(filter, 0, sizeof filter);
  // The 3 stands for the zero byte after each string and the one that ends the list: a text of 10
  // and a pattern of 5 need 18 bytes. A pair that does not fit leaves the filter empty.
  if (text.size() + pattern.size() + 3 > sizeof filter) return;
  std::memcpy(filter, text.c_str(), text.size());
  std::memcpy(filter + text.size() + 1, pattern.c_str(), pattern.size());
}

}  // namespace

cFileSelDlg::cFileSelDlg(int resourceId, HWND owner, char* name, int mode) : m_pName(name), m_nMode(mode) {
  m_bModeless = 0;
  Init(resourceId, owner, &WindowList);
}

cFileSelDlg::~cFileSelDlg() { DestroyFrontDlg(*this); }

int cFileSelDlg::OnInit() {
  cDlg::OnInit();
  DataToControls();
  // A mode outside 0 to 2 falls back to the first row, and so to the open chooser.
  const FileSelModeDesc& mode = kModes[m_nMode >= 0 && m_nMode < 3 ? m_nMode : 0];
  const char* title = mode.title[g_SysIni.m_nEnglish ? 1 : 0];
  const char* folder = PathTable[mode.folder];
  char path[kFileNameSize] = {};
  char filter[kFileNameSize];
  int chosen;
  if (m_nMode == kFileSelSaveReplay) {
    std::string ext, text, pattern;
    FormatString(ext, "%s_%d", ExtTable[EXT_REPLAY], DATA_VERSION);
    FormatString(text, mode.filterText, ext.c_str());
    FormatString(pattern, mode.pattern, ext.c_str());
    PutFilter(filter, text, pattern);
    // One byte less than the buffer is copied, so the zero fill keeps a long name terminated.
    if (m_pName) std::strncpy(path, m_pName, sizeof path - 1);
    chosen = SaveFileDlg(m_hWnd, path, filter, title, folder, ext.c_str(), 1);
  } else {
    PutFilter(filter, mode.filterText, std::string("*.") + mode.pattern);
    chosen = OpenFileDlg(m_hWnd, path, sizeof path, filter, title, folder, nullptr, 0, nullptr);
  }
  // Without a choice the proposed name must not come back as if it had been chosen.
  if (!chosen) path[0] = '\0';
  // The whole buffer is copied however short the path is, so the caller's must hold kFileNameSize
  // bytes.
  if (m_pName) std::memcpy(m_pName, path, sizeof path);
  End(chosen ? 1 : 0);
  return 1;
}

int RunFileSelDialog(HWND owner, int mode, char* name) {
  cFileSelDlg dlg(IDD_FILE_SEL, owner, name, mode);
  return dlg.DoModal(0) == 1 ? 1 : 0;
}
