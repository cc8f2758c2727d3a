#include "platform/window/main_window_place.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window/main_window.h"
#include "platform/window/screen_fit.h"
#include "platform/window/x11/window_frame.h"
#include "platform/window/window_internal.h"
#include "platform/window/x11/work_area.h"
#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// The window's states that change where it shows.
constexpr Uint32 kStates = SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;

// What the window thread knows of the main window's place.
struct Place {
  // The normal place: the client rectangle in screen coordinates.
  RECT normal{};
  bool haveNormal = false;
  // The place the program last asked for the client area (before it was kept
  // on the screen), and whether a window manager runs that had not framed
  // the window then: once the frame is known the window goes there, kept on
  // the screen with its frame.
  POINT wanted{};
  bool askedUnframed = false;
  // The window's size hints ask for static gravity: until it is framed, and
  // for good under a manager that names no frame.
  bool staticGravity = false;
  // What the last pass saw of the frame, the states and the client area.
  FrameEdges seenFrame;
  Uint32 seenStates = 0;
  RECT seenClient{};
};
Place g_place;

RECT LayerClient(const WindowInfo& info) {
  const RECT in = NonClientInsets(info.style, false);
  return {info.rect.left + in.left, info.rect.top + in.top, info.rect.right - in.right, info.rect.bottom - in.bottom};
}

// True when the window manager shows the window maximised, full screen or
// hidden (_NET_WM_STATE, read now: SDL follows only some of these states, and
// a window manager moves the window before it names the new state).
bool ShownOtherwiseByWindowManager(SDL_Window* sdl) {
  if (SDL_GetWindowFlags(sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return true;
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return false;
  Display* display = x.display;
  X11ErrorTrap trap(display);
  for (const char* state : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                            "_NET_WM_STATE_HIDDEN"})
    if (XListsAtom(display, x.window, "_NET_WM_STATE", state)) return true;
  return false;
}

// The client area's corner on the screen as the X server has it now.
bool ClientCornerOnServer(SDL_Window* sdl, POINT* corner) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return false;
  X11ErrorTrap trap(x.display);
  int rx = 0, ry = 0;
  Window child = 0;
  if (!XTranslateCoordinates(x.display, Window(x.window), DefaultRootWindow(x.display), 0, 0, &rx, &ry, &child))
    return false;
  if (trap.Errors()) return false;
  *corner = {rx, ry};
  return true;
}

// Shown at its normal place: neither minimised nor maximised by the program
// or the window manager, nor made full screen by the window manager.
bool AtNormalPlace(SDL_Window* sdl, const WindowInfo& info) {
  if (info.style & (WS_MAXIMIZE | WS_MINIMIZE)) return false;
  return !sdl || !ShownOtherwiseByWindowManager(sdl);
}

void NoteNormal(SDL_Window* sdl, const WindowInfo& info) {
  if (!AtNormalPlace(sdl, info)) return;
  g_place.normal = LayerClient(info);
  g_place.haveNormal = true;
}

// The gravity in the window's size hints (WM_NORMAL_HINTS), the rest kept.
// Static: the window manager frames the window around its client area where
// it is, and a place asked for it is the client area's; with a place given,
// it is the player's own (USPosition), which every manager takes as it is.
// North-west (the default): a place asked for it is its frame's corner, which
// SDL gives a window whose frame it knows, the frame's size taken off.
void SetGravity(SDL_Window* sdl, int gravity, const POINT* place = nullptr) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  X11ErrorTrap trap(x.display);
  long supplied = 0;
  XGetWMNormalHints(x.display, Window(x.window), hints, &supplied);
  hints->flags |= PWinGravity;
  hints->win_gravity = gravity;
  if (place) {
    hints->flags |= USPosition | PPosition;
    hints->x = place->x;
    hints->y = place->y;
  }
  XSetWMNormalHints(x.display, Window(x.window), hints);
  XFree(hints);
}

bool WindowManagerFrames(SDL_Window* sdl) {
  X11Handles x;
  return GetX11Handles(sdl, &x) && WindowManagerRunning(x.display);
}

// The client area's place that keeps the window wholly on the usable area of
// its screen, with the frame the window manager gives it as far as it is
// known; the place itself when that cannot be told.
POINT OnScreenPlace(SDL_Window* sdl, POINT at) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  const SDL_Rect client{at.x, at.y, w, h};
  const FrameEdges frame = FrameOf(sdl);
  SDL_Rect area{};
  int display = SDL_GetRectDisplayIndex(&client);
  // A place off every screen is brought onto the window's own.
  if (display < 0) display = SDL_GetWindowDisplayIndex(sdl);
  if (display < 0 || !UsableArea(sdl, display, &area) || area.w <= 0 || area.h <= 0) return at;
  return {KeepSpanOnScreen(at.x, w, frame.left, frame.right, area.x, area.x + area.w),
          KeepSpanOnScreen(at.y, h, frame.top, frame.bottom, area.y, area.y + area.h)};
}

// The client area moved to the place; false when it is there already.
bool MoveTo(SDL_Window* sdl, POINT to) {
  const RECT c = ShownClient(sdl);
  if (to.x == c.left && to.y == c.top) return false;
  MoveClient(sdl, to);
  return true;
}

// The SDL window wholly on the usable area of its screen, with the frame the
// window manager gives it as far as it is known; false when it stayed.
bool KeepOnScreen(SDL_Window* sdl) {
  const RECT c = ShownClient(sdl);
  return MoveTo(sdl, OnScreenPlace(sdl, {c.left, c.top}));
}

}  // namespace

void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  if (sdl) {
    const RECT client = LayerClient(info);
    MoveClient(sdl, {client.left, client.top});
    SDL_SetWindowSize(sdl, client.right - client.left, client.bottom - client.top);
    SDL_SetWindowResizable(sdl, (info.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    if (!(info.style & (WS_MAXIMIZE | WS_MINIMIZE))) {
      // The place asked for, kept on the screen again once the frame is known.
      g_place.wanted = {client.left, client.top};
      KeepOnScreen(sdl);
      // The layer's rectangle follows (the caller tells the window of the move).
      const RECT now = ShownClient(sdl);
      info.rect.left += now.left - client.left;
      info.rect.right += now.left - client.left;
      info.rect.top += now.top - client.top;
      info.rect.bottom += now.top - client.top;
      g_place.askedUnframed = !FrameOf(sdl).Known() && WindowManagerFrames(sdl);
      // Framed at its first show around the client area where it is (a
      // window manager that does not is corrected once the frame is known).
      if (g_place.askedUnframed) {
        const POINT at{now.left, now.top};
        SetGravity(sdl, StaticGravity, &at);
        g_place.staticGravity = true;
      }
    }
  }
  NoteNormal(sdl, info);
}

void KeepMainSdlWindowOnScreen(SDL_Window* sdl, WindowInfo& info) {
  if (!KeepOnScreen(sdl)) return;
  MainWindowClientChanged(info, ShownClient(sdl), SIZE_RESTORED);
  NoteNormal(sdl, info);
}

void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  const FrameEdges frame = FrameOf(sdl);
  const Uint32 states = SDL_GetWindowFlags(sdl) & kStates;
  const RECT client = ShownClient(sdl);
  const bool reframed = !(frame == g_place.seenFrame), restated = states != g_place.seenStates;
  const bool moved = client.left != g_place.seenClient.left || client.top != g_place.seenClient.top ||
                     client.right != g_place.seenClient.right || client.bottom != g_place.seenClient.bottom;
  if (!reframed && !restated && !moved) return;
  g_place.seenFrame = frame;
  g_place.seenStates = states;
  g_place.seenClient = client;
  // SDL's moves of a window whose frame it knows take the frame's size off
  // the place (north-west gravity); of one whose frame it does not know (not
  // named yet, or never, by a manager that names no frame), they are the
  // client area's place (static gravity).
  const bool sdlKnowsFrame = SdlFrame(sdl).Known();
  if (g_place.staticGravity && sdlKnowsFrame) {
    SetGravity(sdl, NorthWestGravity);
    g_place.staticGravity = false;
  } else if (!g_place.staticGravity && !sdlKnowsFrame && frame.Known()) {
    SetGravity(sdl, StaticGravity);
    g_place.staticGravity = true;
  }
  if (!(states & SDL_WINDOW_SHOWN) || !AtNormalPlace(sdl, info)) return;
  if (reframed || restated) {
    bool placed = false;
    // Framed now for its normal place (a window manager names the new state
    // before it frames the window for it): the client area where the program
    // put it.
    if (g_place.askedUnframed && frame.Known() && reframed) {
      // The place the program asked for, kept on the screen with the frame
      // (a place off the top or left keeps the frame's top and left edges
      // on it, as the bottom and right).
      g_place.askedUnframed = false;
      placed = MoveTo(sdl, OnScreenPlace(sdl, g_place.wanted));
    } else {
      // A new frame or state is kept on the screen; the player's own moves
      // are left as they are.
      placed = KeepOnScreen(sdl);
    }
    if (placed) {
      g_place.seenClient = ShownClient(sdl);
      MainWindowClientChanged(info, g_place.seenClient, SIZE_RESTORED);
    }
  }
  NoteNormal(sdl, info);
}

void ForgetMainWindowPlace() {
  g_place = {};
  ForgetWindowFrame();
}

BOOL GetNormalClientRect(HWND window, RECT* client) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !info->main || !client) return 0;
  *client = g_place.haveNormal ? g_place.normal : LayerClient(*info);
  // At its normal place the client area is where the X server shows it now:
  // a window manager may tell the window of a move it made after the window
  // already had a later event (a close asked right after the move).
  SDL_Window* sdl = GetMainSdlWindow();
  POINT shown{};
  if (sdl && !IsMainWindowFullScreen() && AtNormalPlace(sdl, *info) && ClientCornerOnServer(sdl, &shown)) {
    const LONG w = client->right - client->left, h = client->bottom - client->top;
    *client = {shown.x, shown.y, shown.x + w, shown.y + h};
  }
  return 1;
}

}  // namespace plat
