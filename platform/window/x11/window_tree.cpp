/*
 * Reads the window tree with fresh server requests, keeping nothing between calls. The search down
 * tests a window before its children; the climb up follows parents until the next one is the root.
 * A query that fails ends only that branch or the climb.
 */
#include "platform/window/x11/window_tree.h"

#include <X11/Xlib.h>

#include <vector>

#include "platform/window/x11/x11_properties.h"

namespace plat {

namespace {

// How many levels a manager's frame puts between the root's child and the
// client at most (reparenting managers use one to three).
constexpr int kFrameDepth = 4;

Window Find(Display* display, Window at, const std::function<bool(unsigned long)>& wanted, int depth) {
  if (wanted(at)) return at;
  // Checked after `wanted`, so a managed client can itself be the match, though its children are
  // not searched. Depth starts at 0, so at most five levels are tested.
  if (depth >= kFrameDepth || ManagedClient(display, at)) return 0;
  for (unsigned long child : ChildrenOf(display, at))
    if (const Window found = Find(display, child, wanted, depth + 1)) return found;
  return 0;
}

}  // namespace

std::vector<unsigned long> ChildrenOf(Display* display, unsigned long window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> list;
  if (XQueryTree(display, Window(window), &root, &parent, &children, &count) && children)
    list.assign(children, children + count);
  if (children) XFree(children);
  return list;
}

bool ManagedClient(Display* display, unsigned long window) {
  // WM_STATE is the property's type as well as its name.
  return !XWindowItems(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False)).empty();
}

unsigned long FindInFrame(Display* display, unsigned long top, const std::function<bool(unsigned long)>& wanted) {
  return Find(display, Window(top), wanted, 0);
}

unsigned long FrameOf(Display* display, unsigned long client) {
  Window top = Window(client), at = Window(client);
  for (int depth = 0; depth <= kFrameDepth; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // A failure on the first query gives the client back, a later one the highest ancestor
    // reached.
    if (!XQueryTree(display, at, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    top = at = parent;
  }
  return top;
}

}  // namespace plat
