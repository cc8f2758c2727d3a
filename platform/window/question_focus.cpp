#include "platform/window/question_focus.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/x11_window.h"

namespace plat {

namespace {

// A property of 32-bit items (windows, cardinals) of the given type; empty
// when the window has none of that kind.
std::vector<unsigned long> Items(Display* display, Window window, const char* name, Atom kind) {
  std::vector<unsigned long> items;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, kind, &type, &format,
                         &count, &after, &data) == Success &&
      data && type == kind && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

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
  const std::vector<unsigned long> pid = Items(display, window, "_NET_WM_PID", XA_CARDINAL);
  return pid.size() == 1 && pid[0] == static_cast<unsigned long>(process) && MadeOnThisMachine(display, window);
}

// The process's windows that the window manager keeps, bottom to top: those
// that name the process and this machine as theirs.
std::vector<Window> WindowsOf(Display* display, int process) {
  const Window root = DefaultRootWindow(display);
  std::vector<unsigned long> listed = Items(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (listed.empty()) listed = Items(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
  std::vector<Window> windows;
  for (unsigned long window : listed)
    if (MadeBy(display, Window(window), process)) windows.push_back(Window(window));
  return windows;
}

bool Iconic(Display* display, Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const std::vector<unsigned long> state = Items(display, window, "WM_STATE", wmState);
  return !state.empty() && state[0] == IconicState;
}

// The window manager asked to activate the window (raising it, and
// de-iconifying it where it does that) as a taskbar or pager asks: for the
// player, so no focus-stealing rule holds it back.
void Activate(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;  // a request of the player's, through a pager
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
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

QuestionFocus::QuestionFocus() {
  m_display = XOpenDisplay(nullptr);
  if (!m_display) return;
  X11ErrorTrap trap(m_display);
  Window focus = None;
  XGetInputFocus(m_display, &focus, &m_revert);
  m_focus = focus;
}

QuestionFocus::~QuestionFocus() {
  if (m_display) XCloseDisplay(m_display);
}

void QuestionFocus::LeaveToRunningCopy(int process) {
  if (!m_display || !ShownOnX()) return;
  X11ErrorTrap trap(m_display);
  if (WindowManagerRunning(m_display)) {
    if (process <= 0) return;
    const std::vector<Window> windows = WindowsOf(m_display, process);
    // Iconified, a window comes back when it is mapped again.
    for (Window window : windows)
      if (Iconic(m_display, window)) XMapWindow(m_display, window);
    if (!windows.empty()) Activate(m_display, windows.back());
    return;
  }
  // A window that has gone since, or is no longer shown, refuses the focus
  // (an error the trap takes): it stays where the question left it.
  if (LeftByQuestion(m_display)) XSetInputFocus(m_display, Window(m_focus), m_revert, CurrentTime);
}

}  // namespace plat
