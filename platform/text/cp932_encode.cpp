/*
 * Converts a whole UTF-8 string to CP932, opening a converter for the call and assigning the
 * result only once all input is taken.
 */
#include "platform/text/cp932_encode.h"

#include <iconv.h>

namespace plat {

bool Utf8ToCp932(const std::string& utf8, std::string* out) {
  if (!out) return false;
  if (utf8.empty()) {
    out->clear();
    return true;
  }
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == iconv_t(-1)) return false;
  // A character has at least one UTF-8 byte and at most two CP932 bytes.
  std::string in = utf8, result(utf8.size() * 2 + 4, '\0');
  char* src = in.data();
  size_t left = in.size();
  char* dst = result.data();
  size_t room = result.size();
  const size_t r = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (r == size_t(-1) || left != 0) return false;
  result.resize(result.size() - room);
  *out = result;
  return true;
}

}  // namespace plat
