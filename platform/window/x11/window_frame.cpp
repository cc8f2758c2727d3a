#include "platform/window/x11/window_frame.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

// The frame as the X server shows it: a reparenting manager's window around
// the client, or the border of a client window left where it is.
struct ServerFrame {
  FrameEdges frame;
  int ownBorder = 0;  // the client window's own border, when not reparented
};

ServerFrame ReadServerFrame(SDL_Window* sdl) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return {};
  X11ErrorTrap trap(x.display);
  const Window client = Window(x.window);
  Window root = 0, parent = 0, top = client, *children = nullptr;
  unsigned count = 0;
  for (Window at = top; XQueryTree(x.display, at, &root, &parent, &children, &count); at = parent) {
    if (children) XFree(children);
    children = nullptr;
    if (parent == root || parent == 0) break;
    top = parent;
  }
  XWindowAttributes outer{}, inner{};
  if (trap.Errors() || !XGetWindowAttributes(x.display, Window(x.window), &inner)) return {};
  if (top == client) {
    const int b = inner.border_width;
    return {{b, b, b, b}, b};
  }
  int fx = 0, fy = 0, cx = 0, cy = 0;
  Window child = 0;
  if (!XGetWindowAttributes(x.display, top, &outer) ||
      !XTranslateCoordinates(x.display, top, root, -outer.border_width, -outer.border_width, &fx, &fy, &child) ||
      !XTranslateCoordinates(x.display, client, root, 0, 0, &cx, &cy, &child) || trap.Errors())
    return {};
  const int fw = outer.width + 2 * outer.border_width, fh = outer.height + 2 * outer.border_width;
  return {{cy - fy, cx - fx, (fy + fh) - (cy + inner.height), (fx + fw) - (cx + inner.width)}, 0};
}

// What was read last, and what SDL told of the window then.
struct Read {
  ServerFrame seen;
  SDL_Window* window = nullptr;
  SDL_Rect place{};
  Uint32 flags = 0, at = 0;
  bool valid = false;
};
Read g_read;

constexpr Uint32 kReadAgainMs = 250;

const ServerFrame& OnServer(SDL_Window* sdl) {
  SDL_Rect place{};
  SDL_GetWindowPosition(sdl, &place.x, &place.y);
  SDL_GetWindowSize(sdl, &place.w, &place.h);
  const Uint32 flags = SDL_GetWindowFlags(sdl), now = SDL_GetTicks();
  const bool same = g_read.valid && g_read.window == sdl && SDL_RectEquals(&place, &g_read.place) &&
                    flags == g_read.flags && now - g_read.at < kReadAgainMs;
  if (!same) g_read = {ReadServerFrame(sdl), sdl, place, flags, now, true};
  return g_read.seen;
}

}  // namespace

FrameEdges SdlFrame(SDL_Window* sdl) {
  FrameEdges f;
  if (SDL_GetWindowBordersSize(sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) return {};
  return f;
}

FrameEdges FrameOf(SDL_Window* sdl) {
  const FrameEdges named = SdlFrame(sdl);
  return named.Known() ? named : OnServer(sdl).frame;
}

RECT ShownClient(SDL_Window* sdl) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  const int b = OnServer(sdl).ownBorder;
  return {x + b, y + b, x + b + w, y + b + h};
}

void MoveClient(SDL_Window* sdl, POINT to) {
  // SDL asks the server for its place less the frame it knows; the server
  // puts the border's outer corner there.
  const int b = OnServer(sdl).ownBorder;
  const FrameEdges named = SdlFrame(sdl);
  SDL_SetWindowPosition(sdl, to.x - (b ? b - named.left : 0), to.y - (b ? b - named.top : 0));
}

void ForgetWindowFrame() { g_read = {}; }

}  // namespace plat
