#include "platform/window/x11/x_errors.h"
#include "platform/window/display_lost.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace plat {

namespace {

std::atomic<void (*)(const char*)> g_report{nullptr};

// The kinds of error and the library's faults already told.
struct Told {
  std::mutex mutex;
  std::set<std::tuple<int, int, int>> kinds;
  std::set<std::string> faults;
};
Told g_told;

// The GLX extension's errors about a drawable and a window, from its first
// error code (the protocol's GLXBadDrawable and GLXBadWindow).
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

// A window that may go (AddWindowThatMayGo): the connection its requests go
// on, the first error code of its server's GLX extension (0 without one),
// and whether an error showed it gone.
struct WindowThatMayGo {
  unsigned long window = 0;
  Display* display = nullptr;
  int glxErrors = 0;
  bool went = false;
};
struct MayGo {
  std::mutex mutex;
  std::vector<WindowThatMayGo> windows;
};
MayGo g_mayGo;

// The error tells of a window or drawable that is not there (GLX's too).
bool NoSuchWindow(const XErrorEvent& e, int glxErrors) {
  const int glx = glxErrors ? e.error_code - glxErrors : -1;
  return e.error_code == BadWindow || e.error_code == BadDrawable || glx == kGlxBadDrawable || glx == kGlxBadWindow;
}
// ... or of any resource that is not there: a pixmap, a graphics context.
bool NoSuchResource(const XErrorEvent& e, int glxErrors) {
  return NoSuchWindow(e, glxErrors) || e.error_code == BadPixmap || e.error_code == BadGC;
}

// An error that follows from a window of ours that went: one that names it,
// which shows it gone; then, until the window is removed, one on its
// connection about any resource that is not there (what was made on the
// window, or read from a request about it that failed).
bool AboutWindowThatWent(Display* display, const XErrorEvent& e) {
  std::lock_guard<std::mutex> lock(g_mayGo.mutex);
  for (WindowThatMayGo& w : g_mayGo.windows)
    if (w.window == e.resourceid && NoSuchWindow(e, w.glxErrors)) return w.went = true;
  for (const WindowThatMayGo& w : g_mayGo.windows)
    if (w.went && w.display == display && NoSuchResource(e, w.glxErrors)) return true;
  return false;
}

// The traps in force on this thread, innermost first. Xlib calls the handler
// on the thread whose request met the error.
thread_local X11ErrorTrap* t_innermost = nullptr;

}  // namespace

// What the handler does with the traps' counts.
struct XErrorTraps {
  // The innermost trap of the connection on this thread takes the error: true when one did.
  static bool Take(Display* display) {
    for (X11ErrorTrap* t = t_innermost; t; t = t->m_outer)
      if (t->m_display == display) {
        ++t->m_count;
        return true;
      }
    return false;
  }
  static void Push(X11ErrorTrap* trap) {
    trap->m_outer = t_innermost;
    t_innermost = trap;
  }
  // Wherever the trap is in the chain: one ended before a trap begun inside
  // it leaves that one pointing past it.
  static void Unlink(X11ErrorTrap* trap) {
    for (X11ErrorTrap** link = &t_innermost; *link; link = &(*link)->m_outer)
      if (*link == trap) {
        *link = trap->m_outer;
        return;
      }
  }
};

namespace {

// The error and its request as Xlib names them ("BadMatch (invalid parameter
// attributes)", "X_SetInputFocus"); only the local error database is read,
// never the server.
std::string Describe(Display* display, const XErrorEvent& e) {
  char error[160] = {};
  XGetErrorText(display, e.error_code, error, sizeof error);
  char request[80] = {};
  const std::string major = std::to_string(e.request_code);
  XGetErrorDatabaseText(display, "XRequest", major.c_str(), "", request, sizeof request);
  char line[400];
  std::snprintf(line, sizeof line, "X Error : %s refused (request %d.%d): %s; the game goes on",
                request[0] ? request : "a request", e.request_code, e.minor_code, error);
  return line;
}

int OnXError(Display* display, XErrorEvent* e) {
  if (XErrorTraps::Take(display) || AboutWindowThatWent(display, *e)) return 0;
  void (*report)(const char*) = g_report.load();
  if (!report) return 0;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(g_told.mutex);
    first = g_told.kinds.insert({e->error_code, e->request_code, e->minor_code}).second;
  }
  if (first) report(Describe(display, *e).c_str());
  return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(OnXError); }

void AddWindowThatMayGo(Display* display, unsigned long window) {
  int opcode = 0, event = 0, error = 0;
  const int glxErrors = display && XQueryExtension(display, "GLX", &opcode, &event, &error) ? error : 0;
  std::lock_guard<std::mutex> lock(g_mayGo.mutex);
  g_mayGo.windows.push_back({window, display, glxErrors});
}

void RemoveWindowThatMayGo(unsigned long window) {
  std::lock_guard<std::mutex> lock(g_mayGo.mutex);
  auto& windows = g_mayGo.windows;
  const auto it = std::find_if(windows.begin(), windows.end(), [&](const WindowThatMayGo& w) { return w.window == window; });
  if (it != windows.end()) windows.erase(it);
}

void ReportXLibraryFault(const char* line) {
  void (*report)(const char*) = g_report.load();
  if (!report) return;
  {
    std::lock_guard<std::mutex> lock(g_told.mutex);
    if (!g_told.faults.insert(line).second) return;
  }
  report(line);
}

void SetXErrorReport(void (*report)(const char* line)) {
  g_report = report;
  std::lock_guard<std::mutex> lock(g_told.mutex);
  g_told.kinds.clear();
  g_told.faults.clear();
}

X11ErrorTrap::X11ErrorTrap(Display* display) : m_display(display) {
  // Errors of the requests made before go where they went before.
  XSync(m_display, False);
  XErrorTraps::Push(this);
}

X11ErrorTrap::~X11ErrorTrap() {
  XSync(m_display, False);
  XErrorTraps::Unlink(this);
}

int X11ErrorTrap::Errors() {
  XSync(m_display, False);
  return m_count;
}

}  // namespace plat
