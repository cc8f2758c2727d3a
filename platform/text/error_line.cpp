#include "platform/text/error_line.h"

#include <cstdio>

#include "platform/text/shown_text.h"

namespace plat {

void WriteErrorLine(const std::string& cp932) { WriteErrorLineUtf8(ShownGameText(cp932)); }

void WriteErrorLineUtf8(const std::string& utf8) {
  const std::string line = utf8 + "\n";
  // One write: a line is not cut by another thread's.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
