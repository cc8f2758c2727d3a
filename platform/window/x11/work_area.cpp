#include "platform/window/x11/work_area.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

// A strut's twelve items (left, right, top, bottom, then the start and end
// of each along its edge); a strut of four items reaches the whole edge.
std::vector<unsigned long> StrutOf(Display* display, Window window, int rootW, int rootH) {
  std::vector<unsigned long> s = XWindowItems(display, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL);
  if (s.size() >= 12) return s;
  s = XWindowItems(display, window, "_NET_WM_STRUT", XA_CARDINAL);
  if (s.size() < 4) return {};
  const unsigned long w = unsigned(rootW - 1), h = unsigned(rootH - 1);
  return {s[0], s[1], s[2], s[3], 0, h, 0, h, 0, w, 0, w};
}

// The area less what the mapped top-level windows' struts keep for
// themselves along the root window's edges.
void TakeOffStruts(Display* display, SDL_Rect& area) {
  X11ErrorTrap trap(display);
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  const int rootW = DisplayWidth(display, DefaultScreen(display)), rootH = DisplayHeight(display, DefaultScreen(display));
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return;
  int left = area.x, top = area.y, right = area.x + area.w, bottom = area.y + area.h;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    const std::vector<unsigned long> s = StrutOf(display, children[i], rootW, rootH);
    if (s.empty()) continue;
    // Each edge's strip, where it spans the area along its edge.
    const auto spans = [](long from, long to, int lo, int hi) { return from < hi && to >= lo; };
    if (s[0] && spans(long(s[4]), long(s[5]), top, bottom)) left = std::max(left, int(s[0]));
    if (s[1] && spans(long(s[6]), long(s[7]), top, bottom)) right = std::min(right, rootW - int(s[1]));
    if (s[2] && spans(long(s[8]), long(s[9]), left, right)) top = std::max(top, int(s[2]));
    if (s[3] && spans(long(s[10]), long(s[11]), left, right)) bottom = std::min(bottom, rootH - int(s[3]));
  }
  if (children) XFree(children);
  if (right > left && bottom > top) area = {left, top, right - left, bottom - top};
}

}  // namespace

bool UsableArea(SDL_Window* window, int display, SDL_Rect* area) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return SDL_GetDisplayUsableBounds(display, area) == 0;
  bool named = false;
  {
    X11ErrorTrap trap(x.display);
    named = !XWindowItems(x.display, DefaultRootWindow(x.display), "_NET_WORKAREA", XA_CARDINAL).empty();
  }
  // SDL reads the work area the manager names.
  if (named) return SDL_GetDisplayUsableBounds(display, area) == 0;
  if (SDL_GetDisplayBounds(display, area) != 0) return false;
  TakeOffStruts(x.display, *area);
  return true;
}

}  // namespace plat
