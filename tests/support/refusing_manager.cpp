#include "support/refusing_manager.h"

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>

#include "support/x_error_trap.h"

namespace testing_support {

RefusingManager::RefusingManager(const std::string& display, Refuses refuses, int width, int height)
    : m_refuses(refuses), m_width(width), m_height(height) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return;
  bool held = false;
  {
    // Only one client may hold it: BadAccess while another manager does.
    TrappedXErrors trap(x);
    XSelectInput(x, DefaultRootWindow(x), SubstructureRedirectMask);
    XSync(x, False);
    held = trap.Count() == 0;
  }
  if (!held) {
    XCloseDisplay(x);
    return;
  }
  m_display = x;
  m_thread = std::thread([this] { Serve(); });
}

RefusingManager::~RefusingManager() {
  if (!m_display) return;
  m_stop = true;
  m_thread.join();
  XCloseDisplay(m_display);
}

std::vector<std::pair<int, int>> RefusingManager::SizeRequests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sizes;
}

std::vector<unsigned long> RefusingManager::MapRequests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

// A move or size refused, as the window system's conventions ask of a
// manager: the window told of its geometry as it stays (a synthetic
// ConfigureNotify in root coordinates).
void RefusingManager::TellUnchanged(unsigned long window) {
  TrappedXErrors trap(m_display);
  XWindowAttributes a{};
  Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(m_display, window, &a) ||
      !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
    return;
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.event = window;
  e.xconfigure.window = window;
  e.xconfigure.x = x - a.border_width;
  e.xconfigure.y = y - a.border_width;
  e.xconfigure.width = a.width;
  e.xconfigure.height = a.height;
  e.xconfigure.border_width = a.border_width;
  XSendEvent(m_display, window, False, StructureNotifyMask, &e);
  XFlush(m_display);
}

namespace {

// A move or size answered with the place asked and a size of the
// manager's own: three quarters of the one asked.
void AnswerWithAnotherSize(Display* display, const XConfigureRequestEvent& request) {
  TrappedXErrors trap(display);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, request.window, &a)) return;
  const int w = (request.value_mask & CWWidth) ? request.width : a.width;
  const int h = (request.value_mask & CWHeight) ? request.height : a.height;
  XWindowChanges c{};
  c.x = (request.value_mask & CWX) ? request.x : a.x;
  c.y = (request.value_mask & CWY) ? request.y : a.y;
  c.width = std::max(1, w * 3 / 4);
  c.height = std::max(1, h * 3 / 4);
  XConfigureWindow(display, request.window, CWX | CWY | CWWidth | CWHeight, &c);
  XFlush(display);
}

}  // namespace

// The requests read as they come (a client whose events are never read
// would have the server keep them), each left as it is but a map where the
// manager maps.
void RefusingManager::Serve() {
  pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
  while (!m_stop) {
    ::poll(&connection, 1, 50);
    while (XPending(m_display) > 0) {
      XEvent e;
      XNextEvent(m_display, &e);
      if (e.type == ConfigureRequest && m_refuses != Refuses::kNeverMaps) {
        if (e.xconfigurerequest.value_mask & (CWWidth | CWHeight)) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_sizes.emplace_back(e.xconfigurerequest.width, e.xconfigurerequest.height);
        }
        if (m_refuses == Refuses::kAnswersWithAnotherSize)
          AnswerWithAnotherSize(m_display, e.xconfigurerequest);
        else
          TellUnchanged(e.xconfigurerequest.window);
        continue;
      }
      if (e.type != MapRequest) continue;
      if (m_refuses != Refuses::kNeverMaps) {
        TrappedXErrors trap(m_display);
        if (m_refuses == Refuses::kKeepsASizeOfItsOwn)
          XResizeWindow(m_display, e.xmaprequest.window, unsigned(m_width), unsigned(m_height));
        XMapWindow(m_display, e.xmaprequest.window);
        XFlush(m_display);
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(e.xmaprequest.window);
    }
  }
}

}  // namespace testing_support
