#include "platform/window/x11/window_geometry.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/work_area.h"
#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// How long a manager that takes frame requests is given to answer one (it
// answers at once: the wait only covers a busy machine).
constexpr Uint32 kFrameAnswerMs = 250;

// The frame as the manager names it, when every edge is believable.
bool NamedFrame(Display* display, Window client, const RECT& screen, FrameEdges* frame) {
  const std::vector<unsigned long> e = XWindowItems(display, client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (e.size() != 4) return false;
  const int64_t w = screen.right - screen.left, h = screen.bottom - screen.top;
  int64_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = int64_t(e[size_t(i)] & 0xFFFFFFFFUL);
  // Left, right, top, bottom; an edge as large as the screen frames nothing.
  if (v[0] >= w || v[1] >= w || v[2] >= h || v[3] >= h || v[0] + v[1] >= w || v[2] + v[3] >= h) return false;
  *frame = {int(v[2]), int(v[0]), int(v[3]), int(v[1])};
  return true;
}

// The frame as the server shows it: the top-level window's edges around
// the client, or the client's own border.
bool ServerFrame(Display* display, Window client, const XWindowAttributes& inner, const RECT& clientOnScreen,
                 FrameEdges* frame) {
  const Window top = Window(FrameOf(display, client));
  if (top == client) {
    const int b = inner.border_width;
    *frame = {b, b, b, b};
    return true;
  }
  XWindowAttributes outer{};
  Window child = 0;
  int fx = 0, fy = 0;
  if (!XGetWindowAttributes(display, top, &outer) ||
      !XTranslateCoordinates(display, top, DefaultRootWindow(display), -outer.border_width, -outer.border_width, &fx,
                             &fy, &child))
    return false;
  const int fw = outer.width + 2 * outer.border_width, fh = outer.height + 2 * outer.border_width;
  // A client that sticks out of its top-level window has no frame there.
  *frame = {std::max(0, int(clientOnScreen.top - fy)), std::max(0, int(clientOnScreen.left - fx)),
            std::max(0, int((fy + fh) - clientOnScreen.bottom)), std::max(0, int((fx + fw) - clientOnScreen.right))};
  return true;
}

// The state the manager shows the window in, from its _NET_WM_STATE atoms.
ShownState StateOf(Display* display, const std::vector<unsigned long>& atoms) {
  if (XAtomListed(display, atoms, "_NET_WM_STATE_FULLSCREEN")) return ShownState::kFullScreen;
  if (XAtomListed(display, atoms, "_NET_WM_STATE_MAXIMIZED_VERT") ||
      XAtomListed(display, atoms, "_NET_WM_STATE_MAXIMIZED_HORZ"))
    return ShownState::kMaximised;
  return ShownState::kNormal;
}

// What the server shows of a client window; `screenOf` names the bounds of
// the monitor of its client area. One trap for the whole read: each request
// tells its own failure (the window gone), the trap keeps such errors out of
// the report.
bool ReadClient(Display* display, Window client, const std::function<RECT(const RECT&)>& screenOf,
                ShownGeometry* out) {
  X11ErrorTrap trap(display);
  XWindowAttributes inner{};
  int cx = 0, cy = 0;
  Window child = 0;
  if (!XGetWindowAttributes(display, client, &inner) ||
      !XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &cx, &cy, &child))
    return false;
  ShownGeometry g;
  g.client = {cx, cy, cx + inner.width, cy + inner.height};
  const RECT screen = screenOf(g.client);
  if (!NamedFrame(display, client, screen, &g.frame) && !ServerFrame(display, client, inner, g.client, &g.frame))
    g.frame = {};
  const std::vector<unsigned long> state = XWindowItems(display, client, "_NET_WM_STATE", XA_ATOM);
  g.viewable = inner.map_state == IsViewable && !XAtomListed(display, state, "_NET_WM_STATE_HIDDEN");
  g.state = StateOf(display, state);
  g.area = out->area;
  *out = g;
  return true;
}

}  // namespace

bool ReadShownGeometry(SDL_Window* sdl, const RECT& screen, ShownGeometry* out) {
  X11Handles x;
  return GetX11Handles(sdl, &x) && ReadClient(x.display, Window(x.window), [&](const RECT&) { return screen; }, out);
}

bool ReadOtherWindow(SDL_Window* through, unsigned long window, const Desktop& desktop, ShownGeometry* out) {
  X11Handles x;
  if (!window || !GetX11Handles(through, &x)) return false;
  *out = {};
  return ReadClient(x.display, Window(window), [&](const RECT& client) { return desktop.MonitorAround(client); }, out);
}

void AskFrameBeforeShow(SDL_Window* sdl, const RECT& screen) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x) || !ManagerSupports(x.display, "_NET_REQUEST_FRAME_EXTENTS")) return;
  const Window client = Window(x.window);
  if (!AskManager(x.display, client, "_NET_REQUEST_FRAME_EXTENTS", {})) return;
  X11ErrorTrap trap(x.display);
  FrameEdges frame;
  for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kFrameAnswerMs; SDL_Delay(5))
    if (NamedFrame(x.display, client, screen, &frame)) return;
}

std::vector<RECT> ReadWindowWorkAreas(SDL_Window* sdl, const std::vector<RECT>& screens) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return {};
  X11ErrorTrap trap(x.display);
  return ReadWorkAreas(x.display, screens);
}

bool RequestClientMove(SDL_Window* sdl, POINT request) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return false;
  X11ErrorTrap trap(x.display);
  XMoveWindow(x.display, Window(x.window), request.x, request.y);
  XFlush(x.display);
  return true;
}

void HintClientPlace(SDL_Window* sdl, POINT request) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  X11ErrorTrap trap(x.display);
  long supplied = 0;
  XGetWMNormalHints(x.display, Window(x.window), hints, &supplied);
  hints->flags |= PWinGravity | USPosition | PPosition;
  hints->win_gravity = StaticGravity;
  hints->x = request.x;
  hints->y = request.y;
  XSetWMNormalHints(x.display, Window(x.window), hints);
  XFree(hints);
}

}  // namespace plat
