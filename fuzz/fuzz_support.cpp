// The scratch folder of the process and the state reset between inputs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "foundation/fatal.h"
#include "fuzz/fuzz_target.h"

namespace {

std::filesystem::path g_scratch;

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}

}  // namespace

void EnterFuzzScratchFolder() {
  if (!g_scratch.empty()) return;
  std::random_device random;
  // In memory where there is such a folder: inputs are written thousands of
  // times a second, and a disk file system flushes a rewritten file on close.
  std::error_code ec;
  for (const std::filesystem::path& base : {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
    for (int attempt = 0; attempt < 100 && g_scratch.empty(); attempt++) {
      char name[40];
      std::snprintf(name, sizeof name, "game_fuzz_%08x%08x", random(), random());
      if (std::filesystem::create_directory(base / name, ec)) g_scratch = base / name;
    }
    if (!g_scratch.empty()) break;
  }
  if (g_scratch.empty()) {
    std::fprintf(stderr, "no scratch folder could be made\n");
    std::abort();
  }
  std::filesystem::current_path(g_scratch);
  std::atexit(RemoveScratch);
}

void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  const std::filesystem::path file(path);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  // A new file each time, never a truncated one (see above).
  std::remove(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void ResetFuzzState() {
  bQuit = 0;
  TakePendingCloseRequest();
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
  for (const FuzzTarget* t = FuzzTargets(); t->name; ++t) {
    if (name == t->name) return t;
  }
  return nullptr;
}
