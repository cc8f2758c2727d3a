#include "platform/text/error_line.h"

#include <cstdio>

#include "platform/files/file.h"
#include "platform/text/cp932.h"

namespace plat {

std::string ShownGameText(const std::string& text) {
  std::string out, kept;
  size_t plain = 0;  // where the text read as CP932 starts
  for (size_t i = 0; i < text.size();) {
    if (const size_t length = KeptTextAt(std::string_view(text).substr(i), &kept)) {
      out += Cp932TextToUtf8(text.data() + plain, int(i - plain));
      out += kept;
      i += length;
      plain = i;
      continue;
    }
    int used = 1;
    Cp932CharToUnicode(text.data() + i, int(text.size() - i), &used);
    i += size_t(used);
  }
  return out + Cp932TextToUtf8(text.data() + plain, int(text.size() - plain));
}

void WriteErrorLine(const std::string& cp932) { WriteErrorLineUtf8(ShownGameText(cp932)); }

void WriteErrorLineUtf8(const std::string& utf8) {
  const std::string line = utf8 + "\n";
  // One write: a line is not cut by another thread's.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
