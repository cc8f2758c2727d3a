#include "platform/window/desktop_areas.h"

#include <SDL.h>

#include <mutex>
#include <utility>

#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/xinerama_screens.h"

namespace plat {

namespace {

// What the window thread read, and SDL's displays then (the monitors are
// read again when SDL's change).
struct Read {
  Desktop desktop;
  std::vector<RECT> sdl;
  bool throughWindow = false;  // read through one of the program's windows
};

std::mutex g_mutex;  // guards both below
Read g_read;
Desktop g_virtual{{{0, 0, 1920, 1080}}, {{0, 0, 1920, 1080}}};

bool SdlVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0; }

RECT RectOf(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

// SDL's displays now (SDL's own list: no request to the server).
std::vector<RECT> SdlDisplays() {
  std::vector<RECT> out;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back(RectOf(r));
  }
  return out;
}

// SDL's usable part of each of its displays where it meets the display (the
// whole display where SDL cannot tell); a monitor SDL does not know: its
// bounds.
std::vector<RECT> SdlUsableAreas(const std::vector<RECT>& monitors) {
  std::vector<RECT> out;
  const int count = SDL_GetNumVideoDisplays();
  for (const RECT& monitor : monitors) {
    RECT area = monitor;
    for (int i = 0; i < count; ++i) {
      SDL_Rect bounds{}, usable{};
      if (SDL_GetDisplayBounds(i, &bounds) != 0 || !(RectOf(bounds) == monitor)) continue;
      if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && !Empty(Meet(RectOf(usable), monitor)))
        area = Meet(RectOf(usable), monitor);
      break;
    }
    out.push_back(area);
  }
  return out;
}

}  // namespace

void StartDesktop() {
  Read read;
  read.sdl = SdlDisplays();
  read.desktop.monitors = read.sdl;
  read.desktop.work = SdlUsableAreas(read.sdl);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_read = std::move(read);
}

void ReadDesktop(SDL_Window* through, bool areas) {
  if (!through || !SdlVideo()) return;
  Read read;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    read = g_read;
  }
  const std::vector<RECT> sdl = SdlDisplays();
  const bool monitors = !read.throughWindow || read.sdl != sdl;
  if (!monitors && !areas) return;
  if (monitors) {
    std::vector<RECT> x = ReadXineramaScreens(through);
    read.desktop.monitors = x.empty() ? sdl : std::move(x);
    read.sdl = sdl;
    read.throughWindow = true;
  }
  std::vector<RECT> work = ReadWindowWorkAreas(through, read.desktop.monitors);
  read.desktop.work = work.empty() ? SdlUsableAreas(read.desktop.monitors) : std::move(work);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_read = std::move(read);
}

Desktop DesktopNow() {
  if (!SdlVideo()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_virtual;
  }
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_read.desktop.monitors.empty()) return g_read.desktop;
  }
  // SDL's video started elsewhere than StartDesktop: its displays, whole.
  const std::vector<RECT> sdl = SdlDisplays();
  return {sdl, sdl};
}

void SetVirtualDesktop(int width, int height, const RECT& workArea, const std::vector<RECT>& otherMonitors) {
  Desktop d{{{0, 0, width, height}}, {workArea}};
  d.monitors.insert(d.monitors.end(), otherMonitors.begin(), otherMonitors.end());
  d.work.insert(d.work.end(), otherMonitors.begin(), otherMonitors.end());
  std::lock_guard<std::mutex> lock(g_mutex);
  g_virtual = std::move(d);
}

}  // namespace plat
