/*
 * Measures a window's frame from the X server's window tree and checks the framed window against a
 * work area. FrameAround gives the edges, Outer adds them to the client's box, and OffTheArea
 * judges that box and words the failure. TopPanel holds a display connection of its own, and its
 * dock window lives as long as that connection. X errors are trapped around the requests, as a
 * window may vanish between two of them.
 */
#include "support/framed_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sstream>

#include "support/x_error_trap.h"

namespace testing_support {

std::string Box::Str() const {
  std::ostringstream s;
  s << left << ',' << top << " to " << right << ',' << bottom;
  return s.str();
}

FrameEdges FrameAround(Display* display, unsigned long client) {
  FrameEdges f;
  TrappedXErrors trap(display);
  // Up to the root window's child that holds the client.
  Window root = 0, parent = 0, top = Window(client), *children = nullptr;
  unsigned count = 0;
  // Climbs one parent at a time, since a manager may nest the client in several windows; top ends
  // as the root's direct child, or stays the client when nothing holds it.
  while (XQueryTree(display, top, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  XWindowAttributes outer{}, inner{};
  int ox = 0, oy = 0, cx = 0, cy = 0;
  Window child = 0;
  // A manager that does not reparent the client may give it a border of its own.
  if (top == Window(client)) {
    if (XGetWindowAttributes(display, top, &inner) && !trap.Count() && inner.border_width > 0)
      f = {inner.border_width, inner.border_width, inner.border_width, inner.border_width, true};
    // Without a border the edges stay unknown, which a caller can tell from a known frame of width
    // 0.
    return f;
  }
  if (!XGetWindowAttributes(display, top, &outer) ||
      !XGetWindowAttributes(display, Window(client), &inner) ||
      !XTranslateCoordinates(display, top, root, 0, 0, &ox, &oy, &child) ||
      !XTranslateCoordinates(display, Window(client), root, 0, 0, &cx, &cy, &child) || trap.Count())
    return f;
  const int b = outer.border_width;
  // Translated origins lie inside a window's border, so the border is taken off to reach the outer
  // edge. With ox 100, b 2 and cx 105 the left edge is 105 - 98 = 7; with widths 810 and 800 the
  // right one is 912 - 905 = 7.
  f.left = cx - (ox - b);
  f.top = cy - (oy - b);
  f.right = (ox + outer.width + b) - (cx + inner.width);
  f.bottom = (oy + outer.height + b) - (cy + inner.height);
  f.known = true;
  return f;
}

Box Outer(const Box& c, const FrameEdges& f) {
  return {c.left - f.left, c.top - f.top, c.right + f.right, c.bottom + f.bottom};
}

std::string OffTheArea(const Box& client, const FrameEdges& frame, const Box& area) {
  const Box outer = Outer(client, frame);
  // Each axis chooses for itself: on a 1280x1024 area, a frame 1290 wide and 700 high is judged by
  // its client across and by its frame down.
  const Box& w = outer.Width() <= area.Width() ? outer : client;
  const Box& h = outer.Height() <= area.Height() ? outer : client;
  if (w.left >= area.left && w.right <= area.right && h.top >= area.top && h.bottom <= area.bottom) return "";
  return "the client area at " + client.Str() + ", the frame at " + outer.Str() + ", the work area " + area.Str();
}

TopPanel::TopPanel(const std::string& display, int height) {
  m_display = XOpenDisplay(display.c_str());
  if (!m_display) return;
  TrappedXErrors trap(m_display);
  const Window root = DefaultRootWindow(m_display);
  const int w = DisplayWidth(m_display, DefaultScreen(m_display));
  const Window panel = XCreateSimpleWindow(m_display, root, 0, 0, unsigned(w), unsigned(height), 0, 0, 0x404040);
  const Atom type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  // Xlib takes items of format 32 as longs, whatever their size in memory, so an Atom can be
  // passed as it is.
  XChangeProperty(m_display, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock),
                  1);
  // Where it is: a manager that frames it as any window (twm) would else
  // let the user place it, holding the server meanwhile.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.width = w;
  hints.height = height;
  XSetWMNormalHints(m_display, panel, &hints);
  // The top edge's strip across the whole width.
  const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, w - 1, 0, 0};
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  // The older property is the first four of the same numbers: left, right, top, bottom.
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(m_display, panel);
  // Waits until the server has handled every request above, so that their errors are in before the
  // count.
  XSync(m_display, False);
  if (trap.Count() == 0) m_window = panel;
}

bool TopPanel::Shown() {
  // Also covers a display that did not open, which leaves m_window at 0.
  if (!m_window) return false;
  TrappedXErrors trap(m_display);
  XWindowAttributes a{};
  return XGetWindowAttributes(m_display, m_window, &a) && !trap.Count() && a.map_state == IsViewable;
}

TopPanel::~TopPanel() {
  if (!m_display) return;
  TrappedXErrors trap(m_display);
  // Closing the connection makes the server destroy the panel with it.
  XCloseDisplay(m_display);
}

}  // namespace testing_support
