// Existence and times of files, deleting folder trees, listings and numbered names.
#include <cstdio>
#include <cstring>

#include "foundation/path_scan.h"
#include "foundation/paths.h"

bool FileExists(const std::string& path) {
  plat::FileInfo info;
  return !path.empty() && plat::GetFileInfo(path, info);
}

int GetFileTimes(const std::string& path, plat::FileTime* creation, plat::FileTime* lastAccess,
                 plat::FileTime* lastWrite) {
  // The open is only a test: a file that cannot be opened for reading yields 0, and the handle
  // closes again at the end of this statement.
  if (!plat::OpenFile(path, plat::FileMode::Read)) return 0;
  plat::FileInfo info;
  if (!plat::GetFileInfo(path, info)) return 0;
  if (creation) *creation = info.creation;
  if (lastAccess) *lastAccess = info.lastAccess;
  if (lastWrite) *lastWrite = info.lastWrite;
  return 1;
}

namespace {

// A root, "." or ".." (or nothing at all) is never deleted as a folder.
bool IsDeletableFolderName(const std::string& path) {
  // Empty parts are dropped, so a trailing separator cannot hide the name: "a\..\" still ends in
  // "..".
  std::vector<std::string> parts = PathComponents(path);
  return !parts.empty() && parts.back() != "." && parts.back() != "..";
}

}  // namespace

// Empties the folder depth first, calling itself for subfolders, then removes the folder itself.
// The first failure ends it with 0, and what was removed by then stays removed.
int DeleteFolder(const char* path) {
  // The length test runs again at each level, so a path that grows too long deeper down also stops
  // the deletion.
  if (!path || !*path || std::strlen(path) >= static_cast<size_t>(kMaxPath)) return 0;
  std::string folder = path;
  if (!IsDeletableFolderName(folder)) return 0;
  plat::FileInfo info;
  if (!plat::GetFileInfo(folder, info) || info.isLink || !info.isFolder) return 0;
  std::string prefix = EndsWithSeparator(folder) ? folder : folder + "\\";
  std::vector<plat::FolderEntry> entries;
  if (!plat::ListFolder(folder, entries)) return 0;
  for (const plat::FolderEntry& e : entries) {
    std::string full = prefix + e.name;
    // Links are removed as entries of this folder, never followed.
    bool ok = e.kind == plat::EntryKind::Folder ? DeleteFolder(full.c_str()) != 0 : plat::RemoveFile(full);
    if (!ok) return 0;
  }
  return plat::RemoveFolder(folder) ? 1 : 0;
}

int ListFiles(std::vector<plat::FolderEntry>& out, const std::string& folder, const std::string& ext) {
  std::string prefix = EndsWithSeparator(folder) ? folder : folder + "\\";
  std::string pattern = prefix + "*." + ext;
  if (pattern.size() >= static_cast<size_t>(kMaxPath)) return 0;
  std::vector<plat::FolderEntry> found;
  // No match counts as failure, and out is left as it was.
  if (!plat::FindFiles(pattern, found) || found.empty()) return 0;
  for (plat::FolderEntry& e : found) {
    e.name.insert(0, prefix);
    out.push_back(std::move(e));
  }
  return 1;
}

int ListFiles(std::vector<std::string>& out, const std::string& folder, const std::string& ext) {
  std::vector<plat::FolderEntry> found;
  if (!ListFiles(found, folder, ext)) return 0;
  for (plat::FolderEntry& e : found) out.push_back(std::move(e.name));
  return 1;
}

// Tries base_999 down to base_000 and copies the first name that exists, so the highest number
// wins whatever gaps lie below. dst must have room for kMaxPath bytes.
int FindLastNumbered(char* dst, const char* path, const char* ext) {
  char base[kMaxPath];
  if (std::strlen(path) >= static_cast<size_t>(kMaxPath)) return 0;
  char oldExt[kMaxPath];
  // Without an extension the base is the path itself; a base too long to hold
  // the new extension fails rather than searching under another name.
  if (!ChangeExt(base, path, ext) && GetExt(oldExt, path)) return 0;
  for (int n = 999; n >= 0; --n) {
    char name[kMaxPath + 8];
    // The three digits are split out: 42 gives 0, 4 and 2, so the name ends in _042.
    std::snprintf(name, sizeof name, "%s_%d%d%d", base, n / 100, n / 10 % 10, n % 10);
    // Tested before the copy, so that the name and its terminator fit in dst.
    if (std::strlen(name) >= static_cast<size_t>(kMaxPath)) return 0;
    if (FileExists(name)) {
      std::strcpy(dst, name);
      return 1;
    }
  }
  return 0;
}

int FindLastNumbered(std::string& dst, const std::string& path, const char* ext) {
  char buf[kMaxPath];
  if (path.size() >= static_cast<size_t>(kMaxPath)) return 0;
  std::memcpy(buf, path.c_str(), path.size() + 1);
  // One buffer can serve as input and output because the path is last read before the result is
  // copied over it.
  if (!FindLastNumbered(buf, buf, ext)) return 0;
  dst = buf;
  return 1;
}
