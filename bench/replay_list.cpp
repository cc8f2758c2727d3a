// Building the replay list over a folder of 1,000 replay files, in each of the
// four sort orders, with and without the cleared-only filter: the time of one
// BuildReplayList (listing, the filter, reading each file's write time, the
// sort). Half the files are saved as cleared plays; their names and write
// times are spread so that no order finds them sorted.
//
//   args: sort order (0 date up, 1 date down, 2 name up, 3 name down), filter (0 off, 1 cleared only)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/replay_list.h"
#include "project/progress_globals.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

fs::path g_root;

// The project folder with user_data\rpl4 and its files, made once.
const fs::path& Folder() {
  if (g_root.empty()) g_root = [] {
    const fs::path r = fs::temp_directory_path() / ("bench_replay_list_" + std::to_string(::getpid()));
    const fs::path rpl = r / "user_data" / "rpl4";
    fs::create_directories(rpl);
    for (int i = 0; i < kFiles; ++i) {
      // A scrambled number, so that the name order is neither the making nor the time order.
      const int k = (i * 7919) % kFiles;
      char name[96];
      std::snprintf(name, sizeof name, "2024_%04d_%06d_Stage%03d%s.rpl4_988", 100 + k % 1200, (k * 37) % 240000,
                    k % 97, i % 2 ? "_CLEAR_" : "");
      const fs::path p = rpl / name;
      std::ofstream(p, std::ios::binary) << "replay";
      struct timespec times[2];
      times[0].tv_sec = times[1].tv_sec = time_t(1700000000 + ((i * 104729) % 500000));
      times[0].tv_nsec = times[1].tv_nsec = 0;
      utimensat(AT_FDCWD, p.c_str(), times, 0);
    }
    return r;
  }();
  return g_root;
}

void BM_BuildReplayList(benchmark::State& state) {
  const fs::path previous = fs::current_path();
  fs::current_path(Folder());
  g_ReplayInfo.m_nSortOrder = int(state.range(0));
  g_OptionData.m_nReplayOrder = state.range(1) ? kReplayOrderClearedOnly : 0;
  for (auto _ : state) {
    BuildReplayList();
    benchmark::DoNotOptimize(g_ReplayList.data());
  }
  state.counters["entries"] = double(g_ReplayList.Count());
  fs::current_path(previous);
}
BENCHMARK(BM_BuildReplayList)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// Removes the folder after the run.
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    if (!g_root.empty()) fs::remove_all(g_root, ec);
  }
} g_cleanup;

}  // namespace
