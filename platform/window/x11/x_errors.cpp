#include "platform/window/x11/x_errors.h"
#include "platform/window/display_lost.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace plat {

namespace {

std::atomic<void (*)(const char*)> g_report{nullptr};

// The traps in force, innermost first, and the kinds of error already told.
struct Traps {
  std::mutex mutex;
  X11ErrorTrap* innermost = nullptr;
  std::set<std::tuple<int, int, int>> told;
};
Traps g_traps;

}  // namespace

// What the handler does with the traps' counts.
struct XErrorTraps {
  // The innermost trap of the connection takes the error: true when one did.
  static bool Take(Display* display) {
    std::lock_guard<std::mutex> lock(g_traps.mutex);
    for (X11ErrorTrap* t = g_traps.innermost; t; t = t->m_outer)
      if (t->m_display == display) {
        ++t->m_count;
        return true;
      }
    return false;
  }
  static void Push(X11ErrorTrap* trap) {
    std::lock_guard<std::mutex> lock(g_traps.mutex);
    trap->m_outer = g_traps.innermost;
    g_traps.innermost = trap;
  }
  // Traps end in the order opposite to their start (they live in scopes).
  static void Pop(X11ErrorTrap* trap) {
    std::lock_guard<std::mutex> lock(g_traps.mutex);
    if (g_traps.innermost == trap) g_traps.innermost = trap->m_outer;
  }
  static int Count(const X11ErrorTrap* trap) {
    std::lock_guard<std::mutex> lock(g_traps.mutex);
    return trap->m_count;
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
  if (XErrorTraps::Take(display)) return 0;
  void (*report)(const char*) = g_report.load();
  if (!report) return 0;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(g_traps.mutex);
    first = g_traps.told.insert({e->error_code, e->request_code, e->minor_code}).second;
  }
  if (first) report(Describe(display, *e).c_str());
  return 0;
}

using Handler = int (*)(Display*, XErrorEvent*);

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(OnXError); }

void SetXErrorReport(void (*report)(const char* line)) {
  g_report = report;
  std::lock_guard<std::mutex> lock(g_traps.mutex);
  g_traps.told.clear();
}

X11ErrorTrap::X11ErrorTrap(Display* display) : m_display(display) {
  // Errors of the requests made before go where they went before.
  XSync(m_display, False);
  XErrorTraps::Push(this);
  m_previous = reinterpret_cast<int (*)(Display*, void*)>(XSetErrorHandler(OnXError));
}

X11ErrorTrap::~X11ErrorTrap() {
  XSync(m_display, False);
  XErrorTraps::Pop(this);
  XSetErrorHandler(reinterpret_cast<Handler>(m_previous));
}

int X11ErrorTrap::Errors() {
  XSync(m_display, False);
  return XErrorTraps::Count(this);
}

}  // namespace plat
