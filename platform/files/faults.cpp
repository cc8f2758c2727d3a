/*
 * Holds one set of file faults for the whole process, installed by SetFileFaults and asked for by
 * the file layer as it works. Access to the set goes through gMutex, while resolving a folder or
 * calling a watcher uses a copy taken under the lock.
 */
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/files/file_faults.h"
#include "platform/files/fs_internal.h"

namespace plat {
namespace {
std::mutex gMutex;
FileFaults gFaults;
}  // namespace

void SetFileFaults(const FileFaults& faults) {
  std::lock_guard<std::mutex> lock(gMutex);
  gFaults = faults;
}

namespace fs {

namespace {

// True when the native path is the folder or lies inside it, both taken as
// absolute paths.
bool LiesIn(const std::string& native, const std::string& folder) {
  namespace sfs = std::filesystem;
  std::error_code folderError, nativeError;
  const sfs::path inside = sfs::absolute(folder, folderError).lexically_normal();
  const sfs::path target = sfs::absolute(native, nativeError).lexically_normal();
  if (folderError || nativeError) return false;
  // Compared name by name, so that /a/bc does not count as lying inside /a/b.
  auto t = target.begin();
  for (const sfs::path& part : inside) {
    if (part.empty()) continue;  // a trailing separator
    if (t == target.end() || *t != part) return false;
    ++t;
  }
  return true;
}

}  // namespace

bool CreateFaults(const std::string& native) {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gFaults.failCreate) return true;
    folder = gFaults.failCreateIn;
  }
  // An empty folder means that no folder is singled out; it is tested first because Resolve would
  // otherwise be given an empty path.
  return !folder.empty() && LiesIn(native, Resolve(folder));
}

// A negative budget is no limit. With 10 bytes left, a write of 4 leaves 6; a write of 8 is then
// refused and sets the budget to 0, so smaller writes after it fail too.
bool WriteFits(size_t n) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gFaults.writeBudget < 0) return true;
  if (static_cast<uint64_t>(gFaults.writeBudget) < n) {
    gFaults.writeBudget = 0;
    return false;
  }
  gFaults.writeBudget -= static_cast<int64_t>(n);
  return true;
}

bool CloseFaults() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFaults.failClose;
}

bool LinkRefused() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFaults.refuseLinks;
}

namespace {
// A watcher of the test's, called outside the lock: it may look at the files.
void CallWatcher(std::function<void(const std::string&)> FileFaults::*watcher, const std::string& native) {
  // The copy stays valid even if the watcher calls SetFileFaults, which could not lock gMutex
  // again if this thread still held it.
  std::function<void(const std::string&)> call;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    call = gFaults.*watcher;
  }
  if (call) call(native);
}
}  // namespace

// OpenFile calls this before it looks at the file, so what the watcher changes is what gets
// opened.
void BeforeRead(const std::string& native) { CallWatcher(&FileFaults::beforeRead, native); }

void AfterNameChange(const std::string& native) { CallWatcher(&FileFaults::afterNameChange, native); }

int64_t FreeSpaceFault() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFaults.freeSpace;
}

}  // namespace fs
}  // namespace plat
