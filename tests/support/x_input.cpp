#include "support/x_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "support/x_error_trap.h"

namespace testing_support {

namespace {

constexpr uint32_t kDot = 0xFF00FF;  // the dot of PutDot: magenta, on a 24-bit TrueColor screen

// A trap of the connection's errors that adds them to the user's count.
class Trap {
 public:
  Trap(Display* display, int* errors) : m_trap(display), m_errors(errors) {}
  ~Trap() { *m_errors += m_trap.Count(); }

 private:
  TrappedXErrors m_trap;
  int* m_errors;
};

// The viewable top-level windows, in stacking order; a window that went
// since the listing is left out.
std::vector<std::pair<Window, XWindowAttributes>> TopWindows(Display* display) {
  std::vector<std::pair<Window, XWindowAttributes>> shown;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable) shown.push_back({children[i], a});
  }
  if (children) XFree(children);
  return shown;
}

// A window's title as SDL sets it (UTF-8), empty when it has none; false when
// the window went since it was listed (it has no title to read).
bool ReadTitle(Display* display, Window window, std::string& title) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  title.clear();
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) !=
      Success)
    return false;
  if (data) {
    title.assign(reinterpret_cast<const char*>(data), items);
    XFree(data);
  }
  return true;
}

// The key's code on the server; 0 for a name it has no key for.
KeyCode CodeOf(Display* display, const char* keysym) {
  const KeySym sym = XStringToKeysym(keysym);
  return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

// The title, empty for a window that has none or went.
std::string Title(Display* display, Window window) {
  std::string title;
  ReadTitle(display, window, title);
  return title;
}

}  // namespace

XInput::XInput(const std::string& display) {
  m_display = XOpenDisplay(display.c_str());
  if (!m_display) return;
  Trap trap(m_display, &m_errors);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    XCloseDisplay(m_display);
    m_display = nullptr;
  }
}

XInput::~XInput() {
  if (!m_display) return;
  Trap trap(m_display, &m_errors);
  XCloseDisplay(m_display);
}

bool XInput::Press(const char* keysym, bool down) {
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  const KeyCode code = CodeOf(m_display, keysym);
  if (code == 0) return false;
  XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
  XFlush(m_display);
  return true;
}

bool XInput::Key(const char* keysym, int holdMs) {
  if (holdMs > 0) {
    if (!Press(keysym, true)) return false;
    ::usleep(useconds_t(holdMs) * 1000);
    return Press(keysym, false);
  }
  // A tap goes to the server whole: sent apart, a test held up between the
  // two (a loaded machine) would hold the key past the repeat's delay.
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  const KeyCode code = CodeOf(m_display, keysym);
  if (code == 0) return false;
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  XFlush(m_display);
  return true;
}

bool XInput::MoveTo(int x, int y) {
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  XFlush(m_display);
  return true;
}

namespace {

// A button pressed and let go where the pointer is, as a player clicks.
void PressAndLetGo(Display* display, int button) {
  XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
  XFlush(display);
  ::usleep(50000);
  XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
  XFlush(display);
}

}  // namespace

bool XInput::Click(int x, int y, int button) {
  if (!MoveTo(x, y)) return false;
  Trap trap(m_display, &m_errors);
  ::usleep(50000);
  PressAndLetGo(m_display, button);
  return true;
}

bool XInput::PlaceNow(Shown* window) {
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  XWindowAttributes a{};
  Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(m_display, Window(window->id), &a) || a.map_state != IsViewable ||
      !XTranslateCoordinates(m_display, Window(window->id), DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
    return false;
  window->x = x;
  window->y = y;
  window->width = a.width;
  window->height = a.height;
  return true;
}

bool XInput::HoldsStill(Shown* window, int gapMs) {
  if (!PlaceNow(window)) return false;
  const Shown before = *window;
  ::usleep(useconds_t(gapMs) * 1000);
  return PlaceNow(window) && window->x == before.x && window->y == before.y && window->width == before.width &&
         window->height == before.height;
}

bool XInput::PointerIn(const Shown& window) {
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  // Down from the root, each time to the child the pointer is in.
  Window at = DefaultRootWindow(m_display);
  for (;;) {
    Window root = 0, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    if (!XQueryPointer(m_display, at, &root, &child, &rootX, &rootY, &x, &y, &buttons) || child == None) return false;
    if (child == Window(window.id)) return true;
    at = child;
  }
}

bool XInput::PointInto(Shown* window, int x, int y) {
  if (!HoldsStill(window) || !MoveTo(window->x + x, window->y + y)) return false;
  ::usleep(50000);  // a player's hand comes to rest
  const Shown before = *window;
  return PlaceNow(window) && window->x == before.x && window->y == before.y && PointerIn(*window);
}

bool XInput::ClickIn(Shown* window, int x, int y, int button) {
  if (!PointInto(window, x, y)) return false;
  Trap trap(m_display, &m_errors);
  PressAndLetGo(m_display, button);
  return true;
}

bool XInput::FocusNone() {
  if (!m_display) return false;
  Trap trap(m_display, &m_errors);
  XSetInputFocus(m_display, None, RevertToNone, CurrentTime);
  XSync(m_display, False);
  return true;
}

std::string XInput::FocusedTitle() {
  if (!m_display) return {};
  Trap trap(m_display, &m_errors);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m_display, &focus, &revert);
  const Window root = DefaultRootWindow(m_display);
  if (focus == None || focus == PointerRoot || focus == root) return {};
  // The focus may be on a window inside a top-level one: up to the root's child.
  for (;;) {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, focus, &r, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    focus = parent;
  }
  return Title(m_display, focus);
}

bool XInput::CoverAndUncover(const Shown& area, uint32_t colour) {
  if (!m_display || area.width <= 0 || area.height <= 0) return false;
  Window cover = None;
  {
    Trap trap(m_display, &m_errors);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = colour;  // the pixel of a 24-bit TrueColor screen
    cover = XCreateWindow(m_display, DefaultRootWindow(m_display), area.x, area.y, unsigned(area.width),
                          unsigned(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(m_display, cover);
    XSync(m_display, False);
  }
  const std::vector<uint32_t> shown = Grab(area);
  Trap trap(m_display, &m_errors);
  XDestroyWindow(m_display, cover);
  XSync(m_display, False);
  return !shown.empty() && size_t(std::count(shown.begin(), shown.end(), colour)) == shown.size();
}

std::vector<XInput::Shown> XInput::ShownWindows() { return Titled(ListedWindows()); }

std::vector<XInput::Shown> XInput::ListedWindows() {
  std::vector<Shown> listed;
  if (!m_display) return listed;
  Trap trap(m_display, &m_errors);
  for (const auto& [window, a] : TopWindows(m_display))
    listed.push_back(Shown{"", a.x, a.y, a.width, a.height, window});
  return listed;
}

std::vector<XInput::Shown> XInput::Titled(const std::vector<Shown>& listed) {
  std::vector<Shown> shown;
  if (!m_display) return shown;
  Trap trap(m_display, &m_errors);
  for (Shown s : listed) {
    // A window that went since its place was read is left out.
    if (ReadTitle(m_display, Window(s.id), s.title)) shown.push_back(s);
  }
  return shown;
}

bool XInput::FindShown(const std::string& title, Shown* found) {
  for (const Shown& s : ShownWindows()) {
    if (s.title != title) continue;
    if (found) *found = s;
    return true;
  }
  return false;
}

bool XInput::Refresh(Shown* window) {
  for (const Shown& s : ShownWindows()) {
    if (s.id != window->id) continue;
    *window = s;
    return true;
  }
  return false;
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
  Trap trap(m_display, &m_errors);
  Window best = 0;
  long bestArea = 0;
  for (const auto& [window, a] : TopWindows(m_display)) {
    const long area = long(a.width) * a.height;
    if (area > bestArea) best = window, bestArea = area;
  }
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

std::vector<uint32_t> XInput::Grab(const Shown& window) {
  std::vector<uint32_t> pixels;
  if (!m_display || window.width <= 0 || window.height <= 0) return pixels;
  Trap trap(m_display, &m_errors);
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), window.x, window.y, unsigned(window.width),
                            unsigned(window.height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.resize(size_t(window.width) * size_t(window.height));
  uint32_t* out = pixels.data();
  // A test polls the screen with grabs of whole windows: the usual layout of
  // a 24-bit screen (32-bit pixels 0x00RRGGBB in the machine's byte order) is
  // copied row by row, any other read pixel by pixel.
  const int hostOrder = [] {
    const uint16_t one = 1;
    return *reinterpret_cast<const uint8_t*>(&one) == 1 ? LSBFirst : MSBFirst;
  }();
  if (image->bits_per_pixel == 32 && image->byte_order == hostOrder && image->red_mask == 0xFF0000 &&
      image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
    for (int y = 0; y < window.height; ++y, out += window.width) {
      std::memcpy(out, image->data + size_t(y) * size_t(image->bytes_per_line), size_t(window.width) * 4);
      for (uint32_t *p = out, *end = out + window.width; p != end; ++p) *p &= 0xFFFFFF;
    }
  } else {
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        *out++ = uint32_t(((p & image->red_mask) >> 16 & 0xFF) << 16 | ((p & image->green_mask) >> 8 & 0xFF) << 8 |
                          (p & image->blue_mask & 0xFF));
      }
  }
  XDestroyImage(image);
  return pixels;
}

bool XInput::DotPlace(const Shown& window, Shown* dot) {
  Shown now = window;
  if (!PlaceNow(&now)) return false;
  // The window's top-left pixel that is on the screen (a window manager may
  // leave a border or an edge of it off the screen).
  const int x = std::max(0, -now.x), y = std::max(0, -now.y);
  if (x >= now.width || y >= now.height) return false;
  *dot = {"", x, y, 1, 1, window.id};
  return true;
}

bool XInput::PutDot(const Shown& window) {
  if (!m_display) return false;
  Shown dot;
  if (!DotPlace(window, &dot)) return false;
  TrappedXErrors trap(m_display);
  GC gc = XCreateGC(m_display, window.id, 0, nullptr);
  XSetForeground(m_display, gc, kDot);
  XFillRectangle(m_display, window.id, gc, dot.x, dot.y, 1, 1);
  XFreeGC(m_display, gc);
  XSync(m_display, False);
  m_errors += trap.Count();
  return trap.Count() == 0;
}

bool XInput::DotShown(const Shown& window) {
  Shown now = window, dot;
  if (!PlaceNow(&now) || !DotPlace(window, &dot)) return false;
  const std::vector<uint32_t> shown = Grab({"", now.x + dot.x, now.y + dot.y, 1, 1});
  return shown.size() == 1 && shown[0] == kDot;
}

bool XInput::WatchKeys(const Shown& window) {
  if (!m_display) return false;
  m_keysSeen = 0;
  m_watched = 0;
  TrappedXErrors trap(m_display);
  XSelectInput(m_display, window.id, KeyPressMask);
  XSync(m_display, False);
  m_errors += trap.Count();
  if (trap.Count() != 0) return false;
  m_watched = window.id;
  return true;
}

int XInput::KeysSeen() {
  if (!m_display) return 0;
  Trap trap(m_display, &m_errors);
  XSync(m_display, False);  // the events sent so far are in the queue
  while (XPending(m_display)) {
    XEvent e;
    XNextEvent(m_display, &e);
    if (e.type == KeyPress && e.xkey.window == m_watched) ++m_keysSeen;
  }
  return m_keysSeen;
}

bool XInput::DrawnAndStill(const Shown& window, uint32_t face, int gapMs) {
  const std::vector<uint32_t> before = Grab(window);
  if (before.empty() || size_t(std::count(before.begin(), before.end(), face)) * 3 < before.size()) return false;
  ::usleep(useconds_t(gapMs) * 1000);
  return Grab(window) == before;
}

}  // namespace testing_support
