/*
 * Expands a printf-style format one conversion at a time, so that text arguments can be escaped
 * before they are inserted. FormatReportText copies ordinary characters and hands over to Convert
 * at each '%'; Convert rebuilds the conversion as a small format of its own, takes the matching
 * argument and lets AppendFormatted run snprintf on it. Both work on one va_list that is read
 * strictly left to right, so an argument taken with the wrong type would shift all those after it.
 */
#include "foundation/report_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

template <typename T>
void AppendFormatted(std::string& out, const std::string& conversion, T value) {
  // snprintf returns the full length even when it cuts the text, so a result of up to 127
  // characters is taken from here and a longer one is formatted again into a string of n + 1
  // bytes.
  char small[128];
  int n = std::snprintf(small, sizeof small, conversion.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), conversion.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
}

// strchr also finds the terminating zero, so callers must rule out '\0' first.
bool IsFlag(char c) { return std::strchr("-+ #0'", c) != nullptr; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One conversion from p (just after '%'); returns the position after it.
const char* Convert(const char* p, va_list& args, std::string& out) {
  std::string conversion = "%";
  while (*p && IsFlag(*p)) conversion += *p++;
  auto number = [&]() {
    if (*p == '*') {
      // The star's value becomes digits in the conversion, leaving snprintf one value to take:
      // "%*d" with 5 and 42 is run as "%5d" with 42.
      conversion += std::to_string(va_arg(args, int));
      ++p;
    }
    while (IsDigit(*p)) conversion += *p++;
  };
  number();
  if (*p == '.') {
    conversion += *p++;
    number();
  }
  std::string length;
  while (*p && std::strchr("hlLqjzt", *p)) length += *p++;
  const char conv = *p;
  // The format ended inside a conversion: the unfinished piece is dropped, and p stays on the
  // terminating zero so that the caller's loop stops.
  if (!conv) return p;
  ++p;
  conversion += conv;
  const std::string withLength = conversion.substr(0, conversion.size() - 1) + length + conv;
  switch (conv) {
    case 'd':
    case 'i':
      // h and hh need no branch: such arguments arrive promoted to int, and withLength makes
      // snprintf narrow them again.
      if (length == "l") AppendFormatted(out, withLength, va_arg(args, long));
      else if (length == "ll" || length == "q") AppendFormatted(out, withLength, va_arg(args, long long));
      else if (length == "z" || length == "t") AppendFormatted(out, withLength, va_arg(args, ptrdiff_t));
      else if (length == "j") AppendFormatted(out, withLength, va_arg(args, intmax_t));
      else AppendFormatted(out, withLength, va_arg(args, int));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (length == "l") AppendFormatted(out, withLength, va_arg(args, unsigned long));
      else if (length == "ll" || length == "q") AppendFormatted(out, withLength, va_arg(args, unsigned long long));
      else if (length == "z" || length == "t") AppendFormatted(out, withLength, va_arg(args, size_t));
      else if (length == "j") AppendFormatted(out, withLength, va_arg(args, uintmax_t));
      else AppendFormatted(out, withLength, va_arg(args, unsigned));
      break;
    case 'c':
      AppendFormatted(out, conversion, va_arg(args, int));
      break;
    case 'p':
      AppendFormatted(out, conversion, va_arg(args, void*));
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      if (length == "L") AppendFormatted(out, withLength, va_arg(args, long double));
      else AppendFormatted(out, conversion, va_arg(args, double));
      break;
    case 's': {
      const char* text = va_arg(args, const char*);
      // Escaping comes before formatting, so width and precision count the escaped characters:
      // "%4s" with a lone line feed gives two spaces and the two characters \n.
      AppendFormatted(out, conversion, EscapeControlChars(text ? text : "(null)").c_str());
      break;
    }
    case 'n':
      (void)va_arg(args, int*);  // nothing is written through it
      break;
    case '%':
      out += '%';
      break;
    default:
      out += conversion;
      break;
  }
  return p;
}

}  // namespace

std::string EscapeControlChars(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != 0x7F) {
      out += *p;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      }
    }
  }
  return out;
}

std::string FormatReportText(const char* format, va_list args) {
  std::string out;
  if (!format) return out;
  // Convert advances the list by reference; the copy leaves the caller's own list unread.
  va_list copy;
  va_copy(copy, args);
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    p = Convert(p + 1, copy, out);
  }
  va_end(copy);
  return out;
}
