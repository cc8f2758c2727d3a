#include "platform/window/x11/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>

#include "platform/window/window_system.h"
#include "platform/window/x11/running_copy.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

std::atomic<int> g_outsideOwner{0};

}  // namespace

void SetOutsideOwnerProcess(int process) { g_outsideOwner = process; }

unsigned long OutsideOwnerOn(Display* display) {
  const int process = g_outsideOwner.load();
  return process > 0 ? RunningCopysWindow(display, process) : 0;
}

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

bool MakeDialogWindow(SDL_Window* window, SDL_Window* owner) {
  X11Handles w, o;
  if (!GetX11Handles(window, &w)) return false;
  const bool owned = owner && GetX11Handles(owner, &o) && o.display == w.display;
  X11ErrorTrap trap(w.display);
  const unsigned long outside = owner ? 0 : OutsideOwnerOn(w.display);
  // SDL typed it a normal window as it made it: the type is replaced, a
  // list of one.
  const Atom dialog = XInternAtom(w.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(w.display, Window(w.window), XInternAtom(w.display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
  // SDL makes a window transient for the root window where the server
  // knows no Motif hints yet (its stand-in for a window with borders): a
  // dialog of no window is transient for none, or for the outside window
  // it belongs to.
  if (owned || outside)
    XSetTransientForHint(w.display, Window(w.window), owned ? Window(o.window) : Window(outside));
  else
    XDeleteProperty(w.display, Window(w.window), XA_WM_TRANSIENT_FOR);
  return trap.Errors() == 0 && (owned || !owner);
}

bool PassFocusToModal(SDL_Window* owner, SDL_Window* modal) {
  X11Handles o, m;
  if (!GetX11Handles(owner, &o) || !GetX11Handles(modal, &m) || o.display != m.display) return false;
  X11ErrorTrap trap(m.display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m.display, &focus, &revert);
  if (focus != Window(o.window)) return false;  // gone on since, to another window
  XWindowAttributes a{};
  if (!XGetWindowAttributes(m.display, Window(m.window), &a) || a.map_state != IsViewable) return false;
  // A program may move the focus it holds between its own windows; when
  // the modal window goes, it falls back to the frame around it, and the
  // manager gives it on by its rules.
  XSetInputFocus(m.display, Window(m.window), RevertToParent, CurrentTime);
  XFlush(m.display);
  return trap.Errors() == 0;
}

}  // namespace plat
