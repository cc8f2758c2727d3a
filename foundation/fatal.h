// The program's general failure path and the hooks it reaches the window and
// the error box through. A fatal run-time error is reported, sets the quit flag
// and asks the main window to close; the caller carries on with a harmless value.
#pragma once

#include <atomic>

#include "platform/core/handles.h"

// Program-wide quit flag: while it is set no file is saved and no exit question is asked.
extern std::atomic<int> bQuit;

// The main window: set by the shell once its window object exists, cleared on
// WM_DESTROY. Read from every thread.
extern std::atomic<plat::HWND> hMainWnd;

// Replaces the way a close request is delivered (tests); null restores the
// default, which posts WM_CLOSE. Returns false when it could not be delivered.
using CloseRequestHook = bool (*)(plat::HWND window);
void SetCloseRequestHook(CloseRequestHook hook);

// Posts WM_CLOSE to the window (null: the main window). A request that cannot
// be delivered (no main window yet) is remembered, so that start-up can fail on it.
void RequestWindowClose(plat::HWND window);
// True once a close request could not be delivered; clears the memory.
bool TakePendingCloseRequest();

// Shows an error text in a box. Filled by the graphics and dialog layers; until
// then error texts reach the report log only.
using ErrorBoxHook = void (*)(const char* text);
void SetErrorBoxHook(ErrorBoxHook hook);
// Shows the text through the hook; false when no box could be shown.
bool ShowErrorBox(const char* text);

// Sets the quit flag and asks the main window to close.
void FatalQuit();
