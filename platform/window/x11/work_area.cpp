#include "platform/window/x11/work_area.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/x11_properties.h"

namespace plat {

namespace {

// Another program's 32-bit number, as the property holds it.
int64_t Item(const std::vector<unsigned long>& items, size_t i) { return int64_t(items[i] & 0xFFFFFFFFUL); }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Meet(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The area the manager names for the desktop shown, where it meets the
// screen; the screen itself when it names none, or one off the screen.
RECT NamedArea(Display* display, const RECT& screen) {
  const Window root = DefaultRootWindow(display);
  const std::vector<unsigned long> areas = XWindowItems(display, root, "_NET_WORKAREA", XA_CARDINAL);
  if (areas.size() < 4) return screen;
  const std::vector<unsigned long> shown = XWindowItems(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  size_t at = 0;
  if (shown.size() == 1 && (Item(shown, 0) + 1) * 4 <= int64_t(areas.size())) at = size_t(Item(shown, 0)) * 4;
  const int64_t x = Item(areas, at), y = Item(areas, at + 1), w = Item(areas, at + 2), h = Item(areas, at + 3);
  const auto fit = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const RECT named{fit(x), fit(y), fit(x + w), fit(y + h)};
  const RECT met = Meet(named, screen);
  return Empty(met) ? screen : met;
}

// A strut's twelve items (left, right, top, bottom, then the start and end
// of each along its edge); a strut of four items reaches the whole edge.
std::vector<int64_t> StrutOf(Display* display, Window window, int64_t rootW, int64_t rootH) {
  std::vector<unsigned long> s = XWindowItems(display, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL);
  std::vector<int64_t> strut;
  if (s.size() >= 12) {
    for (size_t i = 0; i < 12; ++i) strut.push_back(Item(s, i));
    return strut;
  }
  s = XWindowItems(display, window, "_NET_WM_STRUT", XA_CARDINAL);
  if (s.size() < 4) return {};
  return {Item(s, 0), Item(s, 1), Item(s, 2), Item(s, 3), 0, rootH - 1, 0, rootH - 1, 0, rootW - 1, 0, rootW - 1};
}

// The strut of a top-level window: its own, or, for a manager's frame, that
// of the client inside it.
std::vector<int64_t> TopLevelStrut(Display* display, Window window, int64_t rootW, int64_t rootH) {
  std::vector<int64_t> strut;
  FindInFrame(display, window, [&](unsigned long w) {
    strut = StrutOf(display, Window(w), rootW, rootH);
    return !strut.empty();
  });
  return strut;
}

}  // namespace

RECT ReadWorkArea(Display* display, const RECT& screen) {
  const RECT base = NamedArea(display, screen);
  const int64_t rootW = DisplayWidth(display, DefaultScreen(display)), rootH = DisplayHeight(display, DefaultScreen(display));
  int64_t left = base.left, top = base.top, right = base.right, bottom = base.bottom;
  for (unsigned long child : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, Window(child), &a) || a.map_state != IsViewable) continue;
    const std::vector<int64_t> s = TopLevelStrut(display, Window(child), rootW, rootH);
    if (s.empty()) continue;
    // Each edge's strip, where it spans the area along its edge; a strip is
    // at most the screen.
    const auto spans = [](int64_t from, int64_t to, int64_t lo, int64_t hi) { return from < hi && to >= lo; };
    const auto strip = [](int64_t v, int64_t most) { return std::clamp<int64_t>(v, 0, most); };
    if (s[0] && spans(s[4], s[5], top, bottom)) left = std::max(left, strip(s[0], rootW));
    if (s[1] && spans(s[6], s[7], top, bottom)) right = std::min(right, rootW - strip(s[1], rootW));
    if (s[2] && spans(s[8], s[9], left, right)) top = std::max(top, strip(s[2], rootH));
    if (s[3] && spans(s[10], s[11], left, right)) bottom = std::min(bottom, rootH - strip(s[3], rootH));
  }
  // Struts that would leave nothing are taken as no struts.
  if (right <= left || bottom <= top) return base;
  return {LONG(left), LONG(top), LONG(right), LONG(bottom)};
}

}  // namespace plat
