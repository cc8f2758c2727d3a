#include "support/never_mapping_manager.h"

#include <X11/Xlib.h>

#include <poll.h>

#include "support/x_error_trap.h"

namespace testing_support {

NeverMappingManager::NeverMappingManager(const std::string& display) {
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

NeverMappingManager::~NeverMappingManager() {
  if (!m_display) return;
  m_stop = true;
  m_thread.join();
  XCloseDisplay(m_display);
}

std::vector<unsigned long> NeverMappingManager::MapRequests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

// The requests read as they come (a client whose events are never read
// would have the server keep them), each left as it is.
void NeverMappingManager::Serve() {
  pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
  while (!m_stop) {
    ::poll(&connection, 1, 50);
    while (XPending(m_display) > 0) {
      XEvent e;
      XNextEvent(m_display, &e);
      if (e.type != MapRequest) continue;
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(e.xmaprequest.window);
    }
  }
}

}  // namespace testing_support
