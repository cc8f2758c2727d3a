// Fills what the graphics layer asks of the main window (graphics/dd_window.h)
// from the window layer.
#pragma once

void InstallDDWindowHooks();
