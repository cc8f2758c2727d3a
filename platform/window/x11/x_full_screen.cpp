#include "platform/window/x11/x_full_screen.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

bool CoverDisplayWithoutManager(SDL_Window* sdl) {
  X11Handles x11;
  if (!GetX11Handles(sdl, &x11)) return false;
  if (WindowManagerRunning(x11.display) && ManagerSupports(x11.display, "_NET_WM_STATE_FULLSCREEN")) return false;
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl)), &display) != 0 || display.w <= 0 ||
      display.h <= 0)
    return false;
  X11ErrorTrap trap(x11.display);
  XMoveResizeWindow(x11.display, Window(x11.window), display.x, display.y, unsigned(display.w), unsigned(display.h));
  XRaiseWindow(x11.display, Window(x11.window));
  XFlush(x11.display);
  return trap.Errors() == 0;
}

}  // namespace plat
