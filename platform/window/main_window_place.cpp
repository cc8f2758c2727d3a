#include "platform/window/main_window_place.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/threads.h"
#include "platform/window/client_place.h"
#include "platform/window/desktop_areas.h"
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

// The window thread's alone.
struct Place {
  ClientPlacer placer;    // the one decision: where the window goes
  GeometrySampler reads;  // when the window is read, and what the reads told
  // The normal place: the client rectangle in screen coordinates.
  std::optional<RECT> normal;
  // Where the window is: the place last asked for, or the client area as
  // SDL last knew it at a read.
  std::optional<RECT> at;
  // The frame was asked of the manager before the first show.
  bool frameAsked = false;
};
Place g_place;

// What other threads may know of it: the window thread's copy, made after
// each change.
struct Seen {
  std::optional<RECT> normal, at;
};
std::mutex g_seenMutex;
Seen g_seen;

void Publish() {
  std::lock_guard<std::mutex> lock(g_seenMutex);
  g_seen = {g_place.normal, g_place.at};
}

Seen SeenNow() {
  std::lock_guard<std::mutex> lock(g_seenMutex);
  return g_seen;
}

RECT LayerClient(const WindowInfo& info) {
  const RECT in = NonClientInsets(info.style, false);
  return {info.rect.left + in.left, info.rect.top + in.top, info.rect.right - in.right, info.rect.bottom - in.bottom};
}

// The client area as SDL knows it (a point where it has no size yet).
RECT SdlClient(SDL_Window* sdl) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &w, &h);
  return {x, y, x + std::max(w, 1), y + std::max(h, 1)};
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

// What the server shows of the window now on the monitor given (its
// bounds), the work area left empty; nothing kept. False when it cannot be
// read.
bool ReadNow(SDL_Window* sdl, const RECT& screen, ShownGeometry* g) {
  if (Empty(screen)) return false;
  *g = {};
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) {
    *g = SdlGeometry(sdl);
    return true;
  }
  return ReadShownGeometry(sdl, screen, g);  // false: gone
}

// A read for the sampler at `now` (the time every decision on it takes),
// with the work area read anew when due; false when the window cannot be
// read. `same`: as the read before.
bool Sample(SDL_Window* sdl, Uint32 now, ShownGeometry* g, bool* same) {
  ReadDesktop(sdl, g_place.reads.AreaDue());
  const Desktop desktop = DesktopNow();
  const RECT at = SdlClient(sdl);
  if (!ReadNow(sdl, desktop.MonitorAround(at), g)) return false;
  g->area = desktop.WorkAreaAround(at);
  g_place.at = at;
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

void MainSdlWindowMade(SDL_Window* sdl) {
  ReadDesktop(sdl, true);
  g_place.at = SdlClient(sdl);
  Publish();
}

RECT MainSdlWindowMonitor(SDL_Window* sdl) { return DesktopNow().MonitorAround(SdlClient(sdl)); }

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
      const RECT screen = MainSdlWindowMonitor(sdl);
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
    const RECT there = DesktopNow().WorkAreaAround(client);
    if (read && !Empty(there)) now.area = there;
    g_place.at = client;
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
  Publish();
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
  Publish();
}

void NoteMainSdlWindowPlace(SDL_Window* sdl, const WindowInfo& info) {
  ShownGeometry g;
  if (!sdl || IsMainWindowFullScreen() || !NormalByProgram(info) || !ReadNow(sdl, MainSdlWindowMonitor(sdl), &g) ||
      !Normal(g))
    return;
  g_place.normal = g.client;
  Publish();
}

bool MainSdlWindowWorkArea(RECT* area) {
  if (!GetMainSdlWindow() || !GetMainWindow()) return false;
  const Seen seen = SeenNow();
  if (!seen.at) return false;
  *area = DesktopNow().WorkAreaAround(*seen.at);
  return !Empty(*area);
}

void ForgetMainWindowPlace() {
  g_place = {};
  Publish();
}

BOOL GetNormalClientRect(HWND window, RECT* client) {
  WindowInfo* info = FindWindowInfo(window);
  if (!info || !info->main || !client) return 0;
  *client = SeenNow().normal.value_or(LayerClient(*info));
  return 1;
}

}  // namespace plat
