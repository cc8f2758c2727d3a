/*
 * Turns the origin and size of each Xinerama screen into a rectangle of edges, returning an empty
 * list at the first check that fails.
 */
#include "platform/window/x11/xinerama_screens.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

#include "platform/window/x11/x11_window.h"

namespace plat {

std::vector<RECT> ReadXineramaScreens(SDL_Window* window) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return {};
  int event = 0, error = 0;
  if (!XineramaQueryExtension(x.display, &event, &error) || !XineramaIsActive(x.display)) return {};
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(x.display, &count);
  std::vector<RECT> out;
  for (int i = 0; screens && i < count; ++i) {
    const XineramaScreenInfo& s = screens[i];
    // Right and bottom lie one past the last pixel: a screen 1920 wide at x 1920 spans 1920 to
    // 3840.
    if (s.width > 0 && s.height > 0) out.push_back({s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
  }
  if (screens) XFree(screens);
  return out;
}

}  // namespace plat
