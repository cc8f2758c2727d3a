/*
 * Turns a window's destruction by a second client into a yes or no; an empty display name leaves
 * it without a connection.
 */
#include "support/other_client.h"

#include <X11/Xlib.h>

#include "support/x_error_trap.h"

namespace testing_support {

OtherClient::OtherClient(const std::string& display)
    : m_display(display.empty() ? nullptr : XOpenDisplay(display.c_str())) {}

OtherClient::~OtherClient() {
  if (!m_display) return;
  TrappedXErrors trap(m_display);
  XCloseDisplay(m_display);
}

bool OtherClient::Destroy(unsigned long window) {
  if (!m_display) return false;
  TrappedXErrors trap(m_display);
  XDestroyWindow(m_display, window);
  // The round trip brings in any error before the count is read.
  XSync(m_display, False);
  return trap.Count() == 0;
}

}  // namespace testing_support
