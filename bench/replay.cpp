// Plays back the replay of the end-to-end replay test's stage through the
// headless run mode: the whole program on the null back ends and the virtual
// clock, as `game -headless -replay` runs it. Reported: frames of play per
// second of wall time as a multiple of real time (60 frames a second) for the
// whole run; the start-up and shut-down around a run of one frame are timed
// alone, so that the play's own share can be told. The play is recorded once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/headless/headless_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/input/keyboard.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/replay_stage.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRealTimeFps = 60;

int RunGame(HeadlessRun run) {
  ResetForAnotherRun();
  InstallStageServices();
  run.bOn = true;
  return RunHeadlessGame(run);
}

struct Recorded {
  std::string replay;  // the replay file, as the game names it
  int64_t frames = 0;  // frames of play in its key log
};

// The project written into a folder of its own (the current folder from now
// on) and the stage played to its clear; its automatic save is the replay.
const Recorded& Recording() {
  static const Recorded recorded = [] {
    Recorded r;
    // Removed at exit.
    static struct Folder {
      fs::path path = fs::temp_directory_path() / ("bench-replay-" + std::to_string(::getpid()));
      ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
      }
    } folder;
    const fs::path& root = folder.path;
    fs::remove_all(root);
    fs::create_directories(root);
    fs::current_path(root);
    builder::WriteReplayProject(root);
    FILE* keys = std::fopen("keys.txt", "wb");
    const std::string script = builder::ReplayPlayKeys();
    if (!keys || std::fwrite(script.data(), 1, script.size(), keys) != script.size()) return r;
    std::fclose(keys);
    HeadlessRun play;
    play.strKeys = "keys.txt";
    play.strStage = builder::kReplayStageFile;
    play.nFrames = 3000;
    if (RunGame(play) != 0) return r;
    for (const auto& e : fs::directory_iterator("user_data/rpl4"))
      r.replay = "user_data\\rpl4\\" + e.path().filename().string();
    cReplay log;
    cSaveData progress;
    if (r.replay.empty() || !LoadReplayFile(log, r.replay, g_PlayStage, g_SpareStage, progress)) r.replay.clear();
    r.frames = log.FrameCount();
    return r;
  }();
  return recorded;
}

void PlayBack(benchmark::State& state, int frameLimit) {
  const Recorded& r = Recording();
  if (r.replay.empty()) {
    state.SkipWithError("the play could not be recorded");
    return;
  }
  HeadlessRun run;
  run.strReplay = r.replay;
  run.nFrames = frameLimit;
  for (auto _ : state) {
    if (RunGame(run) != 0) {
      state.SkipWithError("the playback failed");
      return;
    }
  }
  if (frameLimit > 0) return;
  state.counters["frames"] = double(r.frames);
  state.counters["x_real_time"] =
      benchmark::Counter(double(r.frames) / kRealTimeFps * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole run: start-up, every frame of the key log, shut-down.
void BM_ReplayWholeRun(benchmark::State& state) { PlayBack(state, 0); }
BENCHMARK(BM_ReplayWholeRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up, one frame, shut-down: what the whole run costs besides the play.
void BM_ReplayStartAndEnd(benchmark::State& state) { PlayBack(state, 1); }
BENCHMARK(BM_ReplayStartAndEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
