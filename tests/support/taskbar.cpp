#include "support/taskbar.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "support/x_error_trap.h"

namespace testing_support {

namespace {

// A window property of 32-bit items; empty when the window has none or went.
std::vector<unsigned long> Items(Display* display, Window window, const char* property, Atom type) {
  std::vector<unsigned long> items;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* p = reinterpret_cast<const unsigned long*>(data);
    items.assign(p, p + count);
  }
  if (data) XFree(data);
  return items;
}

std::string Title(Display* display, Window window) {
  std::string title;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &actual, &format, &count, &after,
                         &data) == Success &&
      data)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return title;
}

std::vector<unsigned long> ClientList(Display* display) {
  return Items(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
}

}  // namespace

Taskbar::Taskbar(const std::string& display) { m_display = XOpenDisplay(display.c_str()); }

Taskbar::~Taskbar() {
  if (!m_display) return;
  TrappedXErrors trap(m_display);
  XCloseDisplay(m_display);
}

std::vector<Taskbar::Client> Taskbar::Clients() {
  std::vector<Client> clients;
  if (!m_display) return clients;
  TrappedXErrors trap(m_display);
  const Window root = DefaultRootWindow(m_display);
  for (unsigned long id : ClientList(m_display)) {
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(m_display, id, &a) || !XTranslateCoordinates(m_display, id, root, 0, 0, &x, &y, &child))
      continue;  // gone since the list was read
    Client c;
    c.area = {Title(m_display, id), x, y, a.width, a.height, id};
    c.viewable = a.map_state == IsViewable;
    const std::vector<unsigned long> state =
        Items(m_display, id, "WM_STATE", XInternAtom(m_display, "WM_STATE", False));
    c.iconic = !state.empty() && state[0] == IconicState;
    clients.push_back(c);
  }
  return clients;
}

bool Taskbar::Find(const std::string& title, Client* found) {
  for (const Client& c : Clients()) {
    if (c.area.title != title) continue;
    if (found) *found = c;
    return true;
  }
  return false;
}

bool Taskbar::SendToRoot(const char* message, unsigned long window, long l0, long l1) {
  if (!m_display) return false;
  TrappedXErrors trap(m_display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(m_display, message, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(m_display, False);
  return trap.Count() == 0;
}

// As XIconifyWindow asks it (ICCCM); the source 2 of the others says a pager
// or taskbar asks, whose requests a window manager follows whatever the focus.
bool Taskbar::Iconify(unsigned long window) { return SendToRoot("WM_CHANGE_STATE", window, IconicState, 0); }
bool Taskbar::Activate(unsigned long window) { return SendToRoot("_NET_ACTIVE_WINDOW", window, 2, CurrentTime); }
bool Taskbar::Close(unsigned long window) { return SendToRoot("_NET_CLOSE_WINDOW", window, CurrentTime, 2); }

unsigned long Taskbar::Focused() {
  if (!m_display) return 0;
  TrappedXErrors trap(m_display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m_display, &focus, &revert);
  const std::vector<unsigned long> clients = ClientList(m_display);
  // The focus may be on a window inside a client: up to the client.
  while (focus != None && focus != PointerRoot) {
    if (std::find(clients.begin(), clients.end(), focus) != clients.end()) return focus;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, focus, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return 0;
    focus = parent;
  }
  return 0;
}

unsigned long Taskbar::TransientFor(unsigned long window) {
  if (!m_display) return 0;
  TrappedXErrors trap(m_display);
  Window owner = 0;
  return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

}  // namespace testing_support
