#include "platform/window/window_system.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/window/x11/window_watch.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

enum class Notice { kMapped, kUnmapped };

// The notice SDL waits for, sent from a connection of the sender's own to a
// window made on SDL's connection: an event sent with no event mask goes to
// the client that made the window it is sent to. The event's `event` names
// that window, which SDL does not know (its dispatcher drops the event when
// it reads it); its `window` names SDL's window, what SDL's wait looks for. A
// notice sent as the call returned anyway is dropped by SDL's dispatcher
// likewise, or ends at once a later wait of the same kind on the window,
// which would have waited for a notice that does not come either.
void SendNotice(const std::string& displayName, Window to, Window about, Notice notice) {
  Display* own = XOpenDisplay(displayName.c_str());
  if (!own) return;
  {
    X11ErrorTrap trap(own);
    XEvent e{};
    if (notice == Notice::kMapped) {
      e.xmap.type = MapNotify;
      e.xmap.event = to;
      e.xmap.window = about;
    } else {
      e.xunmap.type = UnmapNotify;
      e.xunmap.event = to;
      e.xunmap.window = about;
    }
    XSendEvent(own, to, False, NoEventMask, &e);
  }
  XCloseDisplay(own);
}

// The X window has gone (a round trip).
bool XWindowGone(const X11Handles& x) {
  X11ErrorTrap trap(x.display);
  XWindowAttributes attributes;
  return !XGetWindowAttributes(x.display, Window(x.window), &attributes) || trap.Errors() > 0;
}

// Lives around one SDL call about an X11 window that may wait for a notice of
// it: a thread of its own hands SDL the notice once the call has not returned
// within the bound, or at once when the window had gone before the call (the
// errors of SDL's requests about a watched window that went are expected
// ones, x_errors.h).
class WaitBound {
 public:
  WaitBound(SDL_Window* window, Notice notice) {
    X11Handles x;
    if (!GetX11Handles(window, &x)) return;
    m_display = x.display;
    m_to = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                         nullptr);
    // A round trip: the server has made the window the notice goes to when
    // the thread may send it.
    const bool gone = XWindowGone(x);
    const std::chrono::milliseconds bound(gone ? 0 : kXWaitBoundMs);
    m_thread = std::thread([this, name = std::string(DisplayString(m_display)), about = Window(x.window), notice,
                            bound] {
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_cv.wait_for(lock, bound, [this] { return m_returned; })) return;
      }
      SendNotice(name, m_to, about, notice);
    });
  }
  ~WaitBound() {
    if (!m_display) return;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_returned = true;
    }
    m_cv.notify_one();
    m_thread.join();
    XDestroyWindow(m_display, m_to);
    XFlush(m_display);
  }
  WaitBound(const WaitBound&) = delete;
  WaitBound& operator=(const WaitBound&) = delete;

 private:
  Display* m_display = nullptr;
  Window m_to = 0;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_returned = false;
  std::thread m_thread;
};

}  // namespace

void ShowSdlWindow(SDL_Window* window) {
  WaitBound bound(window, Notice::kMapped);
  SDL_ShowWindow(window);
}

void HideSdlWindow(SDL_Window* window) {
  WaitBound bound(window, Notice::kUnmapped);
  SDL_HideWindow(window);
}

void RestoreSdlWindow(SDL_Window* window) {
  WaitBound bound(window, Notice::kMapped);
  SDL_RestoreWindow(window);
}

void DestroySdlWindow(SDL_Window* window) {
  X11Handles x;
  const bool x11 = GetX11Handles(window, &x);
  {
    WaitBound bound(window, Notice::kUnmapped);
    SDL_DestroyWindow(window);
  }
  // The errors of SDL's requests about a window that went come in while it
  // is still watched.
  if (x11) XSync(x.display, False);
  EndWindowWatch(window);
}

}  // namespace plat
