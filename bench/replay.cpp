// Plays back a replay through the headless run mode: the whole program on
// the null back ends and the virtual clock, as `game -headless -replay` runs
// it. Two replays: the end-to-end replay test's stage (its own project) and
// the demo's first stage cleared by a short key script (demo 1). Each drawn
// and with the verification switch -no-pixels (no_pixels 1). Reported: frames
// of play per second of wall time as a multiple of real time (60 frames a
// second) for the whole run; the start-up and shut-down around a run of one
// frame are timed alone, so that the play's own share can be told. The plays
// are recorded once, outside the timing. The CPU time is the whole process's
// (every thread of the run): cpu_ms per run and wall_per_cpu, the wall time
// over it, which is near 1 when the run works instead of waiting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <time.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/headless/headless_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/input/keyboard.h"
#include "project/player_settings.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/demo/replay_stage.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRealTimeFps = 60;

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int RunGame(HeadlessRun run) {
  ResetForAnotherRun();
  InstallStageServices();
  run.bOn = true;
  return RunHeadlessGame(run);
}

struct Recorded {
  std::filesystem::path folder;  // the project folder
  std::string replay;            // the replay file, as the game names it
  int64_t frames = 0;            // frames of play in its key log
};

// A folder of its own under the temporary folder, removed at exit.
struct Folder {
  fs::path path;
  explicit Folder(const char* name)
      : path(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

bool WriteText(const char* name, const std::string& text) {
  FILE* f = std::fopen(name, "wb");
  const bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) std::fclose(f);
  return ok;
}

// The stage played by the key script in the folder (the current folder from
// now on) to its clear; its automatic save is the replay.
Recorded Record(const fs::path& root, const std::string& keys, const char* stage) {
  Recorded r;
  r.folder = root;
  fs::current_path(root);
  if (!WriteText("keys.txt", keys)) return r;
  HeadlessRun play;
  play.strKeys = "keys.txt";
  play.strStage = stage;
  play.nFrames = 3000;
  if (RunGame(play) != 0 || !fs::is_directory("user_data/rpl4")) return r;
  for (const auto& e : fs::directory_iterator("user_data/rpl4"))
    r.replay = "user_data\\rpl4\\" + e.path().filename().string();
  cReplay log;
  cSaveData progress;
  if (r.replay.empty() || !LoadReplayFile(log, r.replay, g_PlayStage, g_SpareStage, progress)) r.replay.clear();
  r.frames = log.FrameCount();
  return r;
}

const Recorded& OwnRecording() {
  static Folder folder("bench-replay");
  static const Recorded recorded = [] {
    builder::WriteReplayProject(folder.path);
    return Record(folder.path, builder::ReplayPlayKeys(), builder::kReplayStageFile);
  }();
  return recorded;
}

// The demo as after its first start (data\ made from default\, the drawing
// mode stored), cleared plays saved as replays; hold Right and press Z now
// and then, as the demo's own test clears its first stage.
const Recorded& DemoRecording() {
  static Folder folder("bench-replay-demo");
  static const Recorded recorded = [] {
    const fs::path& root = folder.path;
    builder::WriteDemoGame(root);
    fs::copy(root / "default", root / "data", fs::copy_options::recursive);
    fs::current_path(root);
    fs::create_directories("user_data");
    cBootData boot;
    boot.m_nDrawMode = 1;
    boot.m_bNoAsk = 1;
    cOptionData options;
    options.m_nReplayAutoSave = 1;
    options.m_nMessageAuto = 0;  // in playback the sign's messages go on by themselves
    if (boot.SaveFile(kBootDataFile) != 1 || options.SaveFile("user_data\\Option.dat") != 1) return Recorded{};
    std::string keys = "1 RIGHT 1500\n";
    for (int f = 30; f < 1500; f += 30) keys += std::to_string(f) + " Z 3\n";
    return Record(root, keys, "data\\stg4\\Stage1.stg4");
  }();
  return recorded;
}

// Arguments: the demo's replay (1) or the own one (0); the video layer's pixel work skipped (1).
void PlayBack(benchmark::State& state, int frameLimit) {
  const Recorded& r = state.range(0) ? DemoRecording() : OwnRecording();
  if (r.replay.empty()) {
    state.SkipWithError("the play could not be recorded");
    return;
  }
  fs::current_path(r.folder);
  HeadlessRun run;
  run.strReplay = r.replay;
  // A playback that does not end with its key log is cut off (counter "cut").
  run.nFrames = frameLimit > 0 ? frameLimit : int(r.frames) * 2 + 600;
  run.bNoPixels = state.range(1) != 0;
  uint32_t presented = 0;
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double wallStart = Seconds(CLOCK_MONOTONIC), cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const int code = RunGame(run);
    cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    wall += Seconds(CLOCK_MONOTONIC) - wallStart;
    if (code != 0) {
      state.SkipWithError("the playback failed");
      return;
    }
    presented = g_SceneMgr.m_nPresented;  // counted from the run's start
  }
  const double runs = double(state.iterations());
  state.counters["cpu_ms"] = cpu * 1000 / runs;
  state.counters["wall_per_cpu"] = cpu > 0 ? wall / cpu : 0;
  if (frameLimit > 0) return;
  state.counters["presented"] = double(presented);
  state.counters["cut"] = presented >= uint32_t(run.nFrames);
  state.counters["frames"] = double(r.frames);
  state.counters["x_real_time"] =
      benchmark::Counter(double(r.frames) / kRealTimeFps * double(state.iterations()), benchmark::Counter::kIsRate);
  // Every presented frame (messages and pauses too) as a multiple of real time.
  state.counters["x_presented"] =
      benchmark::Counter(double(presented) / kRealTimeFps * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"demo", "no_pixels"});
  for (int demo : {0, 1})
    for (int noPixels : {0, 1}) b->Args({demo, noPixels});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

// The whole run: start-up, every frame of the key log, shut-down.
void BM_ReplayWholeRun(benchmark::State& state) { PlayBack(state, 0); }
BENCHMARK(BM_ReplayWholeRun)->Apply(Cases);

// Start-up, one frame, shut-down: what the whole run costs besides the play.
void BM_ReplayStartAndEnd(benchmark::State& state) { PlayBack(state, 1); }
BENCHMARK(BM_ReplayStartAndEnd)->Apply(Cases);

}  // namespace
