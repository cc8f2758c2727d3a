// The game texts the layer gave out holding names kept in their native bytes,
// and how each is shown: a listed name as it lies on disk, a typed path as it
// was typed. Such bytes are no Shift-JIS text, though they often read as
// some: this record, not a reading, tells them apart.
#include <array>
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
std::map<std::string, std::string, std::less<>> gKept;  // game text -> as shown (UTF-8)
// The lengths of gKept's keys by their first byte, longest first.
std::array<std::set<size_t, std::greater<>>, 256> gKeptLengths;
// The first bytes of gKept's keys, read without the lock: game text is read
// so at each of its characters, and most start no kept text (most runs keep
// none at all).
std::array<std::atomic<bool>, 256> gStarts{};

unsigned char First(std::string_view text) { return static_cast<unsigned char>(text[0]); }
bool MayStart(std::string_view text) { return !text.empty() && gStarts[First(text)].load(); }

}  // namespace

void KeepShownText(std::string_view game, std::string_view shown) {
  if (game.empty()) return;
  std::lock_guard<std::mutex> lock(gKeptMutex);
  if (gKept.size() >= kMaxKept || gKept.find(game) != gKept.end()) return;
  gKept.emplace(std::string(game), std::string(shown));
  gKeptLengths[First(game)].insert(game.size());
  gStarts[First(game)] = true;
}

bool IsKeptName(std::string_view name) {
  if (!MayStart(name)) return false;
  std::lock_guard<std::mutex> lock(gKeptMutex);
  return gKept.find(name) != gKept.end();
}

}  // namespace plat::fs

namespace plat {

size_t KeptTextAt(std::string_view text, std::string* shown) {
  if (!fs::MayStart(text)) return 0;
  std::lock_guard<std::mutex> lock(fs::gKeptMutex);
  for (const size_t length : fs::gKeptLengths[fs::First(text)]) {
    if (length > text.size()) continue;
    const auto it = fs::gKept.find(text.substr(0, length));
    if (it == fs::gKept.end()) continue;
    *shown = it->second;
    return length;
  }
  return 0;
}

}  // namespace plat
