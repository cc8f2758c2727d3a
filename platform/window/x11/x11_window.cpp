#include "platform/window/x11/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/window/x11/x_errors.h"

namespace plat {

bool GetX11Handles(SDL_Window* window, X11Handles* out) {
  if (!window || !out) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  return out->display != nullptr;
}

bool PointerOnScreen(SDL_Window* window, int* x, int* y) {
  X11Handles x11;
  if (!GetX11Handles(window, &x11)) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x11.display, DefaultRootWindow(x11.display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
    return false;  // on another screen of the display
  *x = rootX;
  *y = rootY;
  return true;
}

bool MakeModalFor(SDL_Window* window, SDL_Window* owner) {
  X11Handles w, o;
  if (!GetX11Handles(window, &w) || !GetX11Handles(owner, &o) || w.display != o.display) return false;
  X11ErrorTrap trap(w.display);
  XSetTransientForHint(w.display, w.window, o.window);
  // Read by the window manager when the window is mapped: added to the
  // states SDL set (none for a window shown as it is).
  const Atom state = XInternAtom(w.display, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(w.display, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(w.display, w.window, state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&modal), 1);
  return trap.Errors() == 0;
}

}  // namespace plat
