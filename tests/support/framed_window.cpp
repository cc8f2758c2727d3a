#include "support/framed_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "support/managed_windows.h"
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
    return f;
  }
  if (!XGetWindowAttributes(display, top, &outer) ||
      !XGetWindowAttributes(display, Window(client), &inner) ||
      !XTranslateCoordinates(display, top, root, 0, 0, &ox, &oy, &child) ||
      !XTranslateCoordinates(display, Window(client), root, 0, 0, &cx, &cy, &child) || trap.Count())
    return f;
  const int b = outer.border_width;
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

namespace {

// The strut of a top-level window, or of the client in a manager's frame:
// the widths taken from the left, right, top and bottom edges, then the
// first and last pixel each spans along its edge (left: y, top: x). An old
// strut of four items spans its whole edge. Empty for none.
std::vector<long> StrutIn(Display* display, Window window, int depth) {
  const auto cardinal = [](unsigned long v) { return long(v & 0xFFFFFFFF); };  // Xlib sign-extends 32-bit items
  std::vector<long> strut;
  const std::vector<unsigned long> partial = WindowItems(display, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL);
  const std::vector<unsigned long> whole = WindowItems(display, window, "_NET_WM_STRUT", XA_CARDINAL);
  if (partial.size() >= 12) {
    for (size_t i = 0; i < 12; ++i) strut.push_back(cardinal(partial[i]));
  } else if (whole.size() >= 4) {
    const long everywhere = 0x7FFFFFFF;
    strut = {cardinal(whole[0]), cardinal(whole[1]), cardinal(whole[2]), cardinal(whole[3])};
    for (int edge = 0; edge < 4; ++edge) strut.insert(strut.end(), {0, everywhere});
  }
  if (!strut.empty() || depth >= 3) return strut;
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &r, &parent, &children, &count)) return {};
  for (unsigned i = 0; i < count && strut.empty(); ++i) strut = StrutIn(display, children[i], depth + 1);
  if (children) XFree(children);
  return strut;
}

}  // namespace

Box WorkAreaOf(Display* display) {
  TrappedXErrors trap(display);
  const Window root = DefaultRootWindow(display);
  const long w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
  // The area the manager names for the desktop shown, where it meets the
  // screen (one off the screen names nothing)...
  Box named{0, 0, int(w), int(h)};
  const std::vector<unsigned long> area = WindowItems(display, root, "_NET_WORKAREA", XA_CARDINAL);
  const std::vector<unsigned long> desktop = WindowItems(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  const size_t at = desktop.empty() ? 0 : size_t(desktop[0] & 0xFFFFFFFF) * 4;
  if (area.size() >= at + 4) {
    const long x = long(area[at] & 0xFFFFFFFF), y = long(area[at + 1] & 0xFFFFFFFF);
    const long r = x + long(area[at + 2] & 0xFFFFFFFF), b = y + long(area[at + 3] & 0xFFFFFFFF);
    const Box met{int(std::max(x, 0L)), int(std::max(y, 0L)), int(std::min(r, w)), int(std::min(b, h))};
    if (met.Width() > 0 && met.Height() > 0) named = met;
  }
  // ...less the struts of the docks and panels shown, framed or not: a strip
  // along an edge where the strut spans that area along the edge.
  Box free = named;
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &r, &parent, &children, &count)) return free;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    const std::vector<long> s = StrutIn(display, children[i], 0);
    if (s.empty()) continue;
    const auto spans = [&](int edge, int from, int to) { return s[4 + 2 * edge] < to && s[5 + 2 * edge] >= from; };
    const bool acrossY[] = {spans(0, named.top, named.bottom), spans(1, named.top, named.bottom)};
    const bool acrossX[] = {spans(2, named.left, named.right), spans(3, named.left, named.right)};
    if (s[0] > 0 && acrossY[0]) free.left = std::max(free.left, int(std::min(s[0], w)));
    if (s[1] > 0 && acrossY[1]) free.right = std::min(free.right, int(w - std::min(s[1], w)));
    if (s[2] > 0 && acrossX[0]) free.top = std::max(free.top, int(std::min(s[2], h)));
    if (s[3] > 0 && acrossX[1]) free.bottom = std::min(free.bottom, int(h - std::min(s[3], h)));
  }
  if (children) XFree(children);
  return free;
}

std::string OffTheArea(const Box& client, const FrameEdges& frame, const Box& area) {
  const Box outer = Outer(client, frame);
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
  XChangeProperty(m_display, panel, XInternAtom(m_display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(m_display, panel);
  XSync(m_display, False);
  if (trap.Count() == 0) m_window = panel;
}

TopPanel::~TopPanel() {
  if (!m_display) return;
  TrappedXErrors trap(m_display);
  XCloseDisplay(m_display);
}

}  // namespace testing_support
