#include "platform/window/main_window_place.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/core/threads.h"
#include "platform/window/client_place.h"
#include "platform/window/main_window.h"
#include "platform/window/monitors.h"
#include "platform/window/window_internal.h"
#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/x11_window.h"

namespace plat {

namespace {

// The work area is read again at most this often (it walks the screen's
// windows for their struts), and the window at most this often while
// nothing tells of a change.
constexpr Uint32 kAreaReadMs = 1000, kIdleReadMs = 250;
// SDL keeps the size it asked for when a manager refuses it without a word:
// once the window held still this long at another size, SDL takes that one.
constexpr Uint32 kSizeSettleMs = 500;

struct Place {
  ClientPlacer placer;
  ShownGeometry seen;  // the last read
  bool haveSeen = false, changed = false;
  Uint32 readAt = 0, areaAt = 0, sizeSince = 0;
  // The work area last read, and the screen it was read for.
  RECT area{}, areaOf{};
  bool haveArea = false;
  // The normal place: the client rectangle in screen coordinates.
  RECT normal{};
  bool haveNormal = false;
  // The client area as it last held still.
  RECT still{};
  bool haveStill = false;
};
Place g_place;
// The work area last read and its screen, for the desktop's metrics asked on
// other threads.
std::mutex g_areaMutex;
RECT g_lastArea{}, g_lastAreaOf{};

RECT LayerClient(const WindowInfo& info) {
  const RECT in = NonClientInsets(info.style, false);
  return {info.rect.left + in.left, info.rect.top + in.top, info.rect.right - in.right, info.rect.bottom - in.bottom};
}

RECT FromSdl(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The bounds of the monitor a client area is on (the one it overlaps most;
// a place off every monitor: the nearest).
RECT ScreenAround(const RECT& client) {
  const std::vector<RECT> monitors = DesktopMonitors();
  const int at = MonitorNearest(monitors, client);
  return at < 0 ? RECT{0, 0, 0, 0} : monitors[size_t(at)];
}

// The bounds of the monitor the window is on.
RECT ScreenOf(SDL_Window* sdl) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  return ScreenAround({x, y, x + std::max(w, 1), y + std::max(h, 1)});
}

// Without X11 (another video driver): what SDL knows.
ShownGeometry SdlGeometry(SDL_Window* sdl) {
  ShownGeometry g;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  g.client = {x, y, x + w, y + h};
  const Uint32 flags = SDL_GetWindowFlags(sdl);
  g.viewable = (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  g.state = (flags & SDL_WINDOW_FULLSCREEN) ? ShownState::kFullScreen
            : (flags & SDL_WINDOW_MAXIMIZED) ? ShownState::kMaximised
                                             : ShownState::kNormal;
  return g;
}

// The work area read anew, for the window thread's reads and the desktop's
// metrics asked on other threads.
RECT ReadArea(SDL_Window* sdl, const RECT& screen) {
  X11Handles x;
  const RECT area = GetX11Handles(sdl, &x) ? ReadWindowWorkArea(sdl, screen) : SdlUsableAreaOf(screen);
  g_place.areaAt = SDL_GetTicks();
  g_place.area = area;
  g_place.areaOf = screen;
  g_place.haveArea = true;
  std::lock_guard<std::mutex> lock(g_areaMutex);
  g_lastArea = area;
  g_lastAreaOf = screen;
  return area;
}

// The work area of a screen: read again when the last read is old, of
// another screen, or there was none.
RECT AreaOn(SDL_Window* sdl, const RECT& screen) {
  if (!g_place.haveArea || !(g_place.areaOf == screen) || SDL_GetTicks() - g_place.areaAt >= kAreaReadMs)
    return ReadArea(sdl, screen);
  return g_place.area;
}

// One read of the window; the work area again when the last read of it is
// old.
bool Read(SDL_Window* sdl, ShownGeometry* g) {
  const RECT screen = ScreenOf(sdl);
  if (Empty(screen)) return false;
  *g = g_place.seen;
  X11Handles x;
  if (!GetX11Handles(sdl, &x))
    *g = SdlGeometry(sdl);
  else if (!ReadShownGeometry(sdl, screen, g))
    return false;  // gone
  g->area = AreaOn(sdl, screen);
  const Uint32 now = SDL_GetTicks();
  g_place.seen = *g;
  g_place.haveSeen = true;
  g_place.readAt = now;
  return true;
}

// The client area asked for at the request's coordinates.
void Request(SDL_Window* sdl, POINT request) {
  if (!RequestClientMove(sdl, request)) SDL_SetWindowPosition(sdl, request.x, request.y);
}

bool NormalByProgram(const WindowInfo& info) { return !(info.style & (WS_MAXIMIZE | WS_MINIMIZE)); }

void NoteNormal(const WindowInfo& info, const ShownGeometry& g) {
  if (!g.viewable || g.state != ShownState::kNormal || !NormalByProgram(info)) return;
  g_place.normal = g.client;
  g_place.haveNormal = true;
}

// SDL's idea of the size follows the server's once the window held still at
// another size: a manager that refused a size without telling leaves SDL
// drawing for a window it does not have.
void FollowServerSize(SDL_Window* sdl, const ShownGeometry& g, bool same, Uint32 now) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  const int sw = g.client.right - g.client.left, sh = g.client.bottom - g.client.top;
  if (!g.viewable || !same || (w == sw && h == sh) || sw <= 0 || sh <= 0) {
    g_place.sizeSince = now;
    return;
  }
  if (now - g_place.sizeSince < kSizeSettleMs) return;
  SDL_SetWindowSize(sdl, sw, sh);
  g_place.sizeSince = now;
}

}  // namespace

void PlaceMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  const RECT client = LayerClient(info);
  if (sdl) {
    const int w = client.right - client.left, h = client.bottom - client.top;
    SDL_SetWindowResizable(sdl, (info.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    int sw = 0, sh = 0;
    SDL_GetWindowSize(sdl, &sw, &sh);
    if (sw != w || sh != h) SDL_SetWindowSize(sdl, w, h);
    g_place.sizeSince = SDL_GetTicks();
    ShownGeometry now;
    const bool read = Read(sdl, &now);
    // The place asked for is kept on the work area of the monitor it is on,
    // not of the one the window leaves.
    const RECT there = ScreenAround(client);
    if (read && !Empty(there)) now.area = AreaOn(sdl, there);
    if (NormalByProgram(info)) {
      const POINT request = g_place.placer.Ask({client.left, client.top}, w, h, read ? &now : nullptr, SDL_GetTicks());
      // Before its first show the manager takes the place from the hints.
      if (read && !now.viewable && !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN)) HintClientPlace(sdl, request);
      Request(sdl, request);
      // The layer's rectangle at the place kept on the screen (the caller
      // tells the window of the move).
      const POINT at = g_place.placer.Target();
      info.rect.right += at.x - client.left;
      info.rect.bottom += at.y - client.top;
      info.rect.left += at.x - client.left;
      info.rect.top += at.y - client.top;
    }
  }
  if (NormalByProgram(info)) {
    g_place.normal = LayerClient(info);
    g_place.haveNormal = true;
  }
}

void MainSdlWindowChanged() { g_place.changed = true; }

RECT MainSdlWindowClient(const WindowInfo& info) {
  return g_place.haveStill ? g_place.still : LayerClient(info);
}

void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  const Uint32 now = SDL_GetTicks();
  if (!g_place.changed && !g_place.placer.Settling() && now - g_place.readAt < kIdleReadMs) return;
  g_place.changed = false;
  const ShownGeometry before = g_place.seen;
  ShownGeometry g;
  if (!Read(sdl, &g)) return;
  // The layer's rectangle follows the client area once it holds still for
  // two reads: a manager's animation (of an iconify, a restore) shows the
  // client at places it only passes through.
  if (g.viewable && before == g) {
    g_place.still = g.client;
    g_place.haveStill = true;
    if (!(g.client == LayerClient(info)))
      MainWindowClientChanged(info, g.client, IsZoomed(info.self) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  }
  FollowServerSize(sdl, g, before == g, now);
  if (const std::optional<POINT> request = g_place.placer.Observe(g, now)) Request(sdl, *request);
  NoteNormal(info, g);
}

bool MainSdlWindowWorkArea(RECT* area) {
  SDL_Window* sdl = GetMainSdlWindow();
  HWND main = GetMainWindow();
  if (!sdl || !main) return false;
  // Another thread takes the area the window thread read last.
  if (GetWindowThreadId(main) != GetCurrentThreadId()) {
    std::lock_guard<std::mutex> lock(g_areaMutex);
    *area = g_lastArea;
    return !Empty(*area);
  }
  // Read again at most once a second: the dialogs ask for it at every frame.
  const RECT screen = ScreenOf(sdl);
  if (Empty(screen)) return false;
  *area = AreaOn(sdl, screen);
  return !Empty(*area);
}

bool MainSdlWindowWorkAreaOn(const RECT& screen, RECT* area) {
  SDL_Window* sdl = GetMainSdlWindow();
  HWND main = GetMainWindow();
  if (!sdl || !main || Empty(screen)) return false;
  if (GetWindowThreadId(main) != GetCurrentThreadId()) {
    std::lock_guard<std::mutex> lock(g_areaMutex);
    *area = g_lastArea;
    return g_lastAreaOf == screen && !Empty(*area);
  }
  *area = AreaOn(sdl, screen);
  return !Empty(*area);
}

RECT SdlUsableArea(int display) {
  SDL_Rect bounds{}, usable{};
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return {};
  const RECT screen = FromSdl(bounds);
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return screen;
  const RECT u = FromSdl(usable);
  const RECT met{std::max(u.left, screen.left), std::max(u.top, screen.top), std::min(u.right, screen.right),
                 std::min(u.bottom, screen.bottom)};
  return Empty(met) ? screen : met;
}

RECT SdlUsableAreaOf(const RECT& screen) {
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0 || !(FromSdl(bounds) == screen)) continue;
    const RECT area = SdlUsableArea(i);
    if (!Empty(area)) return area;
  }
  return screen;
}

void ForgetMainWindowPlace() {
  g_place = {};
  std::lock_guard<std::mutex> lock(g_areaMutex);
  g_lastArea = g_lastAreaOf = {};
}

BOOL GetNormalClientRect(HWND window, RECT* client) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !info->main || !client) return 0;
  *client = g_place.haveNormal ? g_place.normal : LayerClient(*info);
  // At its normal place the client area is where the X server shows it now:
  // a window manager may tell the window of a move it made after the window
  // already had a later event (a close asked right after the move).
  SDL_Window* sdl = GetMainSdlWindow();
  ShownGeometry g;
  if (sdl && !IsMainWindowFullScreen() && NormalByProgram(*info) && Read(sdl, &g) && g.viewable &&
      g.state == ShownState::kNormal)
    *client = g.client;
  return 1;
}

}  // namespace plat
