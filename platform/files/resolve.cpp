// Resolution of game paths against the disk, with a cached listing per folder.
//
// A folder's listing is kept until the layer changes something in that folder,
// or the folder's modification time moves (another program changed it). A name
// missing from a listing is checked once more on disk before it counts as absent.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat::fs {
namespace {

struct Listing {
  timespec mtime{};
  std::set<std::string> names;
  std::map<std::u32string, std::string> byFolded;   // the first name of each folded key
};

constexpr size_t kMaxCachedFolders = 512;

std::mutex gMutex;
std::unordered_map<std::string, Listing> gListings;   // by absolute native folder path

std::string CurrentNative() {
  // On the stack: a string of that size would be cleared on every call.
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return ".";
  return buf;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadListing(const std::string& folder, const timespec& mtime, Listing& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  out = Listing{};
  out.mtime = mtime;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    out.names.insert(name);
  }
  ::closedir(dir);
  // std::set is in byte order, so the first name of a folded key is stable.
  for (const std::string& name : out.names) out.byFolded.emplace(FoldedName(name), name);
  return true;
}

// The cached listing of an absolute folder, refreshed when stale; null when it
// is no folder. Called with gMutex held.
const Listing* GetListing(const std::string& folder, bool forceReload) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    gListings.erase(folder);
    return nullptr;
  }
  auto it = gListings.find(folder);
  if (it != gListings.end() && !forceReload && SameTime(it->second.mtime, st.st_mtim)) return &it->second;
  if (gListings.size() >= kMaxCachedFolders) gListings.clear();
  Listing fresh;
  if (!ReadListing(folder, st.st_mtim, fresh)) return nullptr;
  return &(gListings[folder] = std::move(fresh));
}

std::optional<std::string> FindIn(const Listing& listing, const std::string& converted, const std::string& raw) {
  if (listing.names.count(converted)) return converted;
  if (listing.names.count(raw)) return raw;
  for (const std::string* name : {&converted, &raw}) {
    auto it = listing.byFolded.find(FoldedName(*name));
    if (it != listing.byFolded.end()) return it->second;
  }
  return std::nullopt;
}

bool ExistsOnDisk(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The name on disk of a component in an absolute folder.
std::optional<std::string> Lookup(const std::string& folder, const std::string& converted,
                                  const std::string& raw) {
  std::lock_guard<std::mutex> lock(gMutex);
  const Listing* listing = GetListing(folder, false);
  if (!listing) return std::nullopt;
  if (auto found = FindIn(*listing, converted, raw)) return found;
  // Created by someone else since the listing was read, within the same clock tick?
  if (!ExistsOnDisk(Join(folder, converted)) && !ExistsOnDisk(Join(folder, raw))) return std::nullopt;
  listing = GetListing(folder, true);
  return listing ? FindIn(*listing, converted, raw) : std::nullopt;
}

bool HasHighBytes(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
}

std::string ParentOf(const std::string& native) {
  std::string abs = native.empty() || native[0] != '/' ? Join(CurrentNative(), native) : native;
  while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
  size_t slash = abs.rfind('/');
  return slash == 0 ? "/" : abs.substr(0, slash);
}

}  // namespace

std::string Resolve(std::string_view gamePath) {
  if (gamePath.empty()) return "";
  SplitPath split = SplitGamePath(gamePath);
  std::string folder = split.absolute ? "/" : CurrentNative();   // absolute, for the cache
  std::string out = split.absolute ? "/" : "";
  bool onDisk = true;
  for (const std::string& part : split.parts) {
    std::string name;
    if (part == "." || part == "..") {
      name = part;
    } else {
      // A name the layer kept in its native bytes is that native name, even
      // where its bytes would also read as Shift-JIS.
      const bool kept = IsKeptName(part);
      std::string converted;
      if (kept || !Cp932ToUtf8(part, converted)) converted = part;
      std::optional<std::string> found;
      if (onDisk) found = Lookup(folder, converted, part);
      onDisk = found.has_value();
      // Raw bytes that name an entry on disk as they are (a name a stored
      // file kept): the layer knows them now as it knows a listed name.
      if (found && *found == part && !kept && HasHighBytes(part)) NativeNameToGame(part);
      name = found ? *found : converted;
    }
    folder = Join(folder, name);
    out = Join(out, name);
  }
  return out.empty() ? "." : out;
}

void DropParentListing(const std::string& native) {
  std::string parent = ParentOf(native);
  std::lock_guard<std::mutex> lock(gMutex);
  gListings.erase(parent);
}

void DropAllListings() {
  std::lock_guard<std::mutex> lock(gMutex);
  gListings.clear();
}

}  // namespace plat::fs

namespace plat {

std::string ToNativePath(const std::string& path) { return fs::Resolve(path); }

namespace {

// The game path of UTF-8 text whose names lie between the separators given:
// each name as a listing gives it (fs::NativeNameToGame). A separator stays,
// but after a name kept in its raw bytes (not ASCII, yet no CP932) it is '/':
// a '\\' there could be read as the second byte of a double-byte pair.
std::string GamePathOf(std::string_view text, const char* separators, bool* keptRaw = nullptr) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view name = text.substr(start, end - start);
    const std::string game = fs::NativeNameToGame(name);
    out += game;
    const bool raw = game == name && fs::HasHighBytes(name);
    if (raw && keptRaw) *keptRaw = true;
    if (end < text.size()) out += raw ? '/' : text[end];
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string FromNativePath(const std::string& native) { return GamePathOf(native, "/"); }

std::string TypedPathToGame(const std::string& typed) {
  bool keptRaw = false;
  const std::string game = GamePathOf(typed, "/\\", &keptRaw);
  // Each kept name is recorded as it is; the whole path too, where it holds
  // more (names in Shift-JIS, a '\\' typed where it has '/'), as typed.
  if (keptRaw && game != typed && fs::IsUtf8(typed)) fs::KeepShownText(game, typed);
  return game;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace plat
