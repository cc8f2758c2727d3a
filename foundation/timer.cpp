#include "foundation/timer.h"

#include <atomic>

#include "foundation/text.h"
#include "platform/core/clock.h"

using plat::DWORD;

namespace {

// The stopwatch is also moved by the sound code on other threads.
std::atomic<DWORD> g_start{0};
DWORD g_frameTime = 1;
unsigned g_cycle = 0;

struct FpsCounter {
  bool started = false;
  DWORD windowStart = 0;
  int frames = 0;
  int result = 0;
} g_fps;

struct Gate {
  bool started = false;
  DWORD due = 0;
} g_gate;

// A ring of 16 samples with its average, recomputed each time it wraps.
struct Ring {
  DWORD samples[16] = {};
  int index = 0;
  DWORD average = 0;
  void Put(DWORD v) {
    samples[index++] = v;
    if (index == 16) {
      index = 0;
      DWORD sum = 0;
      for (DWORD s : samples) sum += s;
      average = sum / 16;
    }
  }
};

struct FpsControlState {
  bool started = false;
  DWORD windowStart = 0;
  unsigned frames = 0;
  Ring frameTimes, fps;
  bool ready = true;
} g_control;

FpsControlHooks g_hooks;

// Whether the reading `now` plus `later` ms is still before the due time of
// the control's next frame. The due time is compared against the reading
// unwrapped relative to the window start, so the comparison holds across the
// clock's wrap.
bool FrameEarly(const FpsControlState& c, unsigned nTargetFps, DWORD now, DWORD later) {
  const double due = static_cast<double>(c.windowStart) + c.frames * (1000.0 / nTargetFps);
  const double nowUnwrapped = static_cast<double>(c.windowStart) + static_cast<double>(now - c.windowStart);
  return due > nowUnwrapped + later;
}

// How many ms the reading `now` is past the due time of the control's next
// frame (unwrapped as above).
double FrameLateness(const FpsControlState& c, unsigned nTargetFps, DWORD now) {
  return static_cast<double>(now - c.windowStart) - c.frames * (1000.0 / nTargetFps);
}

// A frame later than this many frames' time was held by something other than
// the frames' own work (a dialog, a lost focus, a stalled machine): catching
// that lag up would run the rest of the window back to back, so a new window
// begins with it. A smaller lag (a slow frame, the system's scheduling) is
// caught up within the window, at most this many frames back to back: less
// than a tenth of a second's play at 60 frames a second, too short to be seen
// as a rush, and the play keeps time with the clock.
constexpr double kCatchUpFrames = 4;

}  // namespace

DWORD ResetTimer() {
  DWORD now = plat::timeGetTime();
  g_start = now;
  return now;
}

DWORD StartFrameTimer() { return ResetTimer(); }

DWORD GetElapsed(int restart) {
  DWORD elapsed = plat::timeGetTime() - g_start;
  if (restart) g_start = plat::timeGetTime();
  return elapsed;
}

DWORD GetFrameTime(int measure) {
  if (measure) g_frameTime = plat::timeGetTime() - g_start;
  return g_frameTime;
}

int CountCycle(int mode, unsigned n) {
  if (mode == 0) {
    g_cycle = 0;
    return 0;
  }
  if (mode == 2) return g_cycle == 0 ? 1 : 0;
  if (++g_cycle < n) return 0;
  g_cycle = 0;
  return 1;
}

int CountFps(int count) {
  DWORD now = plat::timeGetTime();
  if (!g_fps.started) {
    g_fps.started = true;
    g_fps.windowStart = now;
  }
  if (!count) return g_fps.result;
  if (now - g_fps.windowStart >= 1000) {
    g_fps.result = g_fps.frames;
    g_fps.frames = 0;
    g_fps.windowStart = now;
    return g_fps.result;
  }
  g_fps.frames++;
  return g_fps.result;
}

bool RateGate(unsigned n) {
  DWORD now = plat::timeGetTime();
  if (!g_gate.started) {
    g_gate.started = true;
    g_gate.due = now;
  }
  if (n == 0) return true;
  if (static_cast<int32_t>(now - g_gate.due) < 0) return false;
  g_gate.due = now + 1000 / n;
  return true;
}

DWORD RateGateWait(unsigned n) {
  if (!g_gate.started || n == 0) return 0;
  const int32_t early = static_cast<int32_t>(g_gate.due - plat::timeGetTime());
  return early > 0 ? static_cast<DWORD>(early) : 0;
}

void SetFpsControlHooks(const FpsControlHooks& hooks) { g_hooks = hooks; }

bool FpsControl(unsigned nTargetFps, int bShowFpsText, const void* lpTextSD) {
  if (!g_hooks.hasDevice || !g_hooks.hasDevice() || nTargetFps == 0) return true;
  FpsControlState& c = g_control;
  if (!c.started) {
    c.started = true;
    c.windowStart = plat::timeGetTime();
  }
  bool overlay = bShowFpsText && lpTextSD;
  if (overlay && c.ready) {
    c.ready = false;
    c.frameTimes.Put(GetFrameTime(0));
    c.fps.Put(static_cast<DWORD>(CountFps(0)));
  }
  const DWORD now = plat::timeGetTime();
  if (FrameEarly(c, nTargetFps, now, 0)) return false;
  if (FrameLateness(c, nTargetFps, now) > kCatchUpFrames * (1000.0 / nTargetFps)) {
    c.frames = 0;
    c.windowStart = now;
  }
  if (++c.frames >= nTargetFps) {
    c.frames = 0;
    c.windowStart = now;
  }
  if (overlay) {
    if (g_hooks.drawText) {
      std::string text;
      FormatString(text, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u", c.fps.average,
                   c.frameTimes.average, c.windowStart, c.frames);
      g_hooks.drawText(lpTextSD, 0, 16, text.c_str());
    }
    c.ready = true;
  }
  return true;
}

DWORD FpsControlWait(unsigned nTargetFps) {
  const FpsControlState& c = g_control;
  if (!g_hooks.hasDevice || !g_hooks.hasDevice() || nTargetFps == 0 || !c.started) return 0;
  const DWORD now = plat::timeGetTime();
  // The first whole millisecond at which the frame goes (the due time has a fraction).
  DWORD wait = 0;
  while (FrameEarly(c, nTargetFps, now, wait)) ++wait;
  return wait;
}

void ResetTimerState() {
  g_start = 0;
  g_frameTime = 1;
  g_cycle = 0;
  g_fps = FpsCounter{};
  g_gate = Gate{};
  g_control = FpsControlState{};
}
