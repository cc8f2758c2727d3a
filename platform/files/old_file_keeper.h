// Keeping what a save's target names under a second name (an aside name)
// while the new file takes the target's place; nothing outside
// platform/files uses it.
#pragma once

#include <cstdint>
#include <string>

namespace plat::fs {

class OldFileKeeper {
 public:
  enum class Result {
    Kept,    // the old file has the aside name as well (or alone, when moved)
    Taken,   // the aside name names something already (a link to nothing too)
    Gone,    // nothing is at the target (any more); never a missing copy or aside folder
    Failed,  // the old file could not be kept: it has its own name alone, as before
  };

  explicit OldFileKeeper(std::string target) : target_(std::move(target)) {}
  // Removes a copy that got no aside name.
  ~OldFileKeeper();
  OldFileKeeper(const OldFileKeeper&) = delete;
  OldFileKeeper& operator=(const OldFileKeeper&) = delete;

  // Gives the old file the aside name, leaving the target's name to it:
  // - a hard link;
  // - where link() is refused (a file system without hard links: FAT, some
  //   network and FUSE file systems), a plain file is copied, with its modes
  //   and times, to a temporary file, synced and closed, and that copy is
  //   renamed to the aside name;
  // - only what can be neither linked nor copied (a folder; on a file system
  //   without hard links, something that is no plain file or cannot be read)
  //   is renamed to the aside name, and the target names nothing until the
  //   new file takes its place.
  // An aside name is taken only where nothing has it (no-replace rename or
  // link), so Taken asks for the next one.
  Result KeepAs(const std::string& aside);

  // After the new file did not take the target's place: the target names
  // the old file alone again (a link or a copy under the aside name
  // removed, a renamed one renamed back). False when the old file stays
  // under the aside name: something else took the target's name meanwhile
  // (the old file's only name is then the aside name), or the rename back failed.
  bool PutBack();

 private:
  enum class How { None, Linked, Copied, Moved };
  enum class Copy { Made, Impossible, Failed };

  // The result of a step that failed with the error.
  Result Failure(int error) const;
  Result Link(const std::string& aside);
  Result CopyTo(const std::string& aside);
  Result Move(const std::string& aside);
  Copy MakeCopy();
  // True when the target still names the old file.
  bool AtTarget() const;

  std::string target_;
  std::string aside_;  // the aside name given
  std::string copy_;   // the copy not yet renamed to an aside name
  How how_ = How::None;
  // The copied file, held open: its inode cannot be given to another file
  // while the keeper compares the target with it.
  int copied_ = -1;
  bool known_ = false;  // the old file's identity below was read
  bool folder_ = false;
  bool plain_ = false;
  uint64_t device_ = 0, inode_ = 0;
};

}  // namespace plat::fs
