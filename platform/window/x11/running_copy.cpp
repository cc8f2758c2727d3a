#include "platform/window/x11/running_copy.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// The machine a window's program runs on (as it names it) is this one.
bool MadeOnThisMachine(Display* display, Window window) {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return false;
  XTextProperty machine{};
  if (!XGetWMClientMachine(display, window, &machine) || !machine.value) return false;
  const bool same =
      machine.format == 8 && std::string(reinterpret_cast<const char*>(machine.value), machine.nitems) == host;
  XFree(machine.value);
  return same;
}

}  // namespace

bool MadeByProcess(Display* display, unsigned long window, int process) {
  const std::vector<unsigned long> pid = XWindowItems(display, window, "_NET_WM_PID", XA_CARDINAL);
  return pid.size() == 1 && pid[0] == static_cast<unsigned long>(process) && MadeOnThisMachine(display, Window(window));
}

namespace {

// The windows the manager lists as its own, bottom to top
// (_NET_CLIENT_LIST_STACKING, _NET_CLIENT_LIST); none where it keeps no list.
std::vector<Window> ListedWindows(Display* display) {
  const Window root = DefaultRootWindow(display);
  std::vector<unsigned long> listed = XWindowItems(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (listed.empty()) listed = XWindowItems(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
  return {listed.begin(), listed.end()};
}

// The windows the manager frames, bottom to top: the clients in the root
// window's children, as an ICCCM manager frames them.
std::vector<Window> FramedWindows(Display* display) {
  std::vector<Window> clients;
  for (unsigned long top : ChildrenOf(display, DefaultRootWindow(display)))
    if (const Window client = FindInFrame(display, top, [&](unsigned long w) { return ManagedClient(display, w); }))
      clients.push_back(client);
  return clients;
}

// The process's windows that the window manager keeps, bottom to top: those
// that name the process and this machine as theirs. Found in the manager's
// list; where the list names none of them (a list another program left on
// the root, naming windows long gone, under a manager that keeps none), in
// its frames.
std::vector<Window> WindowsOf(Display* display, int process) {
  auto of = [&](const std::vector<Window>& managed) {
    std::vector<Window> windows;
    for (Window window : managed)
      if (MadeByProcess(display, window, process)) windows.push_back(window);
    return windows;
  };
  const std::vector<Window> listed = of(ListedWindows(display));
  return listed.empty() ? of(FramedWindows(display)) : listed;
}

// The process's windows on a desktop without a window manager, bottom to
// top: the root window's children shown that name the process and this
// machine as theirs.
std::vector<Window> ShownWindowsOf(Display* display, int process) {
  std::vector<Window> windows;
  for (unsigned long top : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, Window(top), &a) && a.map_state == IsViewable &&
        MadeByProcess(display, Window(top), process))
      windows.push_back(Window(top));
  }
  return windows;
}

bool Iconic(Display* display, Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const std::vector<unsigned long> state = XWindowItems(display, window, "WM_STATE", wmState);
  return !state.empty() && state[0] == IconicState;
}

// The X server's time now: the time the server gives a change made to a
// window of this connection's own (a zero-length append to a property).
// CurrentTime when the server has not told it within about a second.
Time ServerTime(Display* display) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                                     CopyFromParent, CWEventMask, &attributes);
  const Atom atom = XInternAtom(display, "WM_CLASS", False);
  XChangeProperty(display, probe, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XFlush(display);
  Time time = CurrentTime;
  XEvent e{};
  for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 1000;) {
    if (XCheckWindowEvent(display, probe, PropertyChangeMask, &e)) {
      time = e.xproperty.time;
      break;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, 50);
  }
  XDestroyWindow(display, probe);
  return time;
}

// The window shown again (mapped, no longer iconified), within about two seconds.
bool ShownWithin2s(Display* display, Window window) {
  for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 2000; ::usleep(50000)) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a)) return false;  // gone
    if (a.map_state == IsViewable && !Iconic(display, window)) return true;
  }
  return false;
}

// On the desktop the player looks at: a window on another desktop is moved
// here (one shown on every desktop stays as it is).
void ToCurrentDesktop(Display* display, Window window) {
  const std::vector<unsigned long> current =
      XWindowItems(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  const std::vector<unsigned long> on = XWindowItems(display, window, "_NET_WM_DESKTOP", XA_CARDINAL);
  if (current.size() != 1 || on.size() != 1 || on[0] == current[0] || on[0] == 0xFFFFFFFFUL) return;
  AskManager(display, window, "_NET_WM_DESKTOP", {long(current[0]), 2});
}

}  // namespace

std::vector<unsigned long> WindowsOfProcess(Display* display, int process) {
  if (process <= 0) return {};
  const std::vector<Window> windows =
      WindowManagerRunning(display) ? WindowsOf(display, process) : ShownWindowsOf(display, process);
  return {windows.begin(), windows.end()};
}

unsigned long RunningCopysWindow(Display* display, int process) {
  const std::vector<unsigned long> windows = WindowsOfProcess(display, process);
  // A window transient for the root window is SDL's stand-in for one with
  // borders: it belongs to no other.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window owner = None;
    if (!XGetTransientForHint(display, Window(*it), &owner) || owner == None || owner == DefaultRootWindow(display))
      return *it;
  }
  return windows.empty() ? 0 : windows.back();
}

void BringToThePlayer(Display* display, const std::vector<unsigned long>& windows, unsigned long top) {
  if (!top || !WindowManagerRunning(display)) return;
  // Iconified, a window comes back when it is mapped again.
  for (unsigned long window : windows)
    if (Iconic(display, Window(window))) XMapWindow(display, Window(window));
  if (ManagerSupports(display, "_NET_ACTIVE_WINDOW")) {
    ToCurrentDesktop(display, Window(top));
    // Asked as a taskbar asks, for the player who started the game again:
    // no rule against programs taking the focus holds it back.
    AskManager(display, top, "_NET_ACTIVE_WINDOW", {2, long(ServerTime(display)), 0});
    // A manager may take the request before it has brought the window back
    // from its icon, and show it without the keys (pekwm on a loaded
    // machine): asked once more once the window is shown.
    if (ShownWithin2s(display, Window(top)))
      AskManager(display, top, "_NET_ACTIVE_WINDOW", {2, long(ServerTime(display)), 0});
  } else {
    // A manager without activation requests raises it (the raise goes to
    // the manager) and gives it the focus by its own rules.
    XRaiseWindow(display, Window(top));
  }
  XFlush(display);
}

}  // namespace plat
