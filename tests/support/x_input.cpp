#include "support/x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

namespace testing_support {

XInput::XInput(const std::string& display) {
  m_display = XOpenDisplay(display.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    XCloseDisplay(m_display);
    m_display = nullptr;
  }
}

XInput::~XInput() {
  if (m_display) XCloseDisplay(m_display);
}

bool XInput::Key(const char* keysym, int holdMs) {
  if (!m_display) return false;
  const KeySym sym = XStringToKeysym(keysym);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
  if (code == 0) return false;
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XFlush(m_display);
  if (holdMs > 0) ::usleep(useconds_t(holdMs) * 1000);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  XFlush(m_display);
  return true;
}

bool XInput::Type(const std::string& text, int gapMs) {
  for (char c : text) {
    const char name[2] = {c, 0};
    if (!Key(name)) return false;
    ::usleep(useconds_t(gapMs) * 1000);
  }
  return true;
}

bool XInput::RequestClose() {
  if (!m_display) return false;
  Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return false;
  Window best = 0;
  long bestArea = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, children[i], &a) || a.map_state != IsViewable) continue;
    const long area = long(a.width) * a.height;
    if (area > bestArea) best = children[i], bestArea = area;
  }
  if (children) XFree(children);
  if (!best) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = best;
  e.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(m_display, best, False, NoEventMask, &e);
  XFlush(m_display);
  return true;
}

}  // namespace testing_support
