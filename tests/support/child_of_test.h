// A process a test starts (the game, an X server, a copy of the test program)
// ends when the test process ends, however that ends: its normal end, a failed
// assertion, an abort, Xlib's exit on an X error or ctest's SIGKILL at the
// timeout. A child left running would keep ctest's output pipe open (ctest
// then waits for the timeout) and go on using the machine.
#pragma once

#include <csignal>

#include <sys/types.h>

namespace testing_support {

// fork() whose child gets the signal when the process that forked it ends
// (also when it ended before the child could ask for that: the child then
// ends at once). The signal stays asked for across exec. The child is tied to
// the forking thread: fork from the test's own thread, not from a thread that
// ends before the child should. A test still ends and reaps its children
// itself (GameProcess, GameProgram and OwnXServer do in their destructors);
// this is what holds when it cannot.
pid_t ForkChildOfTest(int signal = SIGKILL);

// Ends a child the test started: SIGTERM, then SIGKILL when it has not ended
// within graceSeconds; reaps it. Nothing for a pid of 0 or below.
void EndChildOfTest(pid_t pid, double graceSeconds);

// Waits up to the seconds of wall time for the child to end and reaps it
// (its wait status in *status); false when it still runs.
bool WaitForChildEnd(pid_t pid, double seconds, int* status);

// ForkChildOfTest for a child that runs the program in the test's own code
// (AppMain, the headless run): the child starts as the game started from a
// terminal starts, SIGPIPE at its default action, and is set up as the game's
// entry sets up its process (app/startup/process_start.h). It meets what the
// game meets as the game does: a write into a pipe whose reader has gone, or
// to an X server the test has ended, fails instead of ending the child. A
// child that goes on to start the built program (ExecGameProgram) gets the
// start a person's shell gives it there.
pid_t ForkGameChildOfTest();

}  // namespace testing_support
