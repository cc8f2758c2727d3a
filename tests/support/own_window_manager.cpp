#include "support/own_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child_of_test.h"
#include "support/managed_windows.h"
#include "support/wall_clock.h"
#include "support/x_error_trap.h"

namespace testing_support {

namespace {

// The system's openbox configuration without its Alt+Space binding; empty
// when there is none to start from.
std::string ConfigWithoutAltSpace() {
  std::ifstream in("/etc/xdg/openbox/rc.xml");
  if (!in) return {};
  std::ostringstream out;
  std::string line;
  bool skipping = false;
  while (std::getline(in, line)) {
    if (line.find("<keybind key=\"A-space\">") != std::string::npos) skipping = true;
    if (!skipping) out << line << '\n';
    if (skipping && line.find("</keybind>") != std::string::npos) skipping = false;
  }
  return out.str();
}

// The program on the PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The manager holds the root window's redirection (every manager must): the
// root's events as all clients select them show it, without taking it even
// for a moment (a manager starting then would find it taken).
bool RootRedirected(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool held = false;
  {
    TrappedXErrors trap(x);
    XWindowAttributes root{};
    held = XGetWindowAttributes(x, DefaultRootWindow(x), &root) && (root.all_event_masks & SubstructureRedirectMask);
  }
  XCloseDisplay(x);
  return held;
}

// The manager manages a window mapped now: it frames it (its parent is no
// longer the root) or marks it as managed (WM_STATE). A manager that has
// taken the screen may still be starting and let a request of then go: the
// window is mapped again each second. Up to the seconds given.
bool ManagesANewWindow(const std::string& display, int seconds) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool managed = false;
  {
    TrappedXErrors trap(x);
    const Window root = DefaultRootWindow(x);
    const Window probe = XCreateSimpleWindow(x, root, 0, 0, 10, 10, 0, 0, 0);
    // Where it is: a manager that lets the user place a new window (twm)
    // takes a place the user gave.
    XSizeHints hints{};
    hints.flags = USPosition;
    XSetWMNormalHints(x, probe, &hints);
    double mapped = -1;  // when it was last mapped
    managed = WaitUntil(seconds, [&] {
      if (mapped < 0 || WallSeconds() - mapped >= 1) {
        XMapWindow(x, probe);
        XSync(x, False);
        mapped = WallSeconds();
      }
      Window r = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(x, probe, &r, &parent, &children, &count)) return false;
      if (children) XFree(children);
      return parent != root || !WindowItems(x, probe, "WM_STATE", XInternAtom(x, "WM_STATE", False)).empty();
    }, 50);
    XDestroyWindow(x, probe);
    XSync(x, False);
  }
  XCloseDisplay(x);
  return managed;
}

// The command line of the kind; empty when it cannot be started here.
std::vector<std::string> CommandOf(WindowManagerKind kind, const std::string& folder, std::string& why) {
  switch (kind) {
    case WindowManagerKind::kOpenbox: {
      const std::string config = ConfigWithoutAltSpace();
      if (config.empty()) {
        why = "no window manager (openbox: /etc/xdg/openbox/rc.xml missing)";
        return {};
      }
      const std::string rc = folder + "/rc.xml";
      WriteAll(rc, config);
      return {"openbox", "--sm-disable", "--config-file", rc};
    }
    case WindowManagerKind::kFluxbox: return {"fluxbox"};
    case WindowManagerKind::kAwesome: return {"awesome"};
    case WindowManagerKind::kIcewm: return {"icewm"};
    case WindowManagerKind::kTwm: return {"twm"};
    case WindowManagerKind::kFvwm3: return {"fvwm3"};
    case WindowManagerKind::kPekwm: return {"pekwm"};
    case WindowManagerKind::kBspwm: {
      // Its desktops and the border it gives every window, from its start file.
      const std::string rc = folder + "/bspwm/bspwmrc";
      ::mkdir((folder + "/bspwm").c_str(), 0700);
      WriteAll(rc, "#!/bin/sh\nbspc monitor -d I II III\nbspc config border_width 2\nbspc config window_gap 4\n");
      ::chmod(rc.c_str(), 0700);
      return {"bspwm"};
    }
    case WindowManagerKind::kMatchbox: return {"matchbox-window-manager", "-use_titlebar", "yes"};
    case WindowManagerKind::kSpectrwm: return {"spectrwm"};
  }
  return {};
}

// Named on the root when the kind names itself (all but twm): it manages the
// windows from then on.
bool NamesItself(WindowManagerKind kind) { return kind != WindowManagerKind::kTwm; }

}  // namespace

const char* WindowManagerName(WindowManagerKind kind) {
  switch (kind) {
    case WindowManagerKind::kOpenbox: return "openbox";
    case WindowManagerKind::kFluxbox: return "fluxbox";
    case WindowManagerKind::kAwesome: return "awesome";
    case WindowManagerKind::kIcewm: return "icewm";
    case WindowManagerKind::kTwm: return "twm";
    case WindowManagerKind::kFvwm3: return "fvwm3";
    case WindowManagerKind::kPekwm: return "pekwm";
    case WindowManagerKind::kBspwm: return "bspwm";
    case WindowManagerKind::kMatchbox: return "matchbox";
    case WindowManagerKind::kSpectrwm: return "spectrwm";
  }
  return "?";
}

bool WindowManagerNamed(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool named = false;
  {
    TrappedXErrors trap(x);
    const std::vector<unsigned long> wm =
        WindowItems(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    named = wm.size() == 1 && WindowItems(x, wm[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == wm;
  }
  XCloseDisplay(x);
  return named;
}

OwnWindowManager::OwnWindowManager(const std::string& display, WindowManagerKind kind) {
  const std::string name = WindowManagerName(kind);
  if (display.empty()) {
    m_why = "no X server to manage";
    return;
  }
  const std::vector<std::string> command = CommandOf(kind, m_dir.str(), m_why);
  if (command.empty() || !OnPath(command[0])) {
    m_installed = false;
    if (m_why.empty()) m_why = "no window manager (" + name + " is not installed)";
    return;
  }
  const std::string home = m_dir.str();
  m_pid = ForkChildOfTest(SIGTERM);
  if (m_pid == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    // Its cache and settings in the test's folder, never the user's.
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // What it says goes to a file of the test's folder, not the test's output.
    const std::string log = home + "/manager.log";
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (m_pid < 0) {
    m_why = "the window manager could not be started";
    return;
  }
  // It manages the screen once it holds the root's redirection and, where it
  // names itself, has named itself; a loaded machine may take some seconds.
  bool taken = false, ended = false;
  int status = 0;
  WaitUntil(30, [&] {
    taken = RootRedirected(display) && (!NamesItself(kind) || WindowManagerNamed(display));
    ended = !taken && ::waitpid(m_pid, &status, WNOHANG) == m_pid;
    return taken || ended;
  }, 50);
  if (taken) {
    // Started wholly: it manages the windows mapped from now on.
    m_running = ManagesANewWindow(display, 30);
    if (!m_running) {
      m_why = name + " took the screen but manages no window mapped since";
      Stop();
    }
    return;
  }
  if (ended) {
    m_pid = -1;
    // 127: the program is not there to start.
    m_installed = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    std::ifstream log(m_dir.str() + "/manager.log");
    std::ostringstream said;
    said << log.rdbuf();
    m_why = m_installed ? name + " ended at its start: " + said.str()
                        : "no window manager (" + name + " is not installed)";
    return;
  }
  m_why = name + " did not take the screen within 30 s";
  Stop();
}

void OwnWindowManager::Stop() {
  m_running = false;
  EndChildOfTest(m_pid, 5);
  m_pid = -1;
}

}  // namespace testing_support
