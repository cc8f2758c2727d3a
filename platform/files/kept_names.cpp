// The game texts the layer gave out holding names kept in their native bytes,
// and how each is shown: a listed name as it lies on disk, a typed path as it
// was typed. Such bytes are no Shift-JIS text, though they often read as
// some: this record, not a reading, tells them apart.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat::fs {
namespace {

// Past this many, texts are no longer recorded: those recorded first (the
// command line's) stay.
constexpr size_t kMaxKept = 4096;

std::mutex gKeptMutex;
std::map<std::string, std::string, std::less<>> gKept;   // game text -> as shown (UTF-8)
std::set<size_t, std::greater<>> gKeptLengths;           // the lengths of gKept's keys, longest first
std::atomic<bool> gAnyKept{false};                       // read without the lock: most runs keep none

}  // namespace

void KeepShownText(std::string_view game, std::string_view shown) {
  if (game.empty()) return;
  std::lock_guard<std::mutex> lock(gKeptMutex);
  if (gKept.size() >= kMaxKept || gKept.find(game) != gKept.end()) return;
  gKept.emplace(std::string(game), std::string(shown));
  gKeptLengths.insert(game.size());
  gAnyKept = true;
}

bool IsKeptName(std::string_view name) {
  if (!gAnyKept) return false;
  std::lock_guard<std::mutex> lock(gKeptMutex);
  return gKept.find(name) != gKept.end();
}

}  // namespace plat::fs

namespace plat {

size_t KeptTextAt(std::string_view text, std::string* shown) {
  if (!fs::gAnyKept) return 0;
  std::lock_guard<std::mutex> lock(fs::gKeptMutex);
  for (const size_t length : fs::gKeptLengths) {
    if (length > text.size()) continue;
    const auto it = fs::gKept.find(text.substr(0, length));
    if (it == fs::gKept.end()) continue;
    *shown = it->second;
    return length;
  }
  return 0;
}

}  // namespace plat
