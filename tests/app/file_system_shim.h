// The environment that preloads the file system shim
// (tests/preload/file_system_shim.cpp) into the game program, with the shim's
// switches given.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline std::vector<std::pair<std::string, std::string>> FileSystemShim(
    std::vector<std::pair<std::string, std::string>> switches) {
  // A sanitized game wants its sanitizer's library first among the loaded
  // ones; the shim comes before it, and touches nothing it watches.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan && *asan ? std::string(asan) + ":" : std::string();
  switches.emplace_back("ASAN_OPTIONS", options + "verify_asan_link_order=0");
  switches.emplace_back("LD_PRELOAD", GAME_FILE_SYSTEM_SHIM);
  return switches;
}

}  // namespace testing_support
