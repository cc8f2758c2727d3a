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

// The exit code of a program that could not start (the report or data\ could
// not be made, a project or player file was refused, the second copy was not
// let start) or that was closed by a fatal error; the box told the player why.
inline constexpr int kExitFailed = 1;

// Runs the program in the current folder; returns the exit code: kExitFailed
// after a failed or refused start or a fatal error, else the WM_QUIT code (0).
int AppMain(int argc, const char* const* argv, const AppOptions& options = {});
