/*
 * Climbs from the client to the root's child that holds it, then walks the root's children once,
 * bottom to top, keeping the later ones that are viewable, draw and meet the area.
 */
#include "support/windows_over.h"

#include <X11/Xlib.h>

#include "support/x_error_trap.h"

namespace testing_support {

unsigned long TopLevelOf(Display* display, unsigned long window) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == None) return window;
    window = parent;
  }
}

namespace {

// Strict comparisons, so edges that only touch don't meet: x 0 with width 10 against x 10 fails at
// 10 < 10.
bool Meet(const XInput::Shown& a, const XInput::Shown& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<XInput::Shown> WindowsOver(Display* display, unsigned long client, const XInput::Shown& area) {
  std::vector<XInput::Shown> over;
  // In place before the first request: a window can go between two calls, and Xlib's default error
  // handler would end the process.
  TrappedXErrors trap(display);
  const Window top = Window(TopLevelOf(display, client));
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!top || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return over;
  bool above = false;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == top) {
      above = true;
      continue;
    }
    XWindowAttributes a{};
    if (!above || !XGetWindowAttributes(display, children[i], &a)) continue;
    if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
    // X gives the outer corner but a size without the border: width 100 with border 2 covers 104.
    const int b = 2 * a.border_width;
    const XInput::Shown w{"", a.x, a.y, a.width + b, a.height + b, children[i]};
    if (Meet(w, area)) over.push_back(w);
  }
  if (children) XFree(children);
  return over;
}

}  // namespace testing_support
