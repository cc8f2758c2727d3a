// Game text read as it is shown (the fonts, dialogs and boxes read every
// text so, at every frame): a line of Shift-JIS text and a line of ASCII,
// with none and with many names kept in their raw bytes (a game folder whose
// file names have no exact Shift-JIS form). The aim: a line well under a
// microsecond a character, whatever the folder holds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/files/file.h"
#include "platform/text/shown_text.h"

namespace {

// Names as a listing of such a folder keeps them (U+301C WAVE DASH reads
// back from Shift-JIS as U+FF5E), of many lengths: one of them starts with
// each lower-case letter.
void KeepNames(int count) {
  static int kept = 0;
  for (; kept < count; ++kept) {
    const std::string name = std::string(1, char('a' + kept % 26)) + "tage\xE3\x80\x9C" + std::string(size_t(kept % 40), 'x') +
                             std::to_string(kept) + ".stg";
    plat::TypedPathToGame(name);
  }
}

void BM_ShownGameText(benchmark::State& state) {
  // The names kept stay for the process: the counts go up, never down.
  KeepNames(int(state.range(1)));
  // "ステージ1をクリアしました！" and a line of ASCII, each about 40 bytes.
  const std::string lines[] = {"\x83\x58\x83\x65\x81\x5B\x83\x57\x82\x50\x82\xF0\x83\x4E\x83\x8A\x83\x41\x82\xB5"
                               "\x82\xDC\x82\xB5\x82\xBD\x81\x49\x83\x58\x83\x65\x81\x5B\x83\x57\x82\x51\x82\xD6",
                               "Stage 1 cleared: press Z to save and go on"};
  const std::string& line = lines[state.range(0)];
  size_t shown = 0;
  for (auto _ : state) shown += plat::ShownGameText(line).size();
  benchmark::DoNotOptimize(shown);
  state.SetLabel(state.range(0) ? "ascii" : "shift-jis");
  state.counters["per_char_ns"] =
      benchmark::Counter(double(line.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShownGameText)->ArgsProduct({{0, 1}, {0, 200}})->Unit(benchmark::kMicrosecond);

}  // namespace
