// Frames per second of the whole program in a real window (needs a display), on
// a generated game, for a 60 fps target: Direct3D and DirectDraw, VSync on and
// off (System.ini). The title scene is replaced by a probe that notes the clock
// at its 60th frame and 180 frames later, then closes the window. Each run is a
// process of its own. Where the presenter cannot wait for the display (SDL's
// software renderer, a virtual X server) VSync on is paced by the frame-rate
// control like VSync off; where it can and the display runs at 60 Hz, by the
// display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/process_start.h"
#include "app/startup/win_main.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUpFrames = 60, kMeasuredFrames = 180;

plat::DWORD g_startMs = 0;
double g_fps = -1;

class cRateProbeScene : public cScene {
 public:
  void Run() override {
    ++m_nFrames;
    if (m_nFrames == kWarmUpFrames) g_startMs = plat::timeGetTime();
    if (m_nFrames != kWarmUpFrames + kMeasuredFrames) return;
    const plat::DWORD ms = plat::timeGetTime() - g_startMs;
    g_fps = ms ? kMeasuredFrames * 1000.0 / ms : 0;
    plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
  }
  int m_nFrames = 0;
};
cScene* MakeProbe(iStageLink**) { return new cRateProbeScene; }

[[noreturn]] void RunChild(int fd, int d3d, int vsync) {
  SetUpGameProcess();  // as the game's entry sets up its process
  std::ofstream("System.ini") << "Direct3D=" << d3d << "\nWindowMode=1\nBpp=0\nVSync=" << vsync
                              << "\nShowFps=0\nExit\n";
  plat::AudioOpen(plat::AudioBackend::Null);
  SetSceneFactory(kSceneTitle, MakeProbe);
  const char* argv[] = {"game"};
  AppOptions options;
  options.installBoxes = false;
  AppMain(1, argv, options);
  if (::write(fd, &g_fps, sizeof g_fps) != sizeof g_fps) ::_exit(1);
  ::_exit(0);
}

double RunOnce(int d3d, int vsync) {
  double fps = -1;
  int fds[2];
  if (::pipe(fds) != 0) return fps;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    RunChild(fds[1], d3d, vsync);
  }
  ::close(fds[1]);
  if (child > 0) {
    if (::read(fds[0], &fps, sizeof fps) != sizeof fps) fps = -1;
    ::waitpid(child, nullptr, 0);
  }
  ::close(fds[0]);
  return fps;
}

// Arguments: Direct3D (1) or DirectDraw (0); VSync on (1) or off (0).
void BM_FramesPerSecond(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  const int d3d = int(state.range(0)), vsync = int(state.range(1));
  const fs::path root = fs::temp_directory_path() / ("bench-fps-" + std::to_string(::getpid()));
  fs::remove_all(root);
  builder::cProjectBuilder project;
  project.Write(root, "data");
  builder::WriteDemoMedia(root);
  fs::create_directories(root / "user_data");
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  double lowest = 1e9, highest = 0;
  for (auto _ : state) {
    const double fps = RunOnce(d3d, vsync);
    if (fps <= 0) {
      state.SkipWithError("the game did not run its frames");
      break;
    }
    lowest = std::min(lowest, fps);
    highest = std::max(highest, fps);
  }
  state.counters["fps_min"] = lowest;
  state.counters["fps_max"] = highest;
  fs::current_path(previous);
  fs::remove_all(root);
}
BENCHMARK(BM_FramesPerSecond)
    ->ArgNames({"d3d", "vsync"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace
