#include "platform/window/x11/x_window_manager.h"

#include <X11/Xlib.h>

#include <string>

#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

// A manager has named itself on the root window: the window it names names
// itself too. One that ended leaves its property behind, naming a window
// that has gone or that no longer names itself.
bool NamedManager(Display* display) {
  X11ErrorTrap trap(display);
  const Window wm = XNamedWindow(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
  return wm != 0 && XNamedWindow(display, wm, "_NET_SUPPORTING_WM_CHECK") == wm && trap.Errors() == 0;
}

// The screen's manager selection has an owner (ICCCM 2.0 managers own it).
bool ManagerSelectionOwned(Display* display) {
  const std::string name = "WM_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

// A client holds the root window's redirection (only one may, and a window
// manager must): the root's events as every client selects them show it.
bool RootRedirected(Display* display) {
  X11ErrorTrap trap(display);
  XWindowAttributes root{};
  return XGetWindowAttributes(display, RootWindow(display, DefaultScreen(display)), &root) &&
         (root.all_event_masks & SubstructureRedirectMask) != 0;
}

}  // namespace

bool WindowManagerRunning(Display* display) {
  if (!display) return false;
  return NamedManager(display) || ManagerSelectionOwned(display) || RootRedirected(display);
}

bool ManagerSupports(Display* display, const char* hint) {
  if (!display || !NamedManager(display)) return false;
  X11ErrorTrap trap(display);
  return XListsAtom(display, DefaultRootWindow(display), "_NET_SUPPORTED", hint) && trap.Errors() == 0;
}

bool AskManager(Display* display, unsigned long window, const char* message, std::initializer_list<long> data) {
  X11ErrorTrap trap(display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Window(window);
  e.xclient.message_type = XInternAtom(display, message, False);
  e.xclient.format = 32;
  int i = 0;
  for (long item : data)
    if (i < 5) e.xclient.data.l[i++] = item;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  return trap.Errors() == 0;
}

}  // namespace plat
