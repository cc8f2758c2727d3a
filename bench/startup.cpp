// From the start of a fresh process (forked before anything of the game ran) to
// the first presented frame of the title scene, on the bundled demo game,
// headless (no window system, null presenter) and in a real window (argument 1;
// needs a display), with null audio; in a real window with the real audio back
// end as a player's start has it (argument 2: SDL's device, found as SDL finds
// it on this machine; SDL_AUDIODRIVER picks a driver); and that process's peak
// resident memory.
// The program is the game's own: the services main installs, the real title
// scene. Each iteration is a new process, so libraries and caches loaded once per
// process count every time. Under a bare X server (Xvfb) pass -noreset: the
// server otherwise restarts whenever its last client leaves, and each window
// run after the first would wait for that restart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/process_start.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/video/presenter.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::atomic<bool> g_firstFrame{false};
Clock::time_point g_firstFrameAt;

// After each frame step: the first one the title scene ran and presented ends the run.
void AfterFrame() {
  if (g_SceneMgr.m_nScene != kSceneTitle || !g_SceneMgr.Slot(kSceneTitle) || g_firstFrame.exchange(true)) return;
  g_firstFrameAt = Clock::now();
  plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
}
bool AnswerYes(plat::HWND, const char*, const char*) { return true; }

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

struct RunResult {
  double seconds = 0;  // start to first frame; negative when the demo did not start
  long peakKb = 0;
};

// The child's part: runs the program once and reports through the pipe.
[[noreturn]] void RunChild(int fd, bool window, bool realAudio, Clock::time_point start) {
  SetUpGameProcess();  // as the game's entry sets up its process
  // A window's start chooses the real back ends, SDL's audio among them.
  if (!realAudio) plat::AudioOpen(plat::AudioBackend::Null);
  if (!window) plat::SetPresenter(std::make_shared<plat::NullPresenter>());
  SetQuestionBoxHook(AnswerYes);
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  bNoDrawModeQuestion = 1;  // a player who chose not to be asked again
  FrameObservers observers;
  observers.After = AfterFrame;
  SetFrameObservers(observers);
  const char* argv[] = {"game"};
  AppOptions options;
  options.headless = !window;
  options.installBoxes = false;
  AppMain(1, argv, options);
  RunResult r;
  r.seconds = g_firstFrame ? std::chrono::duration<double>(g_firstFrameAt - start).count() : -1;
  r.peakKb = PeakResidentKb();
  if (::write(fd, &r, sizeof r) != sizeof r) ::_exit(1);
  ::_exit(0);
}

// A start that has not reached the title by then is stuck (the X server went
// away, a dialog waits for a player): the child is killed and the run fails.
constexpr int kStartLimitMs = 30000;

RunResult RunOnce(bool window, bool realAudio) {
  RunResult r{-1, 0};
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const Clock::time_point start = Clock::now();  // steady across processes
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    RunChild(fds[1], window, realAudio, start);
  }
  ::close(fds[1]);
  if (child > 0) {
    pollfd wait{fds[0], POLLIN, 0};
    if (::poll(&wait, 1, kStartLimitMs) != 1 || ::read(fds[0], &r, sizeof r) != sizeof r) {
      r = RunResult{-1, 0};
      ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
  }
  ::close(fds[0]);
  return r;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const bool realAudio = state.range(0) == 2;
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  fs::path root = fs::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
  fs::remove_all(root);
  builder::WriteDemoGame(root);
  fs::copy(root / "default", root / "data", fs::copy_options::recursive);
  fs::path previous = fs::current_path();
  fs::current_path(root);
  long peakKb = 0;
  for (auto _ : state) {
    const RunResult r = RunOnce(window, realAudio);
    if (r.seconds < 0) {
      state.SkipWithError("the demo did not reach its title within 30 s, or its process failed");
      break;
    }
    state.SetIterationTime(r.seconds);
    peakKb = std::max(peakKb, r.peakKb);
  }
  state.counters["peak_rss_MB"] = peakKb / 1024.0;
  fs::current_path(previous);
  fs::remove_all(root);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
