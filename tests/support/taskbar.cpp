/*
 * Looks at the managed windows and asks for changes to them over an X connection of its own. The
 * queries start from the client list or the root's window tree, and the requests go to the window
 * manager or, for the close box and the mapping, straight to the window. A window may vanish
 * between two calls, so code that uses the connection directly holds an error trap meanwhile. When
 * the display did not open, these methods report false, 0 or an empty list.
 */
#include "support/taskbar.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "support/managed_windows.h"
#include "support/windows_over.h"
#include "support/x_error_trap.h"

namespace testing_support {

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
  for (unsigned long id : ManagedClients(m_display)) {
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    // The corner (0, 0) is translated to the root because the x and y of the attributes are
    // relative to the parent, which may be the manager's frame.
    if (!XGetWindowAttributes(m_display, id, &a) || !XTranslateCoordinates(m_display, id, root, 0, 0, &x, &y, &child))
      continue;  // gone since the list was read
    Client c;
    c.area = {NetWmName(m_display, id), x, y, a.width, a.height, id};
    c.viewable = a.map_state == IsViewable;
    c.iconic = Iconic(m_display, id);
    clients.push_back(c);
  }
  return clients;
}

// Needs the exact title and takes the first match in list order; found is left untouched when
// there is none.
bool Taskbar::Find(const std::string& title, Client* found) {
  for (const Client& c : Clients()) {
    if (c.area.title != title) continue;
    if (found) *found = c;
    return true;
  }
  return false;
}

// As XIconifyWindow asks it (ICCCM); the source 2 of the others says a pager
// or taskbar asks, whose requests a window manager follows whatever the focus.
bool Taskbar::Iconify(unsigned long window) {
  return AskWindowManager(m_display, window, "WM_CHANGE_STATE", {IconicState});
}
bool Taskbar::Activate(unsigned long window) {
  return AskWindowManager(m_display, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime});
}
bool Taskbar::Close(unsigned long window) {
  return AskWindowManager(m_display, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

// Activation is asked for only when the root's _NET_SUPPORTED list names it; the mapping follows
// in either case. The second trap is a new one, so the result counts the errors of the mapping
// alone.
bool Taskbar::Restore(unsigned long window) {
  if (!m_display) return false;
  bool activates = false;
  {
    TrappedXErrors trap(m_display);
    const Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    for (unsigned long a : WindowItems(m_display, DefaultRootWindow(m_display), "_NET_SUPPORTED", XA_ATOM))
      activates = activates || Atom(a) == active;
  }
  if (activates && !Activate(window)) return false;
  // ICCCM: an iconified client comes back when it is mapped.
  TrappedXErrors trap(m_display);
  XMapRaised(m_display, Window(window));
  // Errors arrive asynchronously: the round trip brings them in before they are counted.
  XSync(m_display, False);
  return trap.Count() == 0;
}

bool Taskbar::CloseBox(unsigned long window) {
  if (!m_display) return false;
  TrappedXErrors trap(m_display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Window(window);
  e.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window, so the
  // program gets it without the manager's help.
  XSendEvent(m_display, Window(window), False, NoEventMask, &e);
  XSync(m_display, False);
  return trap.Count() == 0;
}

unsigned long Taskbar::Focused() {
  if (!m_display) return 0;
  TrappedXErrors trap(m_display);
  Window focus = KeyboardFocus(m_display);
  const std::vector<unsigned long> clients = ManagedClients(m_display);
  // The focus may be on a window inside a client: up to the client.
  while (focus != None && focus != PointerRoot) {
    if (std::find(clients.begin(), clients.end(), focus) != clients.end()) return focus;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, focus, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    // A top-level window that is no client was reached, so no managed window holds the focus.
    if (parent == root) return 0;
    focus = parent;
  }
  return 0;
}

// XQueryTree lists the children from bottom to top, so the higher index is the upper window: upper
// at 5 and lower at 2 gives true. Two clients under the same top-level window, or one not found
// (index -1), give false.
bool Taskbar::StackedOver(unsigned long upper, unsigned long lower) {
  if (!m_display) return false;
  TrappedXErrors trap(m_display);
  const Window up = Window(TopLevelOf(m_display, upper)), down = Window(TopLevelOf(m_display, lower));
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!up || !down || up == down ||
      !XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
    return false;
  int upAt = -1, downAt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == up) upAt = int(i);
    if (children[i] == down) downAt = int(i);
  }
  if (children) XFree(children);
  return upAt >= 0 && downAt >= 0 && upAt > downAt;
}

unsigned long Taskbar::TransientFor(unsigned long window) {
  if (!m_display) return 0;
  TrappedXErrors trap(m_display);
  Window owner = 0;
  return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

}  // namespace testing_support
