#include "support/own_window_manager.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/window/x11_window.h"
#include "support/child_of_test.h"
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

}  // namespace

bool WindowManagerNamed(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  TrappedXErrors trap(x);
  const bool named = plat::WindowManagerRunning(x);
  XCloseDisplay(x);
  return named;
}

OwnWindowManager::OwnWindowManager(const std::string& display) {
  if (display.empty()) {
    m_why = "no X server to manage";
    return;
  }
  const std::string config = ConfigWithoutAltSpace();
  if (config.empty()) {
    m_why = "no window manager (openbox: /etc/xdg/openbox/rc.xml missing)";
    m_installed = false;
    return;
  }
  const std::string rc = (m_dir.path() / "rc.xml").string();
  WriteAll(rc, config);
  const std::string home = m_dir.str();
  m_pid = ForkChildOfTest(SIGTERM);
  if (m_pid == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    // Its cache and settings in the test's folder, never the user's.
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // What it says goes to a file of the test's folder, not the test's output.
    const std::string log = home + "/openbox.log";
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(fd);
    }
    ::execlp("openbox", "openbox", "--sm-disable", "--config-file", rc.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (m_pid < 0) {
    m_why = "the window manager could not be started";
    return;
  }
  // It names itself on the root window once it manages the screen; a loaded
  // machine may take some seconds.
  for (int i = 0; i < 600; ++i) {
    if (WindowManagerNamed(display)) {
      m_running = true;
      return;
    }
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      // 127: the program is not there to start.
      m_installed = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
      std::ifstream log(m_dir.str() + "/openbox.log");
      std::ostringstream said;
      said << log.rdbuf();
      m_why =
          m_installed ? "openbox ended at its start: " + said.str() : "no window manager (openbox is not installed)";
      return;
    }
    ::usleep(50000);
  }
  m_why = "the window manager did not name itself within 30 s";
  Stop();
}

void OwnWindowManager::Stop() {
  m_running = false;
  EndChildOfTest(m_pid, 5);
  m_pid = -1;
}

}  // namespace testing_support
