// The desktop as the game measures it: fixed frame metrics, the screen and its
// work area from SDL (or the virtual desktop), its monitors, the depth and the
// cursor.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/core/threads.h"
#include "platform/video/display.h"
#include "platform/window/display_probe.h"
#include "platform/window/main_window.h"
#include "platform/window/main_window_place.h"
#include "platform/window/monitors.h"
#include "platform/window/window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/xinerama_screens.h"

namespace plat {

namespace {

std::mutex g_mutex;
int g_virtualWidth = 1920, g_virtualHeight = 1080;
RECT g_virtualWork{0, 0, 1920, 1080};
std::vector<RECT> g_virtualMonitors{{0, 0, 1920, 1080}};
POINT g_cursor{0, 0};
// The X server's monitors as last read, and SDL's displays then: read again
// when SDL's change.
struct XMonitors {
  bool read = false;
  std::vector<RECT> sdl, x;
};
XMonitors g_xMonitors;

bool SdlVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0; }

void Screen(int* w, int* h) {
  SDL_Rect r;
  if (SdlVideo() && SDL_GetDisplayBounds(0, &r) == 0) {
    *w = r.w;
    *h = r.h;
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  *w = g_virtualWidth;
  *h = g_virtualHeight;
}

// The main window's screen as the window layer reads it; before there is
// one, the first screen as SDL tells it.
RECT WorkArea() {
  RECT area{};
  if (SdlVideo() && MainSdlWindowWorkArea(&area)) return area;
  if (SdlVideo()) area = SdlUsableArea(0);
  if (area.right > area.left && area.bottom > area.top) return area;
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_virtualWork;
}

std::vector<RECT> SdlDisplays() {
  std::vector<RECT> out;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
  }
  return out;
}

bool OnWindowThread() {
  HWND main = GetMainWindow();
  return main && GetWindowThreadId(main) == GetCurrentThreadId();
}

HMONITOR PickMonitor(const RECT& rect, DWORD flags) {
  const std::vector<RECT> monitors = DesktopMonitors();
  int at = MonitorOverlapping(monitors, rect);
  if (at < 0 && flags == MONITOR_DEFAULTTOPRIMARY && !monitors.empty()) at = 0;
  if (at < 0 && flags == MONITOR_DEFAULTTONEAREST) at = MonitorNearest(monitors, rect);
  return at < 0 ? nullptr : reinterpret_cast<HMONITOR>(intptr_t(at) + 1);
}

// The work area of a monitor (its bounds): as the window thread reads it,
// else SDL's usable part of the display with those bounds, else the whole.
RECT WorkAreaOn(const RECT& screen, bool primary) {
  if (!SdlVideo()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return primary ? g_virtualWork : screen;
  }
  RECT area{};
  return MainSdlWindowWorkAreaOn(screen, &area) ? area : SdlUsableAreaOf(screen);
}

}  // namespace

std::vector<RECT> DesktopMonitors() {
  if (!SdlVideo()) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_virtualMonitors;
  }
  const std::vector<RECT> sdl = SdlDisplays();
  SDL_Window* window = GetMainSdlWindow();
  bool stale;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    stale = !g_xMonitors.read || g_xMonitors.sdl != sdl;
  }
  // SDL's connection is the window thread's.
  if (stale && window && OnWindowThread()) {
    std::vector<RECT> x = ReadXineramaScreens(window);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_xMonitors = {true, sdl, std::move(x)};
    stale = false;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!stale && !g_xMonitors.x.empty()) return g_xMonitors.x;
  return sdl;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  return PickMonitor({point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  // An empty rectangle counts as its corner.
  const RECT r{rect->left, rect->top, std::max(rect->right, rect->left + 1), std::max(rect->bottom, rect->top + 1)};
  return PickMonitor(r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  const intptr_t index = reinterpret_cast<intptr_t>(monitor) - 1;
  const std::vector<RECT> monitors = DesktopMonitors();
  if (!info || index < 0 || index >= intptr_t(monitors.size())) return 0;
  info->rcMonitor = monitors[size_t(index)];
  info->rcWork = WorkAreaOn(info->rcMonitor, index == 0);
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return 1;
}

int GetSystemMetrics(int index) {
  // The frame of the classic window look the game's layout arithmetic expects.
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYMENU: return 19;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      int w, h;
      Screen(&w, &h);
      return index == SM_CXSCREEN ? w : h;
    }
    case SM_CXFULLSCREEN: {
      RECT r = WorkArea();
      return r.right - r.left;
    }
    case SM_CYFULLSCREEN: {
      RECT r = WorkArea();
      return r.bottom - r.top - GetSystemMetrics(SM_CYCAPTION);
    }
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETWORKAREA || !data) return 0;
  *static_cast<RECT*>(data) = WorkArea();
  return 1;
}

bool OpenSdlVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  DisplayFailure failure;
  if (!ProbeDisplay(failure)) {
    SetLastDisplayFailure(failure);
    SDL_SetError("%s", DescribeDisplayFailure(failure).c_str());
    return false;
  }
  failure.problem = DisplayProblem::Other;
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  EndDisplayProbe();
  if (started != 0) {
    failure.detail = SDL_GetError();
    SetLastDisplayFailure(failure);
    return false;
  }
  const char* driver = UnseenVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display is reachable");
    failure.detail = SDL_GetError();
    SetLastDisplayFailure(failure);
    return false;
  }
  // No X protocol error ends the game (SDL's handler passes them on to
  // Xlib's, which ends the process).
  const char* running = SDL_GetCurrentVideoDriver();
  if (running && SDL_strcmp(running, "x11") == 0) InstallXErrorHandler();
  SetLastDisplayFailure({});
  return true;
}

const char* UnseenVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) ? driver : nullptr;
}

bool OpenDesktop() { return OpenSdlVideo(); }

int GetDesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (SdlVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    const int bpp = int(SDL_BITSPERPIXEL(mode.format));
    // X servers report 24-bit depth for what the game knows as 32-bit colour.
    return bpp == 24 ? 32 : bpp;
  }
  return GetDisplayInfo().desktopBpp;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return 0;
  if (SdlVideo() && GetMainSdlWindow()) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = {x, y};
    return 1;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  *point = g_cursor;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cursor = {x, y};
  }
  // The real cursor only moves when the point lies over the game window.
  SDL_Window* window = GetMainSdlWindow();
  if (SdlVideo() && window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    if (x >= wx && y >= wy && x < wx + ww && y < wy + wh) SDL_WarpMouseInWindow(window, x - wx, y - wy);
  }
  return 1;
}

void ShowCursorOverWindow(bool show) {
  if (SdlVideo()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SetVirtualDesktop(int width, int height, const RECT& workArea, const std::vector<RECT>& otherMonitors) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_virtualWidth = width;
  g_virtualHeight = height;
  g_virtualWork = workArea;
  g_virtualMonitors = {{0, 0, width, height}};
  g_virtualMonitors.insert(g_virtualMonitors.end(), otherMonitors.begin(), otherMonitors.end());
}

}  // namespace plat
