#include "platform/window/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat {

namespace {

// The trap in force (one thread uses the connection) and its count.
int g_trapped = 0;

int CountError(Display*, XErrorEvent*) {
  ++g_trapped;
  return 0;
}

using Handler = int (*)(Display*, XErrorEvent*);

// The window a window's property names, 0 when it names none.
Window NamedWindow(Display* display, Window of, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
          Success &&
      data && type == XA_WINDOW && format == 32 && items == 1)
    named = Window(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return named;
}

}  // namespace

bool GetX11Handles(SDL_Window* window, X11Handles* out) {
  if (!window || !out) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  return out->display != nullptr;
}

X11ErrorTrap::X11ErrorTrap(Display* display) : m_display(display) {
  XSync(m_display, False);
  g_trapped = 0;
  m_previous = reinterpret_cast<int (*)(Display*, void*)>(XSetErrorHandler(CountError));
}

X11ErrorTrap::~X11ErrorTrap() {
  XSync(m_display, False);
  XSetErrorHandler(reinterpret_cast<Handler>(m_previous));
}

int X11ErrorTrap::Errors() {
  XSync(m_display, False);
  return g_trapped;
}

bool WindowManagerRunning(Display* display) {
  if (!display) return false;
  X11ErrorTrap trap(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window wm = NamedWindow(display, DefaultRootWindow(display), check);
  // A window manager that ended leaves its property behind: the window it
  // names is gone then (an error) or no longer names itself.
  return wm != 0 && NamedWindow(display, wm, check) == wm && trap.Errors() == 0;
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
