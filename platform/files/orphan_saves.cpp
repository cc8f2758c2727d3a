// Temporary files of saves cut short (the process was killed while saving):
// removed at start once the process that made them is gone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {
namespace {

constexpr int kMaxDepth = 4;   // the project's folders are shallow

bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The process id in "<name>.saving-<pid>-<n>", or 0 when the name is not one.
long SavingProcess(const std::string& name) {
  size_t mark = name.rfind(".saving-");
  if (mark == std::string::npos || mark == 0) return 0;
  std::string rest = name.substr(mark + 8);
  size_t dash = rest.find('-');
  if (dash == std::string::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) return 0;
  return std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
}

// This process saves nothing yet, so a file bearing its id is an earlier
// process's that had the same id.
bool ProcessGone(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int Sweep(int folderFd, int depth) {
  DIR* dir = ::fdopendir(folderFd);
  if (!dir) {
    ::close(folderFd);
    return 0;
  }
  int removed = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth >= kMaxDepth) continue;
      int sub = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) removed += Sweep(sub, depth + 1);
    } else if (S_ISREG(st.st_mode)) {
      long pid = SavingProcess(name);
      if (pid > 0 && ProcessGone(pid) && ::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) ++removed;
    }
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int RemoveOrphanSaveFiles(const std::string& folder) {
  std::string native = fs::Resolve(folder.empty() ? "." : folder);
  int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int removed = Sweep(fd, 0);
  if (removed > 0) fs::DropAllListings();
  return removed;
}

}  // namespace plat
