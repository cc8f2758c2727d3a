#include "platform/text/error_line.h"

#include <cstdio>

#include "platform/text/cp932.h"

namespace plat {

void WriteErrorLine(const std::string& cp932) {
  const std::string line = Cp932TextToUtf8(cp932.data(), int(cp932.size())) + "\n";
  // One write: a line is not cut by another thread's.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
