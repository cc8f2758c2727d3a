// Opening a folder in the desktop's file manager.
#pragma once

#include <functional>
#include <string>

namespace plat {

// How the opener ended when it did not open the folder: its exit status
// (1 to 255), or -1 when a signal ended it.
using FileManagerFailed = std::function<void(int status)>;

// Starts "xdg-open <folder>" directly (posix_spawnp, no shell between: the
// path is one argument whatever it holds) and does not wait for it; the child
// is reaped in the background, and when it ends in failure whenFailed (if
// any) is called with how, on the thread that reaped it. folderCp932 is a game
// path. False when the program could not be started (xdg-open not installed,
// or not runnable): whenFailed is not called then.
bool OpenFolderInFileManager(const std::string& folderCp932, FileManagerFailed whenFailed = nullptr);

}  // namespace plat
