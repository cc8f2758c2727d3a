// The project folder that writes stay inside, and the refusals.
#include "platform/files/write_guard.h"

#include <limits.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {
namespace {

std::mutex gMutex;
std::string gRoot;   // the real (link-free) native path; empty: no limit
std::atomic<WriteRefusalHook> gHook{nullptr};
thread_local const char* tLastRefusal = nullptr;

std::string RealPath(const std::string& native) {
  char buf[PATH_MAX];
  return ::realpath(native.c_str(), buf) ? std::string(buf) : std::string();
}

std::string ParentFolder(const std::string& native) {
  size_t end = native.size();
  while (end > 1 && native[end - 1] == '/') --end;
  size_t slash = native.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

bool Inside(const std::string& real, const std::string& root) {
  if (root == "/") return true;
  return real.compare(0, root.size(), root) == 0 && (real.size() == root.size() || real[root.size()] == '/');
}

}  // namespace

bool ConfineWritesTo(const std::string& folder) {
  std::string real;
  if (!folder.empty()) {
    real = RealPath(fs::Resolve(folder));
    if (real.empty()) return false;
  }
  std::lock_guard<std::mutex> lock(gMutex);
  gRoot = real;
  return true;
}

void SetWriteRefusalHook(WriteRefusalHook hook) { gHook = hook; }

const char* TakeWriteRefusal() {
  const char* reason = tLastRefusal;
  tLastRefusal = nullptr;
  return reason;
}

namespace fs {

void ReportRefusedWrite(const std::string& native, const char* reason) {
  // A refusal met while the hook itself writes (its report) is not told again.
  static thread_local bool telling = false;
  if (!telling) tLastRefusal = reason;
  WriteRefusalHook hook = gHook;
  if (!hook || telling) return;
  telling = true;
  hook(FromNativePath(native).c_str(), reason);
  telling = false;
}

bool WriteAllowed(const std::string& native) {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    root = gRoot;
  }
  if (root.empty()) return true;
  // A folder that does not exist lets the write fail by itself.
  std::string real = RealPath(ParentFolder(native));
  if (real.empty() || Inside(real, root)) return true;
  ReportRefusedWrite(native, "outside");
  return false;
}

}  // namespace fs
}  // namespace plat
