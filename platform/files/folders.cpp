// Folders: listing, finding by pattern, making, removing and renaming entries.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {
namespace {

// True when the game can address the name as one path component.
bool IsOneComponent(const std::string& gameName) {
  fs::SplitPath split = fs::SplitGamePath(gameName);
  // A name on disk may hold a backslash, which the game reads as a separator: "a\b" gives two
  // parts. "a\" gives the single part "a", so the comparison with the whole name is needed as
  // well.
  return !split.absolute && split.parts.size() == 1 && split.parts[0] == gameName;
}

}  // namespace

// Entries are appended to out, which is not cleared first; on false it is untouched.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& out) {
  std::string native = fs::Resolve(path);
  if (native.empty()) return false;
  struct stat st;
  // stat follows links, so a link to a folder can be listed like the folder.
  if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return false;
  struct Sorted {
    std::u32string key;
    std::string native;
    FolderEntry entry;
  };
  std::vector<Sorted> found;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = fs::NativeNameToGame(name);
    if (!IsOneComponent(entry.name)) continue;
    struct stat est;
    // The link itself is looked at, or kind could not be Link. For a link est is then filled again
    // from its target, which gives lastWrite; a link to nothing is still listed, without that
    // time. An entry that vanished since readdir is skipped.
    if (::fstatat(::dirfd(dir), name.c_str(), &est, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entry.kind = S_ISLNK(est.st_mode) ? EntryKind::Link
                 : S_ISDIR(est.st_mode) ? EntryKind::Folder : EntryKind::File;
    entry.readOnly = entry.kind != EntryKind::Link && (est.st_mode & 0222) == 0;
    // The times come from the same folder handle: no path is resolved again.
    if (entry.kind != EntryKind::Link || ::fstatat(::dirfd(dir), name.c_str(), &est, 0) == 0)
      entry.lastWrite = fs::ToFileTime(est.st_mtim.tv_sec, static_cast<uint32_t>(est.st_mtim.tv_nsec));
    found.push_back({fs::FoldedName(name), name, std::move(entry)});
  }
  ::closedir(dir);
  // readdir gives no fixed order. Names with the same key, such as "a" and "A", are ordered by
  // their native bytes, "A" first, so that a listing comes out the same each time.
  std::sort(found.begin(), found.end(), [](const Sorted& a, const Sorted& b) {
    return a.key != b.key ? a.key < b.key : a.native < b.native;
  });
  for (Sorted& s : found) out.push_back(std::move(s.entry));
  return true;
}

bool FindFiles(const std::string& patternPath, std::vector<FolderEntry>& out) {
  fs::SplitPath split = fs::SplitGamePath(patternPath);
  if (split.parts.empty()) return false;
  std::string pattern = split.parts.back();
  // The folder is the text before the pattern, its separator included; a path
  // ending in a separator has no pattern.
  if (patternPath.size() < pattern.size() ||
      patternPath.compare(patternPath.size() - pattern.size(), pattern.size(), pattern) != 0) {
    return false;
  }
  // "data\*.txt" gives the folder "data\" and the pattern "*.txt"; a bare "*.txt" leaves the
  // folder empty, and the current one is searched.
  std::string folder = patternPath.substr(0, patternPath.size() - pattern.size());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12, optimised: a false overlap inside std::string
  if (folder.empty()) folder = ".";
#pragma GCC diagnostic pop
  std::string nativePattern;
  // Bytes that do not convert are taken as a native name already. Pattern and names must go
  // through the same folding: it makes "*.TXT" find "a.txt".
  if (!fs::Cp932ToUtf8(pattern, nativePattern)) nativePattern = pattern;
  std::u32string folded = fs::FoldedName(nativePattern);
  std::vector<FolderEntry> all;
  if (!ListFolder(folder, all)) return false;
  for (FolderEntry& e : all) {
    std::string nativeName;
    if (!fs::Cp932ToUtf8(e.name, nativeName)) nativeName = e.name;
    if (fs::MatchWildcard(folded, fs::FoldedName(nativeName))) out.push_back(std::move(e));
  }
  // A pattern that matches nothing is still a success, with nothing added to out.
  return true;
}

bool MakeFolder(const std::string& path) {
  std::string native = fs::Resolve(path);
  if (native.empty() || fs::CreateFaults(native)) return false;
  struct stat st;
  // lstat makes a link to nothing count as taken too. An existing folder gives false, so true
  // means that this call made it. WriteAllowed comes last because it reports a refusal to the
  // hook.
  if (::lstat(native.c_str(), &st) == 0 || !fs::WriteAllowed(native)) return false;
  bool ok = ::mkdir(native.c_str(), 0777) == 0;
  fs::DropParentListing(native);
  return ok;
}

bool RemoveFolder(const std::string& path) {
  std::string native = fs::Resolve(path);
  struct stat st;
  // A link to a folder is no folder to lstat and is refused here; RemoveFile takes it. rmdir in
  // turn fails on a folder that still has entries.
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (!fs::WriteAllowed(native)) return false;
  bool ok = ::rmdir(native.c_str()) == 0;
  // The removed folder may have a cached listing of its own, besides its parent's.
  fs::DropAllListings();
  return ok;
}

bool RemoveFile(const std::string& path) {
  std::string native = fs::Resolve(path);
  struct stat st;
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // unlink asks for write permission on the folder, not on the file, so without this check a file
  // of mode 0444 would be removed. A link is exempt: only the link goes, not its target.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0) return false;
  if (!fs::WriteAllowed(native)) return false;
  bool ok = ::unlink(native.c_str()) == 0;
  fs::DropParentListing(native);
  return ok;
}

namespace fs {

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Any other error, EEXIST among them, goes back to the caller with errno as renameat2 set it.
  if (errno != EINVAL) return false;
  // A file system without the no-replace flag: check, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    // A successful lstat sets no error, and OldFileKeeper::Failure needs EEXIST to answer Taken.
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace fs

bool RenameFile(const std::string& from, const std::string& to) {
  std::string nativeFrom = fs::Resolve(from);
  std::string nativeTo = fs::Resolve(to);
  if (nativeFrom.empty() || nativeTo.empty()) return false;
  // A rename changes both folders, so both ends must pass.
  if (!fs::WriteAllowed(nativeFrom) || !fs::WriteAllowed(nativeTo)) return false;
  const bool ok = fs::RenameNoReplace(nativeFrom, nativeTo);
  // What was renamed may be a folder, and listings cached below its old path would be stale. They
  // are dropped before AfterNameChange, so its observer does not meet them.
  fs::DropAllListings();
  if (ok) fs::AfterNameChange(nativeTo);
  return ok;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  std::string native = fs::Resolve(path);
  struct stat st;
  // A link's target is never changed.
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  if (!fs::WriteAllowed(native)) return false;
  mode_t mode = st.st_mode & 07777;
  // Read-only means no write bit at all, as GetFileInfo and ListFolder read it. Clearing it gives
  // write permission back to the owner alone: 0664 becomes 0444 and then 0644.
  mode = readOnly ? (mode & ~0222) : (mode | S_IWUSR);
  return ::chmod(native.c_str(), mode) == 0;
}

}  // namespace plat
