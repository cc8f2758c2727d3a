#include "platform/window/main_window_place.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/threads.h"
#include "platform/window/client_place.h"
#include "platform/window/geometry_sampler.h"
#include "platform/window/main_window.h"
#include "platform/window/monitors.h"
#include "platform/window/window_internal.h"
#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/x11_window.h"

namespace plat {

namespace {

// SDL keeps the size it asked for when a manager refuses it without a word:
// once the window held still this long at another size, SDL takes that one.
constexpr Uint32 kSizeSettleMs = 500;

struct Place {
  ClientPlacer placer;    // the one decision: where the window goes
  GeometrySampler reads;  // when the window is read, and what the reads told
  // The normal place: the client rectangle in screen coordinates.
  std::optional<RECT> normal;
  // The frame was asked of the manager before the first show.
  bool frameAsked = false;
};
Place g_place;
// The work area last read and the screen it was read for: the window
// thread's, and the desktop's metrics asked on other threads.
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

// The work area of a screen read anew, kept with its screen.
RECT ReadArea(SDL_Window* sdl, const RECT& screen) {
  X11Handles x;
  const RECT area = GetX11Handles(sdl, &x) ? ReadWindowWorkArea(sdl, screen) : SdlUsableAreaOf(screen);
  std::lock_guard<std::mutex> lock(g_areaMutex);
  g_lastArea = area;
  g_lastAreaOf = screen;
  return area;
}

// The work area of a screen: the one last read when it was of that screen
// and nothing told of a change since, else read anew.
RECT AreaOn(SDL_Window* sdl, const RECT& screen) {
  {
    std::lock_guard<std::mutex> lock(g_areaMutex);
    if (!g_place.reads.AreaDue() && g_lastAreaOf == screen) return g_lastArea;
  }
  return ReadArea(sdl, screen);
}

// What the server shows of the window now, with the work area last read;
// nothing kept. False when it cannot be read.
bool ReadNow(SDL_Window* sdl, ShownGeometry* g) {
  const RECT screen = ScreenOf(sdl);
  if (Empty(screen)) return false;
  *g = g_place.reads.Last().value_or(ShownGeometry{});
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) {
    const RECT area = g->area;
    *g = SdlGeometry(sdl);
    g->area = area;
    return true;
  }
  return ReadShownGeometry(sdl, screen, g);  // false: gone
}

// A read for the sampler at `now` (the time every decision on it takes),
// with the work area read anew when due; false when the window cannot be
// read. `same`: as the read before.
bool Sample(SDL_Window* sdl, Uint32 now, ShownGeometry* g, bool* same) {
  if (!ReadNow(sdl, g)) return false;
  g->area = AreaOn(sdl, ScreenOf(sdl));
  *same = g_place.reads.Take(*g, now);
  return true;
}

// The client area asked for at the request's coordinates.
void Request(SDL_Window* sdl, POINT request) {
  if (!RequestClientMove(sdl, request)) SDL_SetWindowPosition(sdl, request.x, request.y);
}

bool NormalByProgram(const WindowInfo& info) { return !(info.style & (WS_MAXIMIZE | WS_MINIMIZE)); }
bool Normal(const ShownGeometry& g) { return g.viewable && g.state == ShownState::kNormal; }

// SDL's idea of the size follows the server's once the window held still at
// another size: a manager that refused a size without telling leaves SDL
// drawing for a window it does not have.
void FollowServerSize(SDL_Window* sdl, const ShownGeometry& g, Uint32 now) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  const int sw = g.client.right - g.client.left, sh = g.client.bottom - g.client.top;
  if (!g.viewable || (w == sw && h == sh) || sw <= 0 || sh <= 0 || g_place.reads.HeldFor(now) < kSizeSettleMs) return;
  SDL_SetWindowSize(sdl, sw, sh);
  g_place.reads.Restart(now);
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
    const bool shownBefore = (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) != 0;
    if (!shownBefore && !g_place.frameAsked) {
      g_place.frameAsked = true;
      const RECT screen = ScreenOf(sdl);
      if (!Empty(screen)) AskFrameBeforeShow(sdl, screen);
    }
    // A place asked for: the work area read with it.
    g_place.reads.Tell();
    ShownGeometry now;
    bool same = false;
    const Uint32 askedAt = SDL_GetTicks();
    const bool read = Sample(sdl, askedAt, &now, &same);
    g_place.reads.Restart(askedAt);
    // The place asked for is kept on the work area of the monitor it is on,
    // not of the one the window leaves.
    const RECT there = ScreenAround(client);
    if (read && !Empty(there)) now.area = AreaOn(sdl, there);
    if (NormalByProgram(info)) {
      const POINT request = g_place.placer.Ask({client.left, client.top}, w, h, read ? &now : nullptr, askedAt);
      // Before its first show the manager takes the place from the hints.
      if (read && !now.viewable && !shownBefore) HintClientPlace(sdl, request);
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
  if (NormalByProgram(info)) g_place.normal = LayerClient(info);
}

void MainSdlWindowChanged() { g_place.reads.Tell(); }

RECT MainSdlWindowClient(const WindowInfo& info) {
  return g_place.reads.Still().value_or(LayerClient(info));
}

void SettleMainSdlWindow(SDL_Window* sdl, WindowInfo& info) {
  const Uint32 now = SDL_GetTicks();
  if (!g_place.reads.Due(now, g_place.placer.Settling())) return;
  ShownGeometry g;
  bool same = false;
  if (!Sample(sdl, now, &g, &same)) return;
  // The layer's rectangle follows the client area once it holds still for
  // two reads.
  if (same && g.viewable && !(g.client == LayerClient(info)))
    MainWindowClientChanged(info, g.client, IsZoomed(info.self) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  FollowServerSize(sdl, g, now);
  if (const std::optional<POINT> request = g_place.placer.Observe(g, now)) {
    Request(sdl, *request);
    g_place.reads.Restart(now);
  }
  if (Normal(g) && NormalByProgram(info)) g_place.normal = g.client;
}

bool MainSdlWindowWorkArea(RECT* area) {
  SDL_Window* sdl = GetMainSdlWindow();
  HWND main = GetMainWindow();
  if (!sdl || !main) return false;
  // Another thread, or the window thread once its reads took the area (the
  // dialogs ask at every frame): the area read last. Before any, read now.
  if (GetWindowThreadId(main) != GetCurrentThreadId() || g_place.reads.Last()) {
    std::lock_guard<std::mutex> lock(g_areaMutex);
    *area = g_lastArea;
    return !Empty(*area);
  }
  const RECT screen = ScreenOf(sdl);
  if (Empty(screen)) return false;
  *area = ReadArea(sdl, screen);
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
  *client = g_place.normal.value_or(LayerClient(*info));
  // At its normal place the client area is where the X server shows it now:
  // a window manager may tell the window of a move it made after the window
  // already had a later event (a close asked right after the move). Read
  // for the answer alone: the window thread's reads go on as they were.
  SDL_Window* sdl = GetMainSdlWindow();
  ShownGeometry g;
  if (sdl && !IsMainWindowFullScreen() && NormalByProgram(*info) && ReadNow(sdl, &g) && Normal(g))
    *client = g.client;
  return 1;
}

}  // namespace plat
