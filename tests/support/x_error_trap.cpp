#include "support/x_error_trap.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace testing_support {

// The traps that live (each counts the errors of its connection), and the handler that was there before
// the outermost; both under one lock, as traps of connections used on other threads (a test manager's)
// come and go at the same time.
struct XErrorTraps {
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<TrappedXErrors*>& Live() {
    static std::vector<TrappedXErrors*> live;
    return live;
  }
  static XErrorHandler& Before() {
    static XErrorHandler before = nullptr;
    return before;
  }
  static int Handle(Display* display, XErrorEvent* error) {
    XErrorHandler before = nullptr;
    {
      std::lock_guard<std::mutex> hold(Lock());
      bool trapped = false;
      for (TrappedXErrors* trap : Live())
        if (trap->m_display == display) ++trap->m_count, trapped = true;
      if (trapped) return 0;
      before = Before();
    }
    return before && before != &Handle ? before(display, error) : 0;
  }
};

TrappedXErrors::TrappedXErrors(_XDisplay* display) : m_display(display) {
  std::lock_guard<std::mutex> hold(XErrorTraps::Lock());
  std::vector<TrappedXErrors*>& live = XErrorTraps::Live();
  if (live.empty()) XErrorTraps::Before() = XSetErrorHandler(&XErrorTraps::Handle);
  live.push_back(this);
}

TrappedXErrors::~TrappedXErrors() {
  std::lock_guard<std::mutex> hold(XErrorTraps::Lock());
  std::vector<TrappedXErrors*>& live = XErrorTraps::Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (live.empty()) XSetErrorHandler(XErrorTraps::Before());
}

}  // namespace testing_support
