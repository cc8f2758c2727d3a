#include "platform/window/x11/x_key_focus.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include "platform/window/x11/window_activation.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

struct Watch {
  // A connection of the watch's own (SDL selects its events on the window
  // on its connection; a second client's selection adds to them).
  Display* display = nullptr;
  Window window = 0;
  // The keys reach the window (the focus on it, or following the pointer
  // into it), and what KeyFocusChanged told last.
  bool keysHere = false;
  bool keysTold = false;
  // The server told the window was destroyed.
  bool gone = false;
};
Watch g_watch;

// One focus event of the window. A grab's own events (a window manager's
// key binding held, the keys back at its end) leave the focus where it is.
void TakeFocusEvent(const XFocusChangeEvent& e) {
  if (e.window != g_watch.window || e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
  // Every way in, the pointer's (NotifyPointer) too, brings the keys; every
  // way out takes them, but to a window inside this one.
  if (e.type == FocusIn)
    g_watch.keysHere = true;
  else if (e.detail != NotifyInferior)
    g_watch.keysHere = false;
}

// What has come from the server: the pass never waits for it.
void TakeWatchEvents() {
  if (!g_watch.display) return;
  while (XPending(g_watch.display) > 0) {
    XEvent e;
    XNextEvent(g_watch.display, &e);
    if (e.type == FocusIn || e.type == FocusOut) TakeFocusEvent(e.xfocus);
    if (e.type == DestroyNotify && e.xdestroywindow.window == g_watch.window) g_watch.gone = true;
  }
}

}  // namespace

void WatchKeyFocus(SDL_Window* window) {
  EndKeyFocusWatch();
  X11Handles x;
  if (!GetX11Handles(window, &x)) return;
  Display* display = XOpenDisplay(DisplayString(x.display));
  if (!display) return;
  bool watching = false;
  {
    X11ErrorTrap trap(display);
    XSelectInput(display, Window(x.window), FocusChangeMask | StructureNotifyMask);
    watching = trap.Errors() == 0;
  }
  if (!watching) {
    XCloseDisplay(display);
    return;
  }
  g_watch.display = display;
  g_watch.window = Window(x.window);
}

void EndKeyFocusWatch() {
  if (g_watch.display) XCloseDisplay(g_watch.display);
  g_watch = {};
}

bool KeyFocusChanged() {
  TakeWatchEvents();
  const bool changed = g_watch.keysHere != g_watch.keysTold;
  g_watch.keysTold = g_watch.keysHere;
  return changed;
}

bool KeysReachWindow() { return g_watch.keysHere; }

bool WatchedWindowGone() {
  TakeWatchEvents();
  return g_watch.gone;
}

void TakeKeyFocusOnClick(unsigned windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  X11Handles x;
  if (!window || SDL_GetKeyboardFocus() == window || !GetX11Handles(window, &x) || WindowManagerRunning(x.display))
    return;
  FocusIfViewable(window);
}

}  // namespace plat
