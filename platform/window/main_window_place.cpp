#include "platform/window/main_window_place.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window/main_window.h"
#include "platform/window/screen_fit.h"
#include "platform/window/window_internal.h"
#include "platform/window/x11_window.h"

namespace plat {

namespace {

// The decorations the window manager puts around the client area
// (_NET_FRAME_EXTENTS as SDL reads it): none before it has framed the window,
// nor without a window manager.
struct Frame {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool Known() const { return top || left || bottom || right; }
  bool operator==(const Frame&) const = default;
};

// The window's states that change where it shows.
constexpr Uint32 kStates = SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;

// What the window thread knows of the main window's place.
struct Place {
  // The normal place: the client rectangle in screen coordinates.
  RECT normal{};
  bool haveNormal = false;
  // Where the program last put the client area while a window manager runs
  // that had not framed the window yet: it may take that place for the frame's.
  POINT asked{};
  bool askedUnframed = false;
  // The window's size hints ask for static gravity until it is framed.
  bool staticGravity = false;
  // What the last pass saw of the frame, the states and the client area.
  Frame seenFrame;
  Uint32 seenStates = 0;
  RECT seenClient{};
};
Place g_place;

Frame FrameOf(SDL_Window* sdl) {
  Frame f;
  if (SDL_GetWindowBordersSize(sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) return {};
  return f;
}

RECT LayerClient(const WindowInfo& info) {
  const RECT in = NonClientInsets(info.style, false);
  return {info.rect.left + in.left, info.rect.top + in.top, info.rect.right - in.right, info.rect.bottom - in.bottom};
}

RECT SdlClient(SDL_Window* sdl) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  return {x, y, x + w, y + h};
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
  const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom other[] = {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                        XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                        XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False),
                        XInternAtom(display, "_NET_WM_STATE_HIDDEN", False)};
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  bool otherwise = false;
  if (XGetWindowProperty(display, Window(x.window), property, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                         &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    const auto* states = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < items && !otherwise; ++i)
      for (Atom a : other) otherwise = otherwise || Atom(states[i]) == a;
  }
  if (data) XFree(data);
  return otherwise;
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
// it is, and a place asked for it is the client area's. North-west (the
// default): a place asked for it is its frame's corner, which SDL gives a
// framed window, the frame's size taken off.
void SetGravity(SDL_Window* sdl, int gravity) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  X11ErrorTrap trap(x.display);
  long supplied = 0;
  XGetWMNormalHints(x.display, Window(x.window), hints, &supplied);
  hints->flags |= PWinGravity;
  hints->win_gravity = gravity;
  XSetWMNormalHints(x.display, Window(x.window), hints);
  XFree(hints);
}

bool WindowManagerFrames(SDL_Window* sdl) {
  X11Handles x;
  return GetX11Handles(sdl, &x) && WindowManagerRunning(x.display);
}

// The SDL window wholly on the usable area of its screen, with the frame the
// window manager gives it as far as it is known; false when it stayed.
bool KeepOnScreen(SDL_Window* sdl) {
  const RECT c = SdlClient(sdl);
  SDL_Rect client{c.left, c.top, c.right - c.left, c.bottom - c.top};
  const Frame frame = FrameOf(sdl);
  SDL_Rect area{};
  const int display = SDL_GetRectDisplayIndex(&client);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) return false;
  const int x = KeepSpanOnScreen(client.x, client.w, frame.left, frame.right, area.x, area.x + area.w);
  const int y = KeepSpanOnScreen(client.y, client.h, frame.top, frame.bottom, area.y, area.y + area.h);
  if (x == client.x && y == client.y) return false;
  SDL_SetWindowPosition(sdl, x, y);
  return true;
}

}  // namespace

void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  if (sdl) {
    const RECT client = LayerClient(info);
    SDL_SetWindowPosition(sdl, client.left, client.top);
    SDL_SetWindowSize(sdl, client.right - client.left, client.bottom - client.top);
    SDL_SetWindowResizable(sdl, (info.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    if (!(info.style & (WS_MAXIMIZE | WS_MINIMIZE))) {
      KeepOnScreen(sdl);
      // The layer's rectangle follows (the caller tells the window of the move).
      const RECT now = SdlClient(sdl);
      info.rect.left += now.left - client.left;
      info.rect.right += now.left - client.left;
      info.rect.top += now.top - client.top;
      info.rect.bottom += now.top - client.top;
      g_place.asked = {now.left, now.top};
      g_place.askedUnframed = !FrameOf(sdl).Known() && WindowManagerFrames(sdl);
      // Framed at its first show around the client area where it is (a
      // window manager that does not is corrected once the frame is known).
      if (g_place.askedUnframed && !g_place.staticGravity) {
        SetGravity(sdl, StaticGravity);
        g_place.staticGravity = true;
      }
    }
  }
  NoteNormal(sdl, info);
}

void KeepMainSdlWindowOnScreen(SDL_Window* sdl, WindowInfo& info) {
  if (!KeepOnScreen(sdl)) return;
  MainWindowClientChanged(info, SdlClient(sdl), SIZE_RESTORED);
  NoteNormal(sdl, info);
}

void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  const Frame frame = FrameOf(sdl);
  const Uint32 states = SDL_GetWindowFlags(sdl) & kStates;
  const RECT client = SdlClient(sdl);
  const bool reframed = !(frame == g_place.seenFrame), restated = states != g_place.seenStates;
  const bool moved = client.left != g_place.seenClient.left || client.top != g_place.seenClient.top ||
                     client.right != g_place.seenClient.right || client.bottom != g_place.seenClient.bottom;
  if (!reframed && !restated && !moved) return;
  g_place.seenFrame = frame;
  g_place.seenStates = states;
  g_place.seenClient = client;
  if (g_place.staticGravity && frame.Known()) {
    // SDL's own moves of a framed window take the frame's size off the place.
    SetGravity(sdl, NorthWestGravity);
    g_place.staticGravity = false;
  }
  if (!(states & SDL_WINDOW_SHOWN) || !AtNormalPlace(sdl, info)) return;
  if (reframed || restated) {
    bool placed = false;
    // Framed now for its normal place (a window manager names the new state
    // before it frames the window for it): the client area where the program
    // put it.
    if (g_place.askedUnframed && frame.Known() && reframed) {
      g_place.askedUnframed = false;
      if (client.left != g_place.asked.x || client.top != g_place.asked.y) {
        SDL_SetWindowPosition(sdl, g_place.asked.x, g_place.asked.y);
        placed = true;
      }
    }
    // A new frame or state is kept on the screen; the player's own moves are
    // left as they are.
    placed = KeepOnScreen(sdl) || placed;
    if (placed) {
      g_place.seenClient = SdlClient(sdl);
      MainWindowClientChanged(info, g_place.seenClient, SIZE_RESTORED);
    }
  }
  NoteNormal(sdl, info);
}

void ForgetMainWindowPlace() { g_place = {}; }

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
