#include "platform/files/old_file_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/fs_internal.h"

namespace plat::fs {
namespace {

// Writes all n bytes; false on an error (the write budget of the fault
// switches counts too).
bool WriteAll(int fd, const char* bytes, size_t n) {
  if (!WriteFits(n)) {
    errno = ENOSPC;
    return false;
  }
  while (n > 0) {
    const ssize_t done = ::write(fd, bytes, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    n -= size_t(done);
  }
  return true;
}

// Copies what is left of from into to; false on an error.
bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, buffer, size_t(got))) return false;
  }
}

}  // namespace

OldFileKeeper::~OldFileKeeper() {
  if (copied_ >= 0) ::close(copied_);
  if (copy_.empty()) return;
  ::unlink(copy_.c_str());
  DropParentListing(copy_);
}

// ENOENT says that some name was missing: the target's, or the copy's (removed
// by another program, a cleaner of temporary files), or the aside name's
// folder. Only the target's own absence leaves nothing to keep.
OldFileKeeper::Result OldFileKeeper::Failure(int error) const {
  if (error == EEXIST) return Result::Taken;
  struct stat st;
  if (error == ENOENT && ::lstat(target_.c_str(), &st) != 0 && errno == ENOENT) return Result::Gone;
  return Result::Failed;
}

OldFileKeeper::Result OldFileKeeper::KeepAs(const std::string& aside) {
  if (!known_) {
    struct stat st;
    if (::lstat(target_.c_str(), &st) != 0) return Failure(errno);
    known_ = true;
    folder_ = S_ISDIR(st.st_mode);
    plain_ = S_ISREG(st.st_mode);
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  if (folder_) return Move(aside);
  // A link is refused for another cause (no hard links on this file system,
  // too many links): a copy is made instead.
  const Result linked = Link(aside);
  if (linked != Result::Failed) return linked;
  return plain_ ? CopyTo(aside) : Move(aside);
}

OldFileKeeper::Result OldFileKeeper::Link(const std::string& aside) {
  if (LinkRefused()) {
    errno = EPERM;
    return Result::Failed;
  }
  if (::link(target_.c_str(), aside.c_str()) != 0) return Failure(errno);
  DropParentListing(aside);
  aside_ = aside;
  how_ = How::Linked;
  return Result::Kept;
}

OldFileKeeper::Result OldFileKeeper::CopyTo(const std::string& aside) {
  if (copy_.empty()) {
    switch (MakeCopy()) {
      case Copy::Made: break;
      case Copy::Impossible: return Move(aside);
      case Copy::Failed: return Failure(errno == EEXIST ? EIO : errno);
    }
  }
  if (!RenameNoReplace(copy_, aside)) return Failure(errno);
  DropParentListing(aside);
  copy_.clear();
  aside_ = aside;
  how_ = How::Copied;
  return Result::Kept;
}

OldFileKeeper::Result OldFileKeeper::Move(const std::string& aside) {
  if (!RenameNoReplace(target_, aside)) return Failure(errno);
  DropAllListings();
  aside_ = aside;
  how_ = How::Moved;
  return Result::Kept;
}

// The copy is whole, with the old file's modes and times, and on disk before
// it gets a name of the player's: a run killed while copying leaves only a
// temporary file, which the next start removes.
OldFileKeeper::Copy OldFileKeeper::MakeCopy() {
  const int from = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (from < 0) return errno == EACCES || errno == EPERM ? Copy::Impossible : Copy::Failed;
  struct stat st;
  if (::fstat(from, &st) != 0 || st.st_dev != device_ || st.st_ino != inode_) {
    // Another file took the target's name since it was looked at.
    ::close(from);
    errno = EAGAIN;
    return Copy::Failed;
  }
  std::string temp;
  const int to = CreateSavingFile(target_, temp);
  if (to < 0) {
    ::close(from);
    return Copy::Failed;
  }
  const timespec times[2] = {st.st_atim, st.st_mtim};
  bool ok = CopyBytes(from, to) && ::fchmod(to, st.st_mode & 07777) == 0 && ::futimens(to, times) == 0 &&
            ::fsync(to) == 0;
  int error = errno;
  if (::close(to) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::close(from);
    ::unlink(temp.c_str());
    DropParentListing(temp);
    errno = error;
    return Copy::Failed;
  }
  copied_ = from;
  copy_ = temp;
  return Copy::Made;
}

bool OldFileKeeper::AtTarget() const {
  struct stat st;
  return ::lstat(target_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool OldFileKeeper::PutBack() {
  switch (how_) {
    case How::None: return true;
    case How::Linked:
    case How::Copied:
      // The aside name is removed only while the target still names the
      // old file: otherwise it is the old file's only name (or copy).
      if (!AtTarget()) return false;
      ::unlink(aside_.c_str());
      DropParentListing(aside_);
      how_ = How::None;
      return true;
    case How::Moved:
      if (!RenameNoReplace(aside_, target_)) return false;
      DropAllListings();
      AfterNameChange(target_);
      how_ = How::None;
      return true;
  }
  return false;
}

}  // namespace plat::fs
