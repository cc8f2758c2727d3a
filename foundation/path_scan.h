// Scanning Shift-JIS paths for separators ('\\' outside double-byte pairs, '/').
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Position of the last separator among the first len bytes; -1 when none.
int LastSeparator(const char* path, size_t len);
// True when the path's last byte is a separator and not the second byte of a pair.
bool EndsWithSeparator(const std::string& path);
// The components of a path, empty ones dropped.
std::vector<std::string> PathComponents(const std::string& path);
// Component equality ignoring the case of single-byte letters.
bool SameComponent(const std::string& a, const std::string& b);
// A path as the player is shown it, in boxes and the report: every separator
// '/', the form this system's own tools show and a full path takes (a '\\' would
// also show as a yen sign in a Japanese font).
std::string ShownPath(const std::string& path);
