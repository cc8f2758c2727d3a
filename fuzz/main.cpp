// One libFuzzer program per target: FUZZ_TARGET_NAME names its entry of the table.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "platform/setup/backends.h"

namespace {
// Set by LLVMFuzzerInitialize, which aborts on an unknown name, so each input can use it without a
// null check.
const FuzzTarget* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_target = FindFuzzTarget(FUZZ_TARGET_NAME);
  if (!g_target) {
    std::fprintf(stderr, "no fuzz target %s\n", FUZZ_TARGET_NAME);
    std::abort();
  }
  plat::UseNullBackends();
  EnterFuzzScratchFolder();
  // Comes after the scratch folder is entered, because an init may write files by relative path,
  // as InitDatabase does.
  if (g_target->init) g_target->init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_target->run(data, size);
  ResetFuzzState();
  return 0;
}
