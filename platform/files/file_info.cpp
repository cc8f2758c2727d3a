// What the file system tells about an entry, the disk and the current folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {
namespace fs {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t kEpochDelta = 11644473600ull;

FileTime ToFileTime(int64_t sec, uint32_t nsec) {
  // The check keeps the sum on the next line from going negative, which the cast to unsigned would
  // turn into a huge time.
  if (sec < -static_cast<int64_t>(kEpochDelta)) return 0;
  // Whole seconds become 100-ns steps and nsec is cut down to them: sec 0 with nsec 250 gives
  // 116444736000000000 + 2.
  return (static_cast<uint64_t>(sec + static_cast<int64_t>(kEpochDelta))) * 10000000ull + nsec / 100;
}

}  // namespace fs

bool GetFileInfo(const std::string& path, FileInfo& info) {
  std::string native = fs::Resolve(path);
  if (native.empty()) return false;
  struct stat lst;
  if (::lstat(native.c_str(), &lst) != 0) return false;
  struct statx sx;
  // Unlike lstat above, statx with flags 0 follows links: a link to a folder sets both isLink and
  // isFolder, with the target's size and times, and a link to nothing fails here. info is reset
  // after both calls, so a failure leaves the caller's values alone.
  if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  info = FileInfo{};
  info.isLink = S_ISLNK(lst.st_mode);
  info.isFolder = S_ISDIR(sx.stx_mode);
  info.readOnly = (sx.stx_mode & 0222) == 0;
  info.size = static_cast<int64_t>(sx.stx_size);
  // Not every file system records a birth time; the mask tells whether it was filled in, and the
  // time of the last status change stands in for it.
  const struct statx_timestamp& born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  info.creation = fs::ToFileTime(born.tv_sec, born.tv_nsec);
  info.lastAccess = fs::ToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  info.lastWrite = fs::ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  return true;
}

int GetFreeDiskSpace(const std::string& path) {
  if (const int64_t fixed = fs::FreeSpaceFault(); fixed >= 0)
    return fixed > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(fixed);
  std::string native = path.empty() ? std::string(".") : fs::Resolve(path);
  struct statvfs vfs;
  if (::statvfs(native.c_str(), &vfs) != 0) return 0;
  uint64_t bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  // The answer is an int, so 8 GiB free is reported as 0x7FFFFFFF.
  return bytes > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(bytes);
}

std::string GetCurrentFolder() {
  // On the stack: a string of that size would be cleared on every call.
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "";
  return FromNativePath(buf);
}

bool SetCurrentFolder(const std::string& path) {
  std::string native = fs::Resolve(path);
  return !native.empty() && ::chdir(native.c_str()) == 0;
}

}  // namespace plat
