// Timers and frame pacing on the millisecond clock: one stopwatch, one cycle
// counter, one frames-per-second counter, the rate gate and the frame-rate
// control. Each keeps program-wide state; readings and their differences are
// unsigned 32-bit values, compared on the wrapped difference, so pacing goes on
// across the clock's wrap.
#pragma once

#include "platform/core/types.h"

// The stopwatch: both set the start to the current reading and return it.
plat::DWORD ResetTimer();
plat::DWORD StartFrameTimer();
// Now minus the start; restart non-zero then restarts the stopwatch.
plat::DWORD GetElapsed(int restart);
// measure non-zero: the time since the start becomes the frame time; returns the frame time.
plat::DWORD GetFrameTime(int measure);

// mode 0 resets; mode 2 tells whether the counter is 0; other modes count and
// return 1 on every n-th call.
int CountCycle(int mode, unsigned n);
// count non-zero counts a frame; returns the frames of the last completed
// window of at least 1000 ms.
int CountFps(int count);
// True when the next frame may go, 1000 / n ms after the previous one went.
bool RateGate(unsigned n);
// The milliseconds from now until RateGate(n) lets the next frame go; 0 when
// it would now. A frame loop sleeps that long rather than a millisecond at a
// time: the clock reads the same when the frame goes, and on the virtual
// clock the waiting thread is not woken at every millisecond in between.
plat::DWORD RateGateWait(unsigned n);

// The graphics layer's part of the frame-rate control: whether a Direct3D
// device context exists, and drawing bitmap text onto the back buffer in
// 8x16 cells of a glyph surface. Until it is filled, no device exists.
struct FpsControlHooks {
  bool (*hasDevice)() = nullptr;
  void (*drawText)(const void* glyphSurface, int x, int y, const char* text) = nullptr;
};
void SetFpsControlHooks(const FpsControlHooks& hooks);

// Frame k of a window of nTargetFps frames is let through no earlier than
// k * 1000 / nTargetFps ms after the window began. A frame that comes more
// than four frames' time after it was due begins a new window: the lag is not
// caught up (smaller lags are).
bool FpsControl(unsigned nTargetFps, int bShowFpsText, const void* lpTextSD);
// The milliseconds from now until FpsControl lets the next frame go; 0 when it
// would now (as RateGateWait).
plat::DWORD FpsControlWait(unsigned nTargetFps);

// Back to the state of a fresh run (every "first call" again).
void ResetTimerState();
