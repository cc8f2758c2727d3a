// The desktop as the game measures it: fixed frame metrics, the screen, its
// monitors and work areas (desktop_areas.h), the depth and the cursor.
#include <SDL.h>

#include <cstdint>
#include <mutex>

#include "platform/video/display.h"
#include "platform/window/desktop_areas.h"
#include "platform/window/display_probe.h"
#include "platform/window/main_window.h"
#include "platform/window/main_window_place.h"
#include "platform/window/window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

// Guards g_cursor alone; the desktop copies come from DesktopNow, which takes a lock of its own.
std::mutex g_mutex;
// The point SetCursorPos was last given, in desktop coordinates. GetCursorPos answers with it
// while there is no SDL video or no main window.
POINT g_cursor{0, 0};

bool SdlVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0; }

// The main window's monitor's work area; before there is one, the primary
// monitor's.
RECT WorkArea() {
  RECT area{};
  if (SdlVideo() && MainSdlWindowWorkArea(&area)) return area;
  return DesktopNow().WorkArea(0);
}

// An index below zero means no monitor was found. The handle is the index plus one, so that
// monitor 0 does not come out as a null handle: index 1 becomes handle 2, and GetMonitorInfo takes
// the one off again. With neither default flag a miss stays null.
HMONITOR PickMonitor(const Desktop& desktop, int overlapping, int nearest, DWORD flags) {
  int at = overlapping;
  if (at < 0 && flags == MONITOR_DEFAULTTOPRIMARY && !desktop.monitors.empty()) at = 0;
  if (at < 0 && flags == MONITOR_DEFAULTTONEAREST) at = nearest;
  return at < 0 ? nullptr : reinterpret_cast<HMONITOR>(intptr_t(at) + 1);
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // Both searches run on one copy, so their indices belong to the same list even if the window
  // thread replaces the desktop meanwhile.
  const Desktop desktop = DesktopNow();
  return PickMonitor(desktop, MonitorOverlapping(desktop.monitors, point), MonitorNearest(desktop.monitors, point),
                     flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  // An empty rectangle counts as its corner.
  if (Empty(*rect)) return MonitorFromPoint({rect->left, rect->top}, flags);
  const Desktop desktop = DesktopNow();
  return PickMonitor(desktop, MonitorOverlapping(desktop.monitors, *rect), MonitorNearest(desktop.monitors, *rect),
                     flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  // A null handle becomes -1 and is refused below. The index is checked against a fresh copy of
  // the desktop, as the list may have become shorter since the handle was given.
  const intptr_t index = reinterpret_cast<intptr_t>(monitor) - 1;
  const Desktop desktop = DesktopNow();
  if (!info || index < 0 || index >= intptr_t(desktop.monitors.size())) return 0;
  info->rcMonitor = desktop.monitors[size_t(index)];
  info->rcWork = desktop.WorkArea(int(index));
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
      const Desktop desktop = DesktopNow();
      const RECT r = desktop.monitors.empty() ? RECT{} : desktop.monitors[0];
      return index == SM_CXSCREEN ? r.right - r.left : r.bottom - r.top;
    }
    case SM_CXFULLSCREEN: {
      RECT r = WorkArea();
      return r.right - r.left;
    }
    case SM_CYFULLSCREEN: {
      RECT r = WorkArea();
      // The caption is taken off the work area's height: 1080 rows leave 1080 - 19 = 1061.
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

// Returns true at once when video already runs. Otherwise the display is probed before SDL starts,
// and a failure is kept for LastDisplayFailure as well as in SDL's error text.
bool OpenSdlVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  DisplayFailure failure;
  if (!ProbeDisplay(failure)) {
    SetLastDisplayFailure(failure);
    // The text may hold the server's own words, so it goes in as an argument, where a percent sign
    // is not read as a format.
    SDL_SetError("%s", DescribeDisplayFailure(failure).c_str());
    return false;
  }
  failure.problem = DisplayProblem::Other;
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The probe's connection is closed only after SDL has tried to open its own, and on failure too,
  // so it does not stay open.
  EndDisplayProbe();
  if (started != 0) {
    failure.detail = SDL_GetError();
    SetLastDisplayFailure(failure);
    return false;
  }
  const char* driver = UnseenVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // SDL can start with a driver that shows nothing. That counts as success only when
  // SDL_VIDEODRIVER names that driver: "dummy" running with the variable unset is shut down again
  // and reported as a failure.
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
  // Needs SDL's video running, as it reads SDL's displays.
  StartDesktop();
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
  // With a main window the real pointer is reported, even where SetCursorPos stored a point
  // outside the window and left the pointer alone.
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
    // The right and bottom edges are outside: a window at x 100, 800 wide, takes 100 to 899. The
    // warp wants window coordinates, so 899 becomes 799.
    if (x >= wx && y >= wy && x < wx + ww && y < wy + wh) SDL_WarpMouseInWindow(window, x - wx, y - wy);
  }
  return 1;
}

void ShowCursorOverWindow(bool show) {
  if (SdlVideo()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat
