// Threads of the platform core.
//
// A thread started here has its message queue from birth, so a message can be
// posted to it as soon as CreateThread has returned. The calling thread of any
// other layer call gets its queue on first use (the main thread included).
//
// Suspension is counted and cooperative: a suspended thread parks at its next
// safe point (SafePoint, and every layer call that waits, sleeps, sends, polls
// or reads a file). SuspendThread returns once the target is parked or blocked
// inside a layer wait. Termination is cooperative too: the target unwinds to
// its entry wrapper at its next safe point by the exception ThreadTerminated,
// which code must let pass (no catch (...) that swallows it).
#pragma once

#include "platform/core/types.h"

namespace plat {

using THREAD_START = unsigned (*)(void* argument);

inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD SUSPEND_FAILED = 0xFFFFFFFFu;

// Thrown at a safe point of a thread that is being terminated.
struct ThreadTerminated {};

// Starts a thread running proc(argument); null when it cannot be created.
// The id (the target of PostThreadMessage) goes to *threadId when given.
HTHREAD CreateThread(THREAD_START proc, void* argument, DWORD* threadId);
DWORD GetCurrentThreadId();
DWORD GetThreadId(HTHREAD thread);
// The previous suspend count; SUSPEND_FAILED for an invalid handle. An ended
// thread counts as never suspended.
DWORD SuspendThread(HTHREAD thread);
DWORD ResumeThread(HTHREAD thread);
// Asks the thread to unwind; its exit code becomes exitCode. False for an
// invalid handle or a thread not started by CreateThread.
BOOL TerminateThread(HTHREAD thread, DWORD exitCode);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HTHREAD thread, DWORD* exitCode);
// Waits (a layer wait) for the thread's end: WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitForSingleObject(HTHREAD thread, DWORD milliseconds);
// Releases the handle; the thread itself runs on.
BOOL CloseHandle(HTHREAD thread);
// Ends the process at once with the code: no exit handlers and no destructors
// of program-wide objects run, so nothing is torn down under a thread that is
// still running. For a program that cannot end in order.
[[noreturn]] void EndProcessNow(int code);
// A thread the layer did not start stops counting as one of the layer's: its
// queue goes, and the virtual clock no longer waits for it (it would wait for
// ever for a thread that sleeps outside the layer). A later layer call of the
// thread gives it a new queue. Nothing for the layer's own threads.
void LeaveLayer();

}  // namespace plat
