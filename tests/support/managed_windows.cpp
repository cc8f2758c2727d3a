/*
 * Reads window state from the properties a window manager and its clients share, and sends
 * requests back as client messages. WindowItems is the property reader beneath the client listing,
 * the iconified state and the allowed actions. ManagedClients gathers ids, ManagedWindows narrows
 * them to viewable windows with title and position, and both FindManaged forms take the first
 * match from that. A window can vanish between two calls, so the functions that inspect one mostly
 * hold a TrappedXErrors while they work.
 */
#include "support/managed_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>

#include "support/x_error_trap.h"

namespace testing_support {

std::vector<unsigned long> WindowItems(Display* display, unsigned long window, const char* property,
                                       unsigned long type) {
  std::vector<unsigned long> items;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && actual == type && format == 32) {
    // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits, so the
    // items must not be read as 32-bit integers.
    const auto* p = reinterpret_cast<const unsigned long*>(data);
    items.assign(p, p + count);
  }
  if (data) XFree(data);
  return items;
}

std::string NetWmName(Display* display, unsigned long window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so a title is cut after 4096 bytes.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type,
                         &format, &count, &after, &data) == Success &&
      data && type == utf8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return title;
}

bool AskWindowManager(Display* display, unsigned long window, const char* message, const std::vector<long>& data) {
  if (!display) return false;
  TrappedXErrors trap(display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, message, False);
  e.xclient.format = 32;
  // A format 32 client message carries five longs; further items are dropped.
  for (size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // X errors arrive asynchronously: without this round trip the trap would be counted before the
  // server had answered. True means only that the request raised no error, not that the manager
  // acted on it.
  XSync(display, False);
  return trap.Count() == 0;
}

bool MoveThroughManager(Display* display, unsigned long window, int x, int y) {
  // The first item packs the gravity in its low byte, bits 8 and 9 to say that x and y are given,
  // and source 2 (a pager) from bit 12: 10 + 256 + 512 + 8192 = 8970. The width and height bits
  // stay clear, so the size is kept.
  return AskWindowManager(display, window, "_NET_MOVERESIZE_WINDOW", {StaticGravity | 1 << 8 | 1 << 9 | 2 << 12, x, y});
}

namespace {

bool HasWmState(Display* display, Window window) {
  return !WindowItems(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False)).empty();
}

// The client window in a top-level window: the first one down its tree with
// WM_STATE, which the manager sets on the windows it manages; 0 for none.
Window ClientIn(Display* display, Window top, int depth = 0) {
  if (HasWmState(display, top)) return top;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // The window's own WM_STATE is tested before this limit, so windows down to five levels below
  // the top are checked, but none deeper.
  if (depth > 4 || !XQueryTree(display, top, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = ClientIn(display, children[i], depth + 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

std::vector<unsigned long> ManagedClients(Display* display) {
  const Window root = DefaultRootWindow(display);
  // As the manager lists them, in both its lists (pekwm leaves its newest
  // window out of one), then any other client its frames hold.
  std::vector<unsigned long> clients;
  // Keeps the first place a window was seen in: lists of A, B and then B, C give A, B, C.
  const auto add = [&](unsigned long w) {
    if (std::find(clients.begin(), clients.end(), w) == clients.end()) clients.push_back(w);
  };
  // Without this property no running manager vouches for the lists, so they are ignored and the
  // tree walk alone finds the clients.
  if (!WindowItems(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty())
    for (const char* list : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
      for (unsigned long w : WindowItems(display, root, list, XA_WINDOW)) add(w);
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &r, &parent, &children, &count)) return clients;
  for (unsigned i = 0; i < count; ++i)
    if (const Window client = ClientIn(display, children[i])) add(client);
  if (children) XFree(children);
  return clients;
}

std::vector<XInput::Shown> ManagedWindows(XInput& user) {
  std::vector<XInput::Shown> shown;
  Display* display = user.Connection();
  if (!display) return shown;
  TrappedXErrors trap(display);
  const Window root = DefaultRootWindow(display);
  for (unsigned long w : ManagedClients(display)) {
    XWindowAttributes a;
    Window child = 0;
    // The attributes give a place relative to the parent, often a frame, so the client's origin is
    // translated to the root: 4,24 inside a frame at 100,100 becomes 104,124.
    int x = 0, y = 0;
    // A window that went since the list was read is left out.
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable ||
        !XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child))
      continue;
    shown.push_back({NetWmName(display, w), x, y, a.width, a.height, w});
  }
  return shown;
}

namespace {

// A null found only asks whether there is a match; without one, *found is left untouched.
bool FindManagedWhere(XInput& user, const std::string& title, XInput::Shown* found,
                      const std::function<bool(const XInput::Shown&)>& take) {
  for (const XInput::Shown& s : ManagedWindows(user)) {
    if (s.title != title || !take(s)) continue;
    if (found) *found = s;
    return true;
  }
  return false;
}

}  // namespace

bool FindManaged(XInput& user, const std::string& title, XInput::Shown* found) {
  return FindManagedWhere(user, title, found, [](const XInput::Shown&) { return true; });
}

bool FindManaged(XInput& user, const std::string& title, bool wide, XInput::Shown* found) {
  // A width of 640 counts as wide, 639 as narrow.
  return FindManagedWhere(user, title, found, [&](const XInput::Shown& s) { return (s.width >= kGameWidth) == wide; });
}

bool Iconic(Display* display, unsigned long window) {
  TrappedXErrors trap(display);
  const std::vector<unsigned long> state =
      WindowItems(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False));
  // The first item of WM_STATE is the state; a window without the property counts as not
  // iconified.
  return !state.empty() && state[0] == IconicState;
}

unsigned long KeyboardFocus(Display* display) {
  TrappedXErrors trap(display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

std::string WmNameAsRead(XInput& user, const XInput::Shown& window) {
  Display* display = user.Connection();
  if (!display) return {};
  TrappedXErrors trap(display);
  XTextProperty name{};
  if (!XGetWMName(display, window.id, &name) || !name.value) return {};
  char** list = nullptr;
  int count = 0;
  std::string text;
  const int status = Xutf8TextPropertyToTextList(display, &name, &list, &count);
  // Negative is an error, zero a full conversion, and a positive status the number of characters
  // not converted; three of them still add just one "?" at the end.
  if (status >= Success && list) {
    for (int i = 0; i < count; ++i) text += list[i];
    if (status > Success) text += "?";  // characters it could not convert
  }
  if (list) XFreeStringList(list);
  XFree(name.value);
  return text;
}

bool ManagerAllows(XInput& user, const XInput::Shown& window, const std::string& action) {
  Display* display = user.Connection();
  if (!display) return false;
  TrappedXErrors trap(display);
  const Atom wanted = XInternAtom(display, ("_NET_WM_ACTION_" + action).c_str(), False);
  // A window without the list gives false, just like an action that is not offered.
  for (unsigned long a : WindowItems(display, window.id, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    if (a == wanted) return true;
  return false;
}

bool AskManagerToClose(XInput& user, const XInput::Shown& window) {
  return AskWindowManager(user.Connection(), window.id, "_NET_CLOSE_WINDOW", {CurrentTime, 2});  // 2: a taskbar's
}

}  // namespace testing_support
