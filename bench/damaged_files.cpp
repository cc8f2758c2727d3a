// Loading a 2 MB common palette, whole and damaged, and the peak resident
// memory it takes. Each iteration loads in a new process (forked before the
// load), so the peak is that of one load: "peak_rss_MB" is the process's high
// water mark, "load_MB" what the load added to the memory the process held
// before it, "x_file" that growth over the file's size, and "loaded" whether
// the palette was accepted.
//
//   0 whole:        a palette of default blocks, characters and items, 2 MB.
//   1 count raised: the same file with its block count raised to 2,000,000 (a
//                   count that one byte per entry would still allow).
//   2 zeros:        the same file with everything after the block count zeroed
//                   (each entry reads as a body of two empty counts).
//
// Then every loader over files of 1, 2, 4 and 8 MB at their worst (one list
// filled with the smallest entries the reader accepts, among them a
// character of nothing but empty flows in a palette, a stage and a story
// slot): "ms_per_MB" stays flat as the size grows when the load takes time
// in proportion to the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "database/palette.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "tests/support/worst_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kFileSize = 2 << 20;
// Offset of the block count: the version, then the palette's empty body.
constexpr size_t kBlockCountAt = 12;

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::char_traits<char>::length(key);
  while (std::getline(status, line))
    if (line.compare(0, n, key) == 0) return std::strtol(line.c_str() + n, nullptr, 10);
  return 0;
}

// A palette of about 2 MB of default entries, a third of the bytes each list.
std::string WholePalette(const fs::path& folder) {
  const fs::path probe = folder / "probe.cplt4";
  cPalette one;
  one.m_vBlock.resize(3);
  one.m_vChara.resize(3);
  one.m_vItem.resize(3);
  one.SaveFile(probe.string());
  const int64_t perEntry = static_cast<int64_t>(fs::file_size(probe)) / 3;
  cPalette palette;
  const int entries = static_cast<int>(kFileSize / perEntry);
  palette.m_vBlock.resize(entries);
  palette.m_vChara.resize(entries);
  palette.m_vItem.resize(entries);
  const fs::path path = folder / "whole.cplt4";
  palette.SaveFile(path.string());
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Damaged(std::string bytes, int kind) {
  if (kind == 1) {
    const uint32_t count = 2000000;
    for (int i = 0; i < 4; i++) bytes[kBlockCountAt + i] = static_cast<char>(count >> (8 * i));
  } else if (kind == 2) {
    std::fill(bytes.begin() + kBlockCountAt + 4, bytes.end(), '\0');
  }
  return bytes;
}

struct LoadResult {
  long peakKb = 0;
  long grownKb = 0;
  int loaded = 0;
};

LoadResult LoadInChild(const std::string& path) {
  LoadResult r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    LoadResult mine;
    const long before = StatusKb("VmRSS:");
    cPalette palette;
    mine.loaded = palette.LoadFile(path);
    mine.peakKb = StatusKb("VmHWM:");
    mine.grownKb = mine.peakKb - before;
    if (::write(fds[1], &mine, sizeof mine) != sizeof mine) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  if (child > 0) {
    if (::read(fds[0], &r, sizeof r) != sizeof r) r = LoadResult{};
    ::waitpid(child, nullptr, 0);
  }
  ::close(fds[0]);
  return r;
}

void BM_LoadPalette2MB(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("bench-palette-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string bytes = Damaged(WholePalette(folder), static_cast<int>(state.range(0)));
  const fs::path path = folder / "CommonPalette.cplt4";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  LoadResult worst;
  for (auto _ : state) {
    const LoadResult r = LoadInChild(path.string());
    if (r.peakKb > worst.peakKb) worst = r;
    worst.loaded = r.loaded;
  }
  state.counters["peak_rss_MB"] = worst.peakKb / 1024.0;
  state.counters["load_MB"] = worst.grownKb / 1024.0;
  state.counters["x_file"] = worst.grownKb * 1024.0 / static_cast<double>(bytes.size());
  state.counters["loaded"] = worst.loaded;
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadPalette2MB)->ArgName("damage")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The loaders by name, for the benchmark's label.
const std::vector<worst_files::WorstFile>& Loaders() {
  static const std::vector<worst_files::WorstFile> files = worst_files::WorstFiles();
  return files;
}

void BM_LoadWorstFile(benchmark::State& state) {
  const worst_files::WorstFile& loader = Loaders().at(static_cast<size_t>(state.range(0)));
  const int64_t megabytes = state.range(1);
  const fs::path folder = fs::temp_directory_path() / ("bench-worst-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  OpenReport("Report_Game.txt");
  worst_files::WriteEmptyDatabase(folder);
  worst_files::g_targetSize = megabytes << 20;
  const std::string bytes = loader.file(DATA_VERSION);
  fs::create_directories((folder / loader.path).parent_path());
  std::ofstream(folder / loader.path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bool loaded = true;
  for (auto _ : state) {
    state.PauseTiming();
    worst_files::ResetLoadedObjects();
    state.ResumeTiming();
    loaded = loader.load() && loaded;
  }
  state.SetLabel(loader.name);
  // Megabytes per millisecond, inverted: the milliseconds one megabyte took.
  state.counters["ms_per_MB"] = benchmark::Counter(static_cast<double>(bytes.size()) / (1 << 20) / 1000.0,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  state.counters["loaded"] = loaded;
  fs::current_path(previous);
  fs::remove_all(folder);
}

void WorstFileArgs(benchmark::internal::Benchmark* b) {
  for (int64_t i = 0; i < static_cast<int64_t>(Loaders().size()); i++)
    for (int64_t megabytes : {1, 2, 4, 8}) b->Args({i, megabytes});
}
BENCHMARK(BM_LoadWorstFile)->ArgNames({"loader", "MB"})->Apply(WorstFileArgs)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
