#include "platform/window/x11/work_area.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/monitors.h"
#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/x11_properties.h"

namespace plat {

namespace {

// Another program's 32-bit number, as the property holds it.
int64_t Item(const std::vector<unsigned long>& items, size_t i) { return int64_t(items[i] & 0xFFFFFFFFUL); }

// The area the manager names for the desktop shown; none when it names
// none.
std::optional<RECT> NamedArea(Display* display) {
  const Window root = DefaultRootWindow(display);
  const std::vector<unsigned long> areas = XWindowItems(display, root, "_NET_WORKAREA", XA_CARDINAL);
  if (areas.size() < 4) return std::nullopt;
  const std::vector<unsigned long> shown = XWindowItems(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  size_t at = 0;
  if (shown.size() == 1 && (Item(shown, 0) + 1) * 4 <= int64_t(areas.size())) at = size_t(Item(shown, 0)) * 4;
  const int64_t x = Item(areas, at), y = Item(areas, at + 1), w = Item(areas, at + 2), h = Item(areas, at + 3);
  const auto fit = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return RECT{fit(x), fit(y), fit(x + w), fit(y + h)};
}

// The named area where it meets the screen; the screen itself where there
// is none, or one off the screen.
RECT NamedOn(const std::optional<RECT>& named, const RECT& screen) {
  const RECT met = named ? Meet(*named, screen) : screen;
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

std::vector<RECT> ReadWorkAreas(Display* display, const std::vector<RECT>& screens) {
  const std::optional<RECT> named = NamedArea(display);
  const int64_t rootW = DisplayWidth(display, DefaultScreen(display)), rootH = DisplayHeight(display, DefaultScreen(display));
  std::vector<std::vector<int64_t>> struts;
  for (unsigned long child : ChildrenOf(display, DefaultRootWindow(display))) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, Window(child), &a) || a.map_state != IsViewable) continue;
    std::vector<int64_t> s = TopLevelStrut(display, Window(child), rootW, rootH);
    if (!s.empty()) struts.push_back(std::move(s));
  }
  std::vector<RECT> areas;
  for (const RECT& screen : screens) {
    const RECT base = NamedOn(named, screen);
    int64_t left = base.left, top = base.top, right = base.right, bottom = base.bottom;
    for (const std::vector<int64_t>& s : struts) {
      // Each edge's strip, where it spans the area along its edge; a strip
      // is at most the screen.
      const auto spans = [](int64_t from, int64_t to, int64_t lo, int64_t hi) { return from < hi && to >= lo; };
      const auto strip = [](int64_t v, int64_t most) { return std::clamp<int64_t>(v, 0, most); };
      if (s[0] && spans(s[4], s[5], top, bottom)) left = std::max(left, strip(s[0], rootW));
      if (s[1] && spans(s[6], s[7], top, bottom)) right = std::min(right, rootW - strip(s[1], rootW));
      if (s[2] && spans(s[8], s[9], left, right)) top = std::max(top, strip(s[2], rootH));
      if (s[3] && spans(s[10], s[11], left, right)) bottom = std::min(bottom, rootH - strip(s[3], rootH));
    }
    // Struts that would leave nothing are taken as no struts.
    areas.push_back(right <= left || bottom <= top ? base : RECT{LONG(left), LONG(top), LONG(right), LONG(bottom)});
  }
  return areas;
}

}  // namespace plat
