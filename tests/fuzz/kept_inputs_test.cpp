// Every kept input of every fuzz target (its seeds in fuzz/corpus/<target>/
// and the inputs of findings in fuzz/regress/<target>/) runs through the
// target's entry under the sanitizers of the test build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = GAME_FUZZ_DIR;

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regress"}) {
    const fs::path dir = kFuzzDir / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const FuzzTarget* t = FuzzTargets(); t->name; ++t) names.push_back(t->name);
  return names;
}

// Each input through the entry, in the scratch folder, with the state reset after it.
void RunEach(const std::vector<fs::path>& inputs, void (*run)(const uint8_t*, size_t)) {
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::vector<uint8_t> bytes = ReadBytes(input);
    run(bytes.data(), bytes.size());
    ResetFuzzState();
  }
}

class KeptInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInputs, RunThroughTheTarget) {
  const FuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  const std::vector<fs::path> inputs = InputsOf(GetParam());
  // Every target has seeds to start from.
  ASSERT_FALSE(inputs.empty()) << "no seeds in " << (kFuzzDir / "corpus" / GetParam());
  EnterFuzzScratchFolder();
  if (target->init) target->init();
  RunEach(inputs, target->run);
}

// The stage_load inputs once more through the whole entry, loader thread and
// message pump included.
TEST(KeptStageInputs, LoadOnTheLoaderThread) {
  const std::vector<fs::path> inputs = InputsOf("stage_load");
  ASSERT_FALSE(inputs.empty());
  EnterFuzzScratchFolder();
  RunEach(inputs, RunStageLoadOnLoaderThread);
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptInputs, ::testing::ValuesIn(TargetNames()),
                         [](const auto& info) { return info.param; });

// A folder of inputs under a name no target has would never run.
TEST(KeptInputFolders, EachNamesATarget) {
  for (const char* kind : {"corpus", "regress"}) {
    const fs::path dir = kFuzzDir / kind;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_NE(FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
  }
}

}  // namespace
