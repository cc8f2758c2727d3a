#include "support/digest_text.h"

#include <cstdlib>

namespace testing_support {

std::vector<std::string> PlayFrames(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const size_t at = line.find(" state=main ");
    if (at != std::string::npos) out.push_back(line.substr(0, at));
  }
  return out;
}

std::vector<std::vector<std::string>> PlayAttempts(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  int last = 0;
  for (const std::string& frame : PlayFrames(lines)) {
    const int number = std::atoi(frame.c_str());
    if (out.empty() || number <= last) out.emplace_back();
    out.back().push_back(frame);
    last = number;
  }
  return out;
}

}  // namespace testing_support
