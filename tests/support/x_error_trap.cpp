#include "support/x_error_trap.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace testing_support {

// The traps that live (each counts the errors of its connection), and the handler that was there before
// the outermost.
struct XErrorTraps {
  static std::vector<TrappedXErrors*>& Live() {
    static std::vector<TrappedXErrors*> live;
    return live;
  }
  static XErrorHandler& Before() {
    static XErrorHandler before = nullptr;
    return before;
  }
  static int Handle(Display* display, XErrorEvent* error) {
    bool trapped = false;
    for (TrappedXErrors* trap : Live())
      if (trap->m_display == display) ++trap->m_count, trapped = true;
    if (trapped) return 0;
    XErrorHandler before = Before();
    return before && before != &Handle ? before(display, error) : 0;
  }
};

TrappedXErrors::TrappedXErrors(_XDisplay* display) : m_display(display) {
  std::vector<TrappedXErrors*>& live = XErrorTraps::Live();
  if (live.empty()) XErrorTraps::Before() = XSetErrorHandler(&XErrorTraps::Handle);
  live.push_back(this);
}

TrappedXErrors::~TrappedXErrors() {
  std::vector<TrappedXErrors*>& live = XErrorTraps::Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (live.empty()) XSetErrorHandler(XErrorTraps::Before());
}

}  // namespace testing_support
