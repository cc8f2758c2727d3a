// Showing a file's folder in the desktop's file manager, and telling the
// player when it could not be opened.
#include <map>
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

constexpr int kOpenerSignalled = -1, kOpenerNotStarted = -2;

// A request whose folder could not be opened: the folder as the player reads
// it, and how the opener failed (its exit status 1 to 255, kOpenerSignalled
// or kOpenerNotStarted).
struct NotOpened {
  std::string folder;
  int how = 0;
};

// The failures posted to the window thread and not told yet, by the number
// their message carries.
std::mutex g_notOpenedMutex;
std::map<int, NotOpened> g_notOpened;
int g_lastFailure = 0;

// Any thread (the opener's is reaped on one of its own): the window thread
// tells, so that nothing waits here and a box is shown where boxes are.
void OnOpenerFailed(const std::string& folder, int how) {
  const plat::HWND window = hMainWnd.load();
  if (!window) return;
  std::lock_guard<std::mutex> lock(g_notOpenedMutex);
  const int failure = ++g_lastFailure;
  g_notOpened[failure] = NotOpened{folder, how};
  if (!plat::PostMessage(window, WM_FOLDER_NOT_OPENED, plat::WPARAM(intptr_t(failure)), 0))
    g_notOpened.erase(failure);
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
  std::string shown = folder.empty() ? "." : folder;
  ToFullPath(shown);
  shown = ShownPath(shown);
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();  // ('/' is never a trail byte)
  if (!plat::OpenFolderInFileManager(folder, [shown](int status) {
        OnOpenerFailed(shown, status < 0 ? kOpenerSignalled : status);
      }))
    OnOpenerFailed(shown, kOpenerNotStarted);
}

void TellFolderNotOpened(int failure) {
  NotOpened told;
  {
    std::lock_guard<std::mutex> lock(g_notOpenedMutex);
    auto it = g_notOpened.find(failure);
    if (it == g_notOpened.end()) return;
    told = std::move(it->second);
    g_notOpened.erase(it);
  }
  const std::string& folder = told.folder;
  const int how = told.how;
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
