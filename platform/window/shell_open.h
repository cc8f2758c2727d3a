// Opening a folder in the desktop's file manager.
#pragma once

#include <string>

namespace plat {

// Starts "xdg-open <folder>" directly (posix_spawnp, no shell between: the
// path is one argument whatever it holds) and does not wait for it; the child
// is reaped in the background. folderCp932 is a game path. False when the
// program could not be started.
bool OpenFolderInFileManager(const std::string& folderCp932);

}  // namespace plat
