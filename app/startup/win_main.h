// The program's entry: logs, the single-instance guard, the main window,
// start-up, the game thread, the window thread's message loop and shut-down.
#pragma once

#include "platform/core/messages.h"

struct AppOptions {
  bool headless = false;     // no SDL window (tests)
  bool installBoxes = true;  // the dialog layer's boxes behind every box
};

// Runs the program in the current folder; returns the exit code (0 after a
// failed or refused start, else the WM_QUIT code).
int AppMain(int argc, const char* const* argv, const AppOptions& options = {});

// The game thread's frame step; the scene manager sets it. Unset, the thread
// presents an empty frame. Returns 0 when the program must close.
using FrameStepFunc = int (*)();
void SetFrameStep(FrameStepFunc step);

// The game thread's procedure.
unsigned GameThreadProc(void* argument);

