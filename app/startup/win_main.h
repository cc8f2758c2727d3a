// The program's entry: logs, the single-instance guard, the main window,
// start-up, the game thread, the window thread's message loop and shut-down.
#pragma once

struct AppOptions {
  bool headless = false;     // no SDL window (tests)
  bool installBoxes = true;  // the dialog layer's boxes behind every box
  // A scripted run in a real window: the caller chose the back ends, and the
  // program is active from the start, as a headless one.
  bool scriptedWindow = false;
};

// Runs the program in the current folder; returns the exit code (0 after a
// failed or refused start, else the WM_QUIT code).
int AppMain(int argc, const char* const* argv, const AppOptions& options = {});
