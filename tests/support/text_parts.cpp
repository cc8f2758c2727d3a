/*
 * Splits and searches program output for the tests, and converts it to UTF-8 for comparison with
 * the error output.
 */
#include "support/text_parts.h"

#include "platform/text/cp932.h"

namespace testing_support {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const size_t cut = end > at && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(at, cut - at));
    // A final line end adds no empty line: "a\r\nb\n" gives "a" and "b".
    at = end + 1;
  }
  return lines;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // Moving on by one finds overlaps: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string AsErrorOutput(const std::string& cp932) { return plat::Cp932TextToUtf8(cp932.data(), int(cp932.size())); }

}  // namespace testing_support
