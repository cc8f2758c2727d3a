/*
 * Picks the frames of play and the stage's states out of a run's digest, cut down to what two runs
 * can be compared by; PlayAttempts groups the lines that PlayFrames has already shortened.
 */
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
    // An equal number starts a new attempt too: frames numbered 1, 2, 3, 1, 2 give two attempts,
    // of three and two frames.
    if (out.empty() || number <= last) out.emplace_back();
    out.back().push_back(frame);
    last = number;
  }
  return out;
}

std::vector<std::string> StatesWithLives(const std::string& digest) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(digest)) {
    const size_t lives = line.find(" lives="), state = line.find(" state=");
    if (lives == std::string::npos || state == std::string::npos) continue;
    // When the state is the last field, end is npos and the oversized count makes substr take the
    // rest of the line.
    const size_t end = line.find(' ', state + 1);
    const std::string entry =
        line.substr(state + 7, end - state - 7) + " " + std::to_string(std::atoi(line.c_str() + lives + 7));
    if (out.empty() || out.back() != entry) out.push_back(entry);
  }
  return out;
}

}  // namespace testing_support
