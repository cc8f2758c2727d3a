#include "platform/window/x11/window_watch.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

struct Watched {
  SDL_Window* sdl = nullptr;
  Window x = 0;  // the X window SDL had when the watch last looked
  SDL_Window* owner = nullptr;
  bool dialog = false;  // made a dialog for owner
  bool gone = false;
  // The keys reach the window (the focus on it, or following the pointer
  // into it), and what KeyFocusChanged told last.
  bool keysHere = false;
  bool keysTold = false;
};

// The watched windows, each once.
class Registry {
 public:
  Watched* Find(SDL_Window* sdl) {
    for (Watched& w : m_watched)
      if (w.sdl == sdl) return &w;
    return nullptr;
  }
  void Add(const Watched& w) { m_watched.push_back(w); }
  // The window's entries taken out, handed back.
  std::vector<Watched> Erase(SDL_Window* sdl) {
    std::vector<Watched> removed;
    for (auto it = m_watched.begin(); it != m_watched.end();) {
      if (it->sdl == sdl) {
        removed.push_back(*it);
        it = m_watched.erase(it);
      } else {
        ++it;
      }
    }
    return removed;
  }
  bool Empty() const { return m_watched.empty(); }
  std::vector<Watched>::iterator begin() { return m_watched.begin(); }
  std::vector<Watched>::iterator end() { return m_watched.end(); }

 private:
  std::vector<Watched> m_watched;
};

// The watch's own connection, open while a window is watched.
Display* g_display = nullptr;
Registry g_watched;

Watched* Find(SDL_Window* sdl) { return g_watched.Find(sdl); }

// SDL's connection, the window's.
Display* SdlDisplay(SDL_Window* sdl) {
  X11Handles x;
  return GetX11Handles(sdl, &x) ? x.display : nullptr;
}

// The server tells this connection of the window's focus and its end; false
// when the window is not there.
bool Select(Window x) {
  X11ErrorTrap trap(g_display);
  XSelectInput(g_display, x, FocusChangeMask | StructureNotifyMask);
  return trap.Errors() == 0;
}

// SDL made the window's X window anew: the watch and the layer's settings
// go to the new one (the one replaced is destroyed, or is about to be).
void Follow(Watched& w, Window now) {
  RemoveWindowThatMayGo(w.x);
  AddWindowThatMayGo(SdlDisplay(w.sdl), now);
  w.x = now;
  w.keysHere = false;
  w.gone = !Select(now);
  if (w.gone) return;
  WriteWindowName(w.sdl);
  if (w.dialog) MakeDialogWindow(w.sdl, w.owner);
  for (const Watched& other : g_watched)
    if (other.dialog && other.owner == w.sdl && !other.gone) MakeDialogWindow(other.sdl, w.sdl);
}

// The X window SDL has for the window now; 0 for none.
Window SdlXWindow(SDL_Window* sdl) {
  X11Handles x;
  return GetX11Handles(sdl, &x) ? Window(x.window) : 0;
}

// A window's X window destroyed: by SDL, which has made it anew (the watch
// follows the new one), or by another program.
void TakeDestroyed(Window x) {
  for (Watched& w : g_watched) {
    if (w.x != x || w.gone) continue;
    const Window now = SdlXWindow(w.sdl);
    if (now != 0 && now != x)
      Follow(w, now);
    else
      w.gone = true;
  }
}

// A focus event. A grab's own events (a window manager's key binding held,
// the keys back at its end) leave the focus where it is.
void TakeFocusEvent(const XFocusChangeEvent& e) {
  if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
  for (Watched& w : g_watched) {
    if (w.x != e.window) continue;
    // Every way in, the pointer's (NotifyPointer) too, brings the keys;
    // every way out takes them, but to a window inside this one.
    if (e.type == FocusIn)
      w.keysHere = true;
    else if (e.detail != NotifyInferior)
      w.keysHere = false;
  }
}

// What has come from the server: a call never waits for it.
void TakeEvents() {
  if (!g_display) return;
  while (XPending(g_display) > 0) {
    XEvent e;
    XNextEvent(g_display, &e);
    if (e.type == FocusIn || e.type == FocusOut) TakeFocusEvent(e.xfocus);
    if (e.type == DestroyNotify) TakeDestroyed(e.xdestroywindow.window);
  }
}

}  // namespace

void WatchWindow(SDL_Window* window, bool dialog, SDL_Window* owner) {
  EndWindowWatch(window);
  X11Handles x;
  if (!GetX11Handles(window, &x)) return;
  if (!g_display) g_display = XOpenDisplay(DisplayString(x.display));
  if (!g_display) return;
  Watched w;
  w.sdl = window;
  w.x = Window(x.window);
  w.owner = owner;
  w.dialog = dialog;
  w.gone = !Select(w.x);
  AddWindowThatMayGo(x.display, w.x);
  g_watched.Add(w);
}

void EndWindowWatch(SDL_Window* window) {
  for (const Watched& w : g_watched.Erase(window)) RemoveWindowThatMayGo(w.x);
  if (!g_watched.Empty() || !g_display) return;
  XCloseDisplay(g_display);
  g_display = nullptr;
}

void FollowSdlWindow(SDL_Window* window) {
  Watched* w = Find(window);
  if (!w || w->gone) return;
  const Window now = SdlXWindow(window);
  if (now != 0 && now != w->x) Follow(*w, now);
}

bool WatchedWindowGone(SDL_Window* window) {
  TakeEvents();
  const Watched* w = Find(window);
  return w && w->gone;
}

bool KeyFocusChanged(SDL_Window* window) {
  TakeEvents();
  Watched* w = Find(window);
  if (!w) return false;
  const bool changed = w->keysHere != w->keysTold;
  w->keysTold = w->keysHere;
  return changed;
}

void SyncWindowWatch() {
  if (g_display) XSync(g_display, False);
  TakeEvents();
}

bool KeysReachWindow(SDL_Window* window) {
  const Watched* w = Find(window);
  return w && w->keysHere;
}

}  // namespace plat
