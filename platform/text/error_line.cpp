#include "platform/text/error_line.h"

#include <cstdio>

#include "platform/files/file.h"
#include "platform/text/cp932.h"

namespace plat {

void WriteErrorLine(const std::string& cp932) {
  std::string utf8;
  if (!GameTextToUtf8(cp932, &utf8)) utf8 = Cp932TextToUtf8(cp932.data(), int(cp932.size()));
  WriteErrorLineUtf8(utf8);
}

void WriteErrorLineUtf8(const std::string& utf8) {
  const std::string line = utf8 + "\n";
  // One write: a line is not cut by another thread's.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
