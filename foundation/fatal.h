// The program's general failure path and the hooks it reaches the window and
// the error box through. A fatal run-time error is reported, sets the quit flag
// and asks the main window to close; the caller carries on with a harmless value.
#pragma once

#include "platform/core/handles.h"

// Program-wide quit flag: while it is set no file is saved and no exit question is asked.
extern int bQuit;

// Asks a window to close (null: the main window). Filled by the shell once its
// main window exists; returns false when the request could not be delivered.
using CloseRequestHook = bool (*)(plat::HWND window);
void SetCloseRequestHook(CloseRequestHook hook);

// Posts WM_CLOSE to the window (null: the main window). A request made before the
// hook is set is remembered, so that start-up can fail on it.
void RequestWindowClose(plat::HWND window);
// True once a close was requested while no hook was set; clears the memory.
bool TakePendingCloseRequest();

// Shows an error text in a box. Filled by the graphics and dialog layers; until
// then error texts reach the report log only.
using ErrorBoxHook = void (*)(const char* text);
void SetErrorBoxHook(ErrorBoxHook hook);
// Shows the text through the hook; false when no box could be shown.
bool ShowErrorBox(const char* text);

// Sets the quit flag and asks the main window to close.
void FatalQuit();
