// The memory a file takes while it loads, at its worst: one list of the file
// filled with the smallest entries its reader accepts, about 1 MB of them.
// What loading and start-up hold at the peak, above what they held before,
// stays within 16 times the file's size for every kind of file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "file_memory/counting_alloc.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "support/temp_dir.h"
#include "support/worst_files.h"

namespace {

using namespace worst_files;

constexpr int64_t kMostPerFileByte = 16;

class WorstCaseMemory : public ::testing::TestWithParam<int> {};

TEST_P(WorstCaseMemory, EveryKindOfFileStaysWithinSixteenTimesItsSize) {
  const int version = GetParam();
  for (const WorstFile& c : WorstFiles()) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    WriteEmptyDatabase(dir.path());
    const std::string bytes = c.file(version);
    // A list the version does not store yet leaves nothing to measure.
    if (static_cast<int64_t>(bytes.size()) < g_targetSize / 2) continue;
    testing_support::WriteAll(dir.path() / c.path, bytes);

    ResetLoadedObjects();
    const int64_t before = file_memory::LiveBytes();
    file_memory::StartPeak();
    EXPECT_TRUE(c.load());
    const int64_t grown = file_memory::PeakBytes() - before;
    const double times = static_cast<double>(grown) / static_cast<double>(bytes.size());
    std::printf("%-20s v%-4d %8lld bytes  peak %10lld  x%.1f\n", c.name, version,
                static_cast<long long>(bytes.size()), static_cast<long long>(grown), times);
    EXPECT_LE(grown, kMostPerFileByte * static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(bQuit, 0);
  }
}

// The current layout, and files of the oldest version, whose bodies are the
// smallest (fewer members were stored then).
INSTANTIATE_TEST_SUITE_P(Versions, WorstCaseMemory, ::testing::Values(DATA_VERSION, 0));

}  // namespace
