// Showing a file's folder in the desktop's file manager, and telling the
// player when it could not be opened.
#include <mutex>
#include <string>

#include "app/main_wnd/main_wnd.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "platform/core/messages.h"
#include "platform/window/shell_open.h"

namespace {

ShowInExplorerFn g_showInExplorerForTests = nullptr;

std::mutex g_folderMutex;
std::string g_folder;  // the folder last asked for, as the player reads it

// Any thread (the opener's is reaped on one of its own): the window thread
// tells, so that nothing waits here and a box is shown where boxes are.
void OnOpenerFailed(int how) {
  const plat::HWND window = hMainWnd.load();
  if (window) plat::PostMessage(window, WM_FOLDER_NOT_OPENED, plat::WPARAM(intptr_t(how)), 0);
}

}  // namespace

void SetShowInExplorerForTests(ShowInExplorerFn fn) { g_showInExplorerForTests = fn; }

void ShowInExplorer(const char* path, plat::HWND owner) {
  if (g_showInExplorerForTests) {
    g_showInExplorerForTests(path, owner);
    return;
  }
  std::string folder = path ? path : "";
  StripFileName(folder);
  {
    std::string full = folder.empty() ? "." : folder;
    ToFullPath(full);
    std::string shown = ShownPath(full);
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();  // ('/' is never a trail byte)
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_folder = shown;
  }
  if (!plat::OpenFolderInFileManager(folder, OnOpenerFailed)) OnOpenerFailed(kOpenerNotStarted);
}

void TellFolderNotOpened(int how) {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    folder = g_folder;
  }
  std::string japanese, english;
  if (how == kOpenerNotStarted) {
    japanese = "フォルダを開くプログラム xdg-open がありません（Debian では xdg-utils パッケージに入っています）。";
    english = "xdg-open is not installed (Debian package xdg-utils)";
  } else if (how == kOpenerSignalled) {
    japanese = "xdg-open がシグナルで終了しました。";
    english = "xdg-open was ended by a signal";
  } else {
    japanese = "xdg-open が終了コード " + std::to_string(how) +
               " で失敗しました。フォルダを開くファイルマネージャーが設定されているか確かめて下さい。";
    english = "xdg-open failed with exit code " + std::to_string(how);
  }
  WriteReportErrF("「%s」をファイルマネージャーで開けませんでした。\n%s\n\nThe folder cannot be opened: %s.",
                  folder.c_str(), japanese.c_str(), english.c_str());
}
