#include "platform/window/x11/window_activation.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// A bare server's window that waits to be viewable for the focus.
SDL_Window* g_waiting = nullptr;

// The X time of the player's last key or button in the window, as SDL keeps
// it on the window (_NET_WM_USER_TIME); 0 before any.
long PlayerTime(const X11Handles& x) {
  const std::vector<unsigned long> time = XWindowItems(x.display, x.window, "_NET_WM_USER_TIME", XA_CARDINAL);
  return time.size() == 1 ? long(time[0]) : 0;
}

// Raised and given the focus when viewable; false while it is not.
bool RaiseAndFocus(const X11Handles& x) {
  X11ErrorTrap trap(x.display);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(x.display, Window(x.window), &a) || a.map_state != IsViewable) return false;
  XRaiseWindow(x.display, Window(x.window));
  // When the window goes, the keys follow the pointer again, as on a server
  // nobody set the focus on.
  XSetInputFocus(x.display, Window(x.window), RevertToPointerRoot, CurrentTime);
  return true;
}

}  // namespace

void ActivateShownWindow(SDL_Window* window) {
  g_waiting = nullptr;
  X11Handles x;
  if (!GetX11Handles(window, &x)) {
    SDL_RaiseWindow(window);
    return;
  }
  if (ManagerSupports(x.display, "_NET_ACTIVE_WINDOW")) {
    long time = 0;
    {
      X11ErrorTrap trap(x.display);
      time = PlayerTime(x);
    }
    // Source 1: the program itself; no window of the program's is active.
    AskManager(x.display, x.window, "_NET_ACTIVE_WINDOW", {1, time, 0});
    XFlush(x.display);
    return;
  }
  // A manager without activation requests gives the focus by its own rules
  // (SDL's show has set it already where no manager names itself).
  if (WindowManagerRunning(x.display)) return;
  if (!RaiseAndFocus(x)) g_waiting = window;
}

bool FocusIfViewable(SDL_Window* window) {
  X11Handles x;
  return GetX11Handles(window, &x) && RaiseAndFocus(x);
}

void ServePendingActivation() {
  if (!g_waiting) return;
  X11Handles x;
  if (!GetX11Handles(g_waiting, &x) || RaiseAndFocus(x)) g_waiting = nullptr;
}

void ForgetActivation(SDL_Window* window) {
  if (g_waiting == window) g_waiting = nullptr;
}

}  // namespace plat
