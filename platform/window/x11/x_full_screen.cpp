/*
 * Reads how the server shows the main window and sends the requests that keep it full screen.
 * ReadFullScreenView gathers geometry, manager state and overlap into one view, and
 * SendFullScreenStep turns a step into messages to the manager and requests on the client window.
 * Nothing is remembered between calls: each one fetches the X handles anew and does nothing, or
 * returns false, when there are none.
 */
#include "platform/window/x11/x_full_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>

#include "platform/window/full_screen_keeper.h"
#include "platform/window/monitors.h"
#include "platform/window/x11/running_copy.h"
#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/window_tree.h"
#include "platform/window/x11/x11_properties.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// _NET_WM_STATE's actions.
constexpr long kRemove = 0, kAdd = 1;
// The Motif hints' decorations item alone: none, or all.
constexpr long kMotifDecorations = 2;

// A window of this process, the top-level window itself or the client in
// its frame.
bool Ours(Display* display, Window top) {
  const int pid = int(::getpid());
  return FindInFrame(display, top, [&](unsigned long w) { return MadeByProcess(display, w, pid); }) != 0;
}

// Another program's window shown above `top` over any part of `area`.
bool Overlapped(Display* display, Window top, const RECT& area) {
  // The root's children come bottom to top, so whatever follows `top` lies above it. If `top` is
  // not among them, nothing counts as above and the answer is false.
  const std::vector<unsigned long> stack = ChildrenOf(display, DefaultRootWindow(display));
  bool above = false;
  for (unsigned long w : stack) {
    if (w == top) {
      above = true;
      continue;
    }
    // A top-level window's place is the root's, its border's corner.
    XWindowAttributes a{};
    if (!above || !XGetWindowAttributes(display, Window(w), &a)) continue;
    // The size leaves the border out, so both sides of it are added: x 10, width 100 and border 2
    // reach to 114.
    const RECT r{a.x, a.y, a.x + a.width + 2 * a.border_width, a.y + a.height + 2 * a.border_width};
    // An InputOnly window shows nothing and so covers nothing. Ours comes last, so the frame is
    // searched only for windows that do overlap.
    if (a.map_state == IsViewable && a.c_class == InputOutput && !Empty(Meet(r, area)) && !Ours(display, Window(w)))
      return true;
  }
  return false;
}

void SetDecorations(Display* display, Window window, long decorations) {
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // The first item flags which of the others count, here the decorations alone. The array is of
  // longs because Xlib reads 32-bit format items as longs, also where a long has 64 bits.
  const long items[5] = {kMotifDecorations, 0, decorations, 0, 0};
  XChangeProperty(display, window, hints, hints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(items), 5);
}

}  // namespace

bool ManagerTakesFullScreen(SDL_Window* sdl) {
  X11Handles x;
  return GetX11Handles(sdl, &x) && WindowManagerRunning(x.display) &&
         ManagerSupports(x.display, "_NET_WM_STATE_FULLSCREEN");
}

bool ReadFullScreenView(SDL_Window* sdl, const std::vector<RECT>& monitors, FullScreenView* out) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return false;
  // The client area, its frame and whether it is shown, as the windowed
  // reads take them (a frame named believable on the desktop as a whole).
  RECT desktop{};
  // The box around all monitors: {0,0,1920,1080} and {1920,0,3200,1024} give {0,0,3200,1080}. An
  // empty box marks that none was taken yet.
  for (const RECT& m : monitors)
    desktop = desktop == RECT{} ? m
                                : RECT{std::min(desktop.left, m.left), std::min(desktop.top, m.top),
                                       std::max(desktop.right, m.right), std::max(desktop.bottom, m.bottom)};
  ShownGeometry g;
  if (!ReadShownGeometry(sdl, desktop, &g)) return false;
  Display* display = x.display;
  const Window client = Window(x.window);
  X11ErrorTrap trap(display);
  FullScreenView v;
  v.client = g.client;
  const int at = MonitorNearest(monitors, v.client);
  v.monitor = at >= 0 ? monitors[size_t(at)] : v.client;
  v.viewable = g.viewable;
  v.framed = g.frame.Known();
  // Both states, where the manager holds both.
  const std::vector<unsigned long> state = XWindowItems(display, client, "_NET_WM_STATE", XA_ATOM);
  v.stateFullScreen = XAtomListed(display, state, "_NET_WM_STATE_FULLSCREEN");
  v.maximised = XAtomListed(display, state, "_NET_WM_STATE_MAXIMIZED_VERT") ||
                XAtomListed(display, state, "_NET_WM_STATE_MAXIMIZED_HORZ");
  // The stack lists only the root's children, so the frame is looked for there, not the client
  // inside it.
  v.overlapped = v.viewable && Overlapped(display, Window(FrameOf(display, client)), v.monitor);
  // One failed read discards the whole view and leaves *out untouched, so no half-read state is
  // judged.
  if (trap.Errors() != 0) return false;
  *out = v;
  return true;
}

void SendFullScreenStep(SDL_Window* sdl, const FullScreenStep& step) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return;
  Display* display = x.display;
  const Window client = Window(x.window);
  const auto atom = [&](const char* name) { return long(XInternAtom(display, name, False)); };
  // Both directions go in one message; the closing 1 names a normal application as the source.
  if (step.dropMaximised)
    AskManager(display, client, "_NET_WM_STATE",
               {kRemove, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
  if (step.askState) AskManager(display, client, "_NET_WM_STATE", {kAdd, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1});
  X11ErrorTrap trap(display);
  if (step.undecorate) SetDecorations(display, client, 0);
  if (step.cover) {
    XWindowChanges c{};
    c.x = step.cover->left;
    c.y = step.cover->top;
    c.width = step.cover->right - step.cover->left;
    c.height = step.cover->bottom - step.cover->top;
    c.stack_mode = Above;
    // X refuses a width or height of zero, and a negative one would turn into a huge unsigned
    // size. Such a cover sends nothing, not even the raise.
    if (c.width > 0 && c.height > 0)
      XConfigureWindow(display, client, CWX | CWY | CWWidth | CWHeight | CWStackMode, &c);
  } else if (step.raise) {
    XRaiseWindow(display, client);
  }
  XFlush(display);
}

void AskDecorationBack(SDL_Window* sdl) {
  X11Handles x;
  if (!GetX11Handles(sdl, &x)) return;
  X11ErrorTrap trap(x.display);
  SetDecorations(x.display, Window(x.window), 1);
  XFlush(x.display);
}

}  // namespace plat
