/*
 * Formats text into strings of limited length, compares, cuts and counts Shift-JIS text, and draws
 * random numbers from a range. A Shift-JIS trail byte can have the value of an ASCII letter, so
 * the functions that compare, cut or count walk from the start of the text and take each pair
 * together. FormatString and AppendFormatString both go through FormatStringV, which applies the
 * length limit.
 */
#include "foundation/text.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/random.h"

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The second byte is read only after a lead byte, so p may point at the terminating zero; a lead
// byte right before that zero gives 0.
int IsDoubleByte(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return IsLeadByte(u[0]) && IsTrailByte(u[1]) ? 1 : 0;
}

namespace {

unsigned char FoldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

int CompareNames(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  // Remembers the first difference in case, which decides only if nothing else differs: "Ab"
  // against "aC" gives -1 from b and c, while "Ab" against "ab" gives 1.
  int tie = 0;
  for (;; ++p, ++q) {
    const unsigned char x = FoldCase(*p), y = FoldCase(*q);
    if (x != y) return x < y ? -1 : 1;
    if (!tie && *p != *q) tie = *p > *q ? -1 : 1;  // lower case ('a' > 'A') first
    if (!*p) return tie;
    // The second byte of a double-byte character is a code, not a letter.
    if (IsLeadByte(*p) && p[1] && q[1]) {
      // The lead bytes are equal here, so the trail bytes decide unfolded: 0x41 and 0x61 belong to
      // different characters.
      ++p, ++q;
      if (*p != *q) return *p < *q ? -1 : 1;
    }
  }
}

size_t CutAtCharBoundary(const char* text, size_t length, size_t maxBytes) {
  if (length <= maxBytes) return length;
  size_t pos = 0;
  while (pos < maxBytes) {
    // The length test keeps IsDoubleByte from looking past the end of the text.
    size_t step = (pos + 1 < length && IsDoubleByte(text + pos)) ? 2 : 1;
    if (pos + step > maxBytes) break;
    pos += step;
  }
  return pos;
}

std::string FormatStringV(const char* format, va_list args) {
  char buffer[kFormatBufferSize];
  // Formatting uses up a va_list, so the first pass reads a copy and args is left for the second.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  size_t length = static_cast<size_t>(n);
  if (length < sizeof buffer) return std::string(buffer, length);
  // Longer than the buffer: format whole, then cut on a character boundary.
  std::vector<char> big(length + 1);
  std::vsnprintf(big.data(), big.size(), format, args);
  return std::string(big.data(), CutAtCharBoundary(big.data(), length, kFormatBufferSize - 1));
}

void FormatString(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out = FormatStringV(format, args);
  va_end(args);
}

void AppendFormatString(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out += FormatStringV(format, args);
  va_end(args);
}

int StrCutAtNul(std::string& s) {
  size_t zero = s.find('\0');
  if (zero != std::string::npos) s.resize(zero);
  return static_cast<int>(s.size());
}

int StrCountChars(const char* text) {
  int count = 0;
  const char* p = text;
  while (*p) {
    if (IsDoubleByte(p)) {
      ++count;
      p += 2;
    } else {
      if (*p != '\n') ++count;
      ++p;
    }
  }
  return count;
}

int GetRandRange(int a, int b) {
  // For a = 5 and b = 3, lo is 3 and the span 3, so r = 7 gives 3 + 7 % 3 = 4.
  int lo = a < b ? a : b;
  int hi = a < b ? b : a;
  // The span in 64 bits: hi - lo + 1 can reach 2^32.
  int64_t span = static_cast<int64_t>(hi) - lo + 1;
  int64_t r = plat::rand();
  return static_cast<int>(lo + r % span);
}
