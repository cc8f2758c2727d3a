// The millisecond clock and sleeping.
//
// The real back end reads a monotonic clock. The virtual back end (tests and
// headless runs) advances only while every thread known to the layer is
// waiting in it (sleeping, waiting for messages, sends, thread ends, or parked),
// and then jumps straight to the earliest due time: runs are fast and their
// timing is exact. A thread that works (or spins on timeGetTime without
// waiting) holds the virtual clock still.
#pragma once

#include "platform/core/types.h"

namespace plat {

// Milliseconds, wrapping at 2^32. A safe point.
DWORD timeGetTime();
// The resolution is always 1 ms; both report success (0).
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);

// Waits the time (a layer wait: handles sends, safe point). Sleep(0) only
// yields; INFINITE waits until the thread is terminated.
void Sleep(DWORD milliseconds);

// Back ends. Switch before threads that wait are running.
void UseVirtualClock(DWORD start);
void UseRealClock();
bool IsVirtualClock();
// Moves the virtual clock forward, waking the waits that come due.
void AdvanceVirtualClock(DWORD milliseconds);

}  // namespace plat
