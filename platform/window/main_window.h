// The main window: one SDL window built as a layer window of the thread that
// makes it (the window thread). It is created hidden; ShowWindow shows it. Its
// title is the game's CP932 text; its client area is what SDL calls the window
// size. The window thread's pass (PumpWindowEvents) turns SDL events into the
// window's messages: activation, keys (through the keyboard hooks), characters,
// mouse, close, move and resize.
#pragma once

#include "platform/window/window.h"

union SDL_Event;
struct SDL_Window;

namespace plat {

class SdlPresenter;

struct MainWindowDesc {
  WNDPROC proc = nullptr;  // the game's window procedure
  const char* title = "";  // CP932
  int x = 100, y = 100;    // window rectangle's top-left
  int clientWidth = 640, clientHeight = 480;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // No SDL window: the rectangle is kept by the layer alone (tests, headless runs).
  bool headless = false;
};

// Null when the SDL window cannot be made. One main window at a time.
HWND CreateMainWindow(const MainWindowDesc& desc);
HWND GetMainWindow();
// Null for a headless main window.
SDL_Window* GetMainSdlWindow();
// True when the main window is one a person sees on a screen: an SDL window on
// a driver that shows its windows (not a headless window, nor one of the dummy
// or offscreen driver's).
bool MainWindowIsSeen();
// Starts SDL's video on a display a player can see. SDL falls back to its
// offscreen driver when no display is reachable: windows and dialogs would then
// exist where nobody sees them and a question would wait for ever, so that
// driver (and the dummy one) counts as no display unless SDL_VIDEODRIVER names
// it. False, with SDL's video ended, when there is no display.
bool OpenSdlVideo();
// The running SDL video driver when it shows no window at all ("dummy",
// "offscreen"); null for a driver that shows its windows.
const char* UnseenVideoDriver();
// Ends SDL's video once no main SDL window is left: the desktop is the virtual
// one again (the null back ends).
void EndSdlVideo();

// The presenter drawing into the main window: the dialog layer draws over its last frame.
void SetMainPresenter(SdlPresenter* presenter);
SdlPresenter* GetMainPresenter();
// Frames go to the main window: an SDL presenter on it becomes the current and
// the main presenter (until the window is destroyed). False without an SDL window
// or renderer.
bool UseMainWindowPresenter();

// The window thread's pass over the SDL events. Also shows the presenter's
// newest frame, or the frame shown last again when the window was uncovered
// (the dialog layer, drawing over the frame, takes that request itself).
void PumpWindowEvents();

// The main window's client rectangle in screen coordinates as it shows when
// neither minimised nor maximised, by the program or the window manager, nor
// made full screen: where it was before, while it is. False for another window.
BOOL GetNormalClientRect(HWND window, RECT* client);

// Desktop full screen on or off (a top-most popup without frame in the game's terms).
void SetMainWindowFullScreen(bool on);
bool IsMainWindowFullScreen();

// The dialog layer sees each SDL event first while it runs (onEvent: true
// consumes it), and the start and the end of each pass over them (onPass,
// with true before the first event and false after the last).
struct SdlEventObserver {
  bool (*onEvent)(const SDL_Event& event) = nullptr;
  void (*onPass)(bool starting) = nullptr;
};
void SetSdlEventObserver(const SdlEventObserver& observer);

// A scripted run takes its keys from the script: with ignore on, the window's
// focus changes neither activate nor deactivate the program nor let keys go.
void IgnoreMainWindowFocus(bool ignore);

// Another program destroyed the main window's SDL window (any client of the
// X server may; SDL's own replacement of its X window is no such end): the
// window thread's pass finds it, and from then on the layer neither draws
// into the window (the frames go to the null presenter, the dialogs drawn
// over the game draw nothing) nor asks anything of it, and calls the handler
// at each of its passes until the handler returns true (the program's close
// under way). Null: nothing is called. MainWindowGone (window thread), a
// query that changes nothing, is true from then on until the window is
// destroyed: as soon as the server has told it, before a pass.
void SetMainWindowGoneHandler(bool (*handler)());
bool MainWindowGone();

// Runs fn(arg) on the main window's thread: directly on that thread (or without
// a main window), else by a message sent to the window (the caller waits).
void RunOnWindowThread(void (*fn)(void*), void* arg);

}  // namespace plat
