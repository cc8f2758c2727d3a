// Taking paths apart and making them relative or full.
#include "foundation/paths.h"

#include <cstdio>
#include <cstring>

#include "foundation/path_scan.h"

namespace {

// Copies text into a kMaxPath buffer; false (buffer untouched) when it does not fit.
bool PutPath(char* buf, const std::string& text) {
  // The limit counts the terminator, so 259 bytes fit and 260 fail.
  if (text.size() >= static_cast<size_t>(kMaxPath)) return false;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return true;
}

bool FitsPath(const char* path) { return std::strlen(path) < static_cast<size_t>(kMaxPath); }

// Runs a buffer form on a string through a kMaxPath buffer; a string too long
// for it is left alone and fails.
template <typename F>
int ThroughBuffer(std::string& path, F bufferForm) {
  // The result is copied back even when the form returns 0. That leaves the string's text as it
  // was, because the forms passed here change the buffer only when they succeed.
  char buf[kMaxPath];
  if (!PutPath(buf, path)) return 0;
  int result = bufferForm(buf);
  path = buf;
  return result;
}

// Position of the extension's dot in the last component; -1 when none.
int ExtDot(const char* path, size_t len) {
  // Without a separator this is -1 + 1 = 0, so the whole text is searched. In "a.b\\c" the search
  // starts at the 'c' and the folder's dot is not taken for an extension.
  int start = LastSeparator(path, len) + 1;
  for (int i = static_cast<int>(len) - 1; i >= start; --i) {
    if (path[i] == '.') return i;   // '.' is never the second byte of a pair
  }
  return -1;
}

// Components of an absolute path with "." dropped and ".." taken out.
std::vector<std::string> Normalized(const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  for (const std::string& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      // A ".." with nothing left to take out is dropped: the path cannot climb above the root.
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(p);
  }
  return out;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t from, const char* sep) {
  std::string out;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

void StripPath(char* path) {
  size_t len = std::strlen(path);
  if (len == 0 || len >= static_cast<size_t>(kMaxPath)) return;
  // The last byte is kept out of the search so that a trailing separator does not count. For
  // "a\\b\\" (4 bytes) the separator found is at 1, and the 3 bytes moved are "b\\" and the
  // terminator.
  int sep = LastSeparator(path, len - 1);
  if (sep >= 0) std::memmove(path, path + sep + 1, len - sep);
}

void StripPath(std::string& path) { ThroughBuffer(path, [](char* b) { StripPath(b); return 1; }); }

void StripFileName(char* path) {
  size_t len = std::strlen(path);
  if (len >= static_cast<size_t>(kMaxPath)) return;
  // "a\\b" is cut at 2 and leaves "a\\"; without a separator the cut falls at 0 and empties the
  // path.
  path[LastSeparator(path, len) + 1] = '\0';
}

void StripFileName(std::string& path) { ThroughBuffer(path, [](char* b) { StripFileName(b); return 1; }); }

int ChangeExt(char* dst, const char* src, const char* ext) {
  if (!FitsPath(src)) return 0;
  // The work is done on a copy, so dst and src may be the same buffer, as in the string form. dst
  // gets the plain copy first, which is what it holds when a later step fails.
  std::string text = src;
  PutPath(dst, text);
  int dot = ExtDot(text.c_str(), text.size());
  if (dot < 0) return 0;
  // With an ext the dot stays: "a.txt" is cut to "a." before "bak" is added. With null the cut
  // falls on the dot and leaves "a".
  text.resize(ext ? dot + 1 : dot);
  if (ext) text += ext;
  return PutPath(dst, text) ? 1 : 0;
}

int ChangeExt(std::string& dst, const std::string& src, const char* ext) {
  char buf[kMaxPath];
  if (!PutPath(buf, src)) return 0;
  int result = ChangeExt(buf, buf, ext);
  // Assigned on failure too, so dst receives the unchanged copy of src; only a src too long for
  // the buffer leaves dst alone.
  dst = buf;
  return result;
}

int StripExt(char* path) {
  size_t len = std::strlen(path);
  if (len >= static_cast<size_t>(kMaxPath)) return 0;
  int dot = ExtDot(path, len);
  if (dot < 0) return 0;
  path[dot] = '\0';
  return 1;
}

int StripExt(std::string& path) { return ThroughBuffer(path, [](char* b) { return StripExt(b); }); }

int GetExt(char* dst, const char* path) {
  size_t len = std::strlen(path);
  if (len >= static_cast<size_t>(kMaxPath)) return 0;
  int dot = ExtDot(path, len);
  if (dot < 0) return 0;
  // len - dot counts the terminator: for "a.txt" that is 5 - 1 = 4 bytes. memmove, because dst may
  // be path itself. A name ending in its dot gives an empty extension and 1.
  std::memmove(dst, path + dot + 1, len - dot);
  return 1;
}

int GetExt(std::string& dst, const std::string& path) {
  char buf[kMaxPath];
  if (!PutPath(buf, path) || !GetExt(buf, buf)) return 0;
  dst = buf;
  return 1;
}

int MakeNumberedName(char* dst, const char* src, int n) {
  size_t len = std::strlen(src);
  if (len >= static_cast<size_t>(kMaxPath)) return 0;
  int dot = ExtDot(src, len);
  if (dot < 0 || len - dot - 1 > 31) return 0;
  // Both parts are copied out before dst is written, so dst may be src.
  std::string base(src, dot), ext(src + dot + 1);
  // Twice kMaxPath holds the longest base, number and extension uncut, so a name that is too long
  // reaches PutPath whole and fails there.
  char out[kMaxPath * 2];
  int written = std::snprintf(out, sizeof out, "%s (%d).%s", base.c_str(), n, ext.c_str());
  return written > 0 && PutPath(dst, out) ? 1 : 0;
}

int MakeNumberedName(std::string& dst, const std::string& src, int n) {
  char buf[kMaxPath];
  if (!PutPath(buf, src) || !MakeNumberedName(buf, buf, n)) return 0;
  dst = buf;
  return 1;
}

int ToFullPath(char* path) {
  if (!FitsPath(path)) return 0;
  if (plat::IsAbsolutePath(path)) return 1;
  std::string current = plat::GetCurrentFolder();
  if (current.empty()) return 0;
  std::vector<std::string> parts = PathComponents(current);
  // Joined before normalizing, so that a leading ".." takes out a folder of the current path:
  // "..\\b" from "/home/a" gives "/home/b".
  for (std::string& p : PathComponents(path)) parts.push_back(std::move(p));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12, optimised: a false overlap inside std::string
  std::string full = "/" + JoinParts(Normalized(parts), 0, "/");
#pragma GCC diagnostic pop
  // PathComponents drops the trailing separator, so it is put back here; a bare "/" already ends
  // in one.
  if (EndsWithSeparator(path) && full.size() > 1) full += '/';
  return PutPath(path, full) ? 1 : 0;
}

int ToFullPath(std::string& path) { return ThroughBuffer(path, [](char* b) { return ToFullPath(b); }); }

int ToRelativePath(char* path, int stripDot) {
  if (!FitsPath(path)) return 0;
  if (!plat::IsAbsolutePath(path)) return 1;
  std::string current = plat::GetCurrentFolder();
  if (current.empty()) return 0;
  // Both sides are normalized first, otherwise a "." or ".." would count as a folder in the
  // comparison.
  std::vector<std::string> from = Normalized(PathComponents(current));
  std::vector<std::string> to = Normalized(PathComponents(path));
  size_t common = 0;
  while (common < from.size() && common < to.size() && SameComponent(from[common], to[common])) ++common;
  std::vector<std::string> steps;
  // The "." goes in front only when the target is the current folder or lies under it; other
  // results start with "..". From "/a/b", "/a/c/d" shares one component and gives "..\\c\\d",
  // while "/a/b/x" gives ".\\x", or "x" with stripDot.
  if (common == from.size() && !stripDot) steps.push_back(".");
  for (size_t i = common; i < from.size(); ++i) steps.push_back("..");
  for (size_t i = common; i < to.size(); ++i) steps.push_back(to[i]);
  // No steps are left when the path is the current folder and stripDot is set; "." stands in for
  // an empty path.
  std::string rel = steps.empty() ? "." : JoinParts(steps, 0, "\\");
  if (EndsWithSeparator(path) && rel != "." && !EndsWithSeparator(rel)) rel += '\\';
  return PutPath(path, rel) ? 1 : 0;
}

int ToRelativePath(std::string& path, int stripDot) {
  return ThroughBuffer(path, [stripDot](char* b) { return ToRelativePath(b, stripDot); });
}
