// The start-up and shut-down sequences of the window thread.
#pragma once

#include "platform/core/handles.h"

// Brings the runtime up in the current folder (the project folder) on the main
// window; false ends the program, every failure having reported itself.
bool Startup(plat::HWND window, int showCommand);

// Saves the player's two files (after a complete start without a fatal error)
// and releases everything; safe after a partial start.
void Shutdown();
// The saving part of Shutdown alone (it touches no window, display or device).
void SavePlayerFilesAtClose();
