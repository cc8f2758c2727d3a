#include <mutex>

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

bool CreateFaults() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFaults.failCreate;
}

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

int64_t FreeSpaceFault() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFaults.freeSpace;
}

}  // namespace fs
}  // namespace plat
