// Preloaded into the game program (LD_PRELOAD) by whole-program tests, it
// makes the file system behave as some do, the rest passed on:
// - FILE_SHIM_NO_LINKS=1: link() and linkat() fail with EPERM, as on a file
//   system without hard links (FAT, some network and FUSE file systems);
// - FILE_SHIM_RENAMES_REFUSED_AFTER=NAME: once a rename gave a path whose
//   last component is NAME, every later rename fails with EROFS, as on a
//   file system turned read-only right then (only renames: the rest goes on);
// - FILE_SHIM_STOP_AFTER=NAME: the process stops itself (SIGSTOP) right
//   after a link or a rename gave a path whose last component is NAME, so
//   that a test kills it at exactly that step;
// - FILE_SHIM_GONE_BEFORE_RENAME_TO=NAME: a rename to a path whose last
//   component is NAME finds what it renames removed the moment before, as
//   another program (a cleaner of temporary files) removes it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_renamesRefused{false};

bool NoLinks() {
  const char* value = std::getenv("FILE_SHIM_NO_LINKS");
  return value && std::strcmp(value, "1") == 0;
}

bool RenamesRefused() {
  if (!g_renamesRefused) return false;
  errno = EROFS;
  return true;
}

// True when the path's last component is the one the variable names.
bool Names(const char* path, const char* variable) {
  const char* name = std::getenv(variable);
  if (!name || !*name) return false;
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

// After a link or a rename gave the path a name.
void Named(const char* to) {
  if (Names(to, "FILE_SHIM_STOP_AFTER")) ::raise(SIGSTOP);
}

// After a rename succeeded: refuses the later ones when it gave the name.
void Renamed(const char* to) {
  if (Names(to, "FILE_SHIM_RENAMES_REFUSED_AFTER")) g_renamesRefused = true;
  Named(to);
}

// Before a rename: removes what it renames when it is to give the name.
void BeforeRename(int fromDir, const char* from, const char* to) {
  if (Names(to, "FILE_SHIM_GONE_BEFORE_RENAME_TO")) ::unlinkat(fromDir, from, 0);
}

template <typename F>
F Next(const char* symbol) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

// The C library declares these as throwing nothing; so do the definitions.
extern "C" {

int link(const char* from, const char* to) noexcept {
  if (NoLinks()) {
    errno = EPERM;
    return -1;
  }
  static const auto next = Next<int (*)(const char*, const char*)>("link");
  const int result = next(from, to);
  if (result == 0) Named(to);
  return result;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept {
  if (NoLinks()) {
    errno = EPERM;
    return -1;
  }
  static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  const int result = next(fromDir, from, toDir, to, flags);
  if (result == 0) Named(to);
  return result;
}

int rename(const char* from, const char* to) noexcept {
  if (RenamesRefused()) return -1;
  BeforeRename(AT_FDCWD, from, to);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  const int result = next(from, to);
  if (result == 0) Renamed(to);
  return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
  if (RenamesRefused()) return -1;
  BeforeRename(fromDir, from, to);
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  const int result = next(fromDir, from, toDir, to);
  if (result == 0) Renamed(to);
  return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept {
  if (RenamesRefused()) return -1;
  BeforeRename(fromDir, from, to);
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  const int result = next(fromDir, from, toDir, to, flags);
  if (result == 0) Renamed(to);
  return result;
}

}  // extern "C"
