// Fault switches of the file layer, for tests: they make the layer fail as a
// full disk or a read-only folder would, also where the process runs as root
// (which ignores permission bits). Game code never sets them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

struct FileFaults {
  bool failCreate = false;      // creating a file or folder fails (read-only folder)
  int64_t writeBudget = -1;     // bytes that may still be written; beyond it writes fail (full disk); -1 off
  bool failClose = false;       // closing a written file fails (a delayed write error)
  int64_t freeSpace = -1;       // the free disk space GetFreeDiskSpace answers; -1 off (the disk's own)
  bool refuseLinks = false;     // link() fails (EPERM) as on a file system without hard links
                                // (FAT, some network and FUSE file systems)
  std::string failCreateIn;     // a game path: creating it or anything inside it fails (that folder
                                // alone cannot be written); empty off
  // Called with the native path of every file about to be opened for reading,
  // on the opening thread, before the layer looks at it: a test counts the
  // reads of a file with it, or changes the file just before one. Empty off.
  std::function<void(const std::string& native)> beforeRead;
  // Called after each change of names the layer makes on disk (a rename, a
  // link, a save's rename over its target) with the native path it gave a
  // name: the files then lie as a process killed at that moment leaves them.
  std::function<void(const std::string& native)> afterNameChange;
};

void SetFileFaults(const FileFaults& faults);
inline void ClearFileFaults() { SetFileFaults(FileFaults{}); }

}  // namespace plat
