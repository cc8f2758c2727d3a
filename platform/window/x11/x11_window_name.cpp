/*
 * Sets a window's title through SDL, then replaces the WM_NAME on the window with one Xlib encodes
 * from the title SDL holds.
 */
#include "platform/window/window_system.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window/x11/x11_window.h"

namespace plat {

void SetVideoWindowTitle(SDL_Window* window, const char* utf8) {
  if (!window) return;
  SDL_SetWindowTitle(window, utf8 ? utf8 : "");
  // Has to follow SDL's call: it reads the title back from SDL and overwrites the property written
  // there.
  WriteWindowName(window);
}

void WriteWindowName(SDL_Window* window) {
  X11Handles x;
  if (!GetX11Handles(window, &x)) return;
  const char* title = SDL_GetWindowTitle(window);
  char* list[] = {const_cast<char*>(title ? title : "")};
  XTextProperty name{};
  if (Xutf8TextListToTextProperty(x.display, list, 1, XStdICCTextStyle, &name) != Success) return;
  XSetTextProperty(x.display, x.window, &name, XA_WM_NAME);
  XFree(name.value);
  XFlush(x.display);
}

}  // namespace plat
