/*
 * Splits and compares paths that mix single-byte and double-byte characters. The functions walk a
 * path through ForEachChar, which steps over a pair as one unit, so a second byte equal to a
 * backslash is not taken for a separator.
 */
#include "foundation/path_scan.h"

#include "foundation/text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Calls step(position, isPair) for each character of the first len bytes.
template <typename F>
void ForEachChar(const char* path, size_t len, F step) {
  for (size_t i = 0; i < len;) {
    // The last byte within len counts as a single character, so a pair cut off there is not
    // stepped past the end.
    bool pair = i + 1 < len && IsDoubleByte(path + i);
    step(i, pair);
    i += pair ? 2 : 1;
  }
}

}  // namespace

int LastSeparator(const char* path, size_t len) {
  int last = -1;
  ForEachChar(path, len, [&](size_t i, bool pair) {
    if (!pair && IsSeparator(path[i])) last = static_cast<int>(i);
  });
  return last;
}

bool EndsWithSeparator(const std::string& path) {
  // LastSeparator gives -1 when there is none, which would equal 0 - 1 for an empty path, hence
  // the empty test.
  return !path.empty() && LastSeparator(path.data(), path.size()) == static_cast<int>(path.size()) - 1;
}

std::vector<std::string> PathComponents(const std::string& path) {
  std::vector<std::string> parts(1);
  ForEachChar(path.data(), path.size(), [&](size_t i, bool pair) {
    if (!pair && IsSeparator(path[i])) {
      // A new part starts only after a filled one, so "a\\b" gives a and b.
      if (!parts.back().empty()) parts.emplace_back();
    } else {
      parts.back().append(path, i, pair ? 2 : 1);
    }
  });
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

bool SameComponent(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  bool same = true;
  ForEachChar(a.data(), a.size(), [&](size_t i, bool pair) {
    if (pair) {
      // Pairs must match byte for byte; folding case could alter a second byte in the a to z
      // range.
      same = same && a.compare(i, 2, b, i, 2) == 0;
    } else {
      same = same && UpperAscii(a[i]) == UpperAscii(b[i]);
    }
  });
  return same;
}

std::string ShownPath(const std::string& path) {
  std::string shown = path;
  ForEachChar(path.data(), path.size(), [&](size_t i, bool pair) {
    if (!pair && shown[i] == '\\') shown[i] = '/';
  });
  return shown;
}
