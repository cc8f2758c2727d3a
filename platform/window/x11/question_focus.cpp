#include "platform/window/question_focus.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x_errors.h"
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

bool MadeBy(Display* display, Window window, int process) {
  const std::vector<unsigned long> pid = XWindowItems(display, window, "_NET_WM_PID", XA_CARDINAL);
  return pid.size() == 1 && pid[0] == static_cast<unsigned long>(process) && MadeOnThisMachine(display, window);
}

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
      if (MadeBy(display, window, process)) windows.push_back(window);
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
    if (XGetWindowAttributes(display, Window(top), &a) && a.map_state == IsViewable && MadeBy(display, Window(top), process))
      windows.push_back(Window(top));
  }
  return windows;
}

// The running copy's window its questions belong to: the topmost of its
// windows that belongs to no other (its game window, not a dialog over it;
// a window transient for the root window is SDL's stand-in for one with
// borders), else its topmost. 0 for none.
Window RunningCopysWindow(Display* display, int process) {
  if (process <= 0) return 0;
  const std::vector<Window> windows =
      WindowManagerRunning(display) ? WindowsOf(display, process) : ShownWindowsOf(display, process);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window owner = None;
    if (!XGetTransientForHint(display, *it, &owner) || owner == None || owner == DefaultRootWindow(display))
      return *it;
  }
  return windows.empty() ? 0 : windows.back();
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

// The focus is where the question left it: nowhere (its window took it and
// went), or on that window still going. A program that took it meanwhile
// keeps it.
bool LeftByQuestion(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == None || (focus != PointerRoot && MadeBy(display, focus, int(::getpid())));
}

// The question was shown on the X display: SDL's video runs on it.
bool ShownOnX() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

QuestionFocus::QuestionFocus(int runningCopy) {
  m_display = XOpenDisplay(nullptr);
  if (!m_display) return;
  X11ErrorTrap trap(m_display);
  Window focus = None;
  XGetInputFocus(m_display, &focus, &m_revert);
  m_focus = focus;
  m_owner = RunningCopysWindow(m_display, runningCopy);
  if (m_owner) SetOutsideOwner(m_owner);
}

QuestionFocus::~QuestionFocus() {
  if (m_owner) SetOutsideOwner(0);
  if (m_display) XCloseDisplay(m_display);
}

void QuestionFocus::LeaveToRunningCopy(int process) {
  if (!m_display || !ShownOnX()) return;
  X11ErrorTrap trap(m_display);
  if (WindowManagerRunning(m_display)) {
    if (process <= 0) return;
    const std::vector<Window> windows = WindowsOf(m_display, process);
    if (windows.empty()) return;
    // Iconified, a window comes back when it is mapped again.
    for (Window window : windows)
      if (Iconic(m_display, window)) XMapWindow(m_display, window);
    const Window top = windows.back();
    if (ManagerSupports(m_display, "_NET_ACTIVE_WINDOW")) {
      ToCurrentDesktop(m_display, top);
      // Asked as a taskbar asks, for the player who started the game again:
      // no rule against programs taking the focus holds it back.
      AskManager(m_display, top, "_NET_ACTIVE_WINDOW", {2, long(ServerTime(m_display)), 0});
      // A manager may take the request before it has brought the window back
      // from its icon, and show it without the keys (pekwm on a loaded
      // machine): asked once more once the window is shown.
      if (ShownWithin2s(m_display, top))
        AskManager(m_display, top, "_NET_ACTIVE_WINDOW", {2, long(ServerTime(m_display)), 0});
    } else {
      // A manager without activation requests raises it (the raise goes to
      // the manager) and gives it the focus by its own rules.
      XRaiseWindow(m_display, top);
    }
    return;
  }
  // A window that has gone since, or is no longer shown, refuses the focus
  // (an error the trap takes): it stays where the question left it.
  if (LeftByQuestion(m_display)) XSetInputFocus(m_display, Window(m_focus), m_revert, CurrentTime);
}

}  // namespace plat
