// A window manager (openbox) on a test's own X server, ended with the object:
// the desktop a player has, with frames, a title bar, focus given by clicks
// and _NET_WM's properties (_NET_FRAME_EXTENTS, _NET_WORKAREA,
// _NET_ACTIVE_WINDOW). Its configuration is the system's own but for the
// Alt+Space binding, left to the program (as many window managers leave it).
// Running() is false when none could start: a test skips with the reason
// where none is installed (Installed() false) and fails where it is.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testing_support {

class OwnWindowManager {
 public:
  explicit OwnWindowManager(const std::string& display);
  ~OwnWindowManager() { Stop(); }
  OwnWindowManager(const OwnWindowManager&) = delete;
  OwnWindowManager& operator=(const OwnWindowManager&) = delete;

  // The window manager has named itself on the root window (it manages
  // windows from then on).
  bool Running() const { return m_running; }
  // openbox and its configuration are there to start.
  bool Installed() const { return m_installed; }
  // Why it is not running, for the test's message.
  const std::string& Why() const { return m_why; }
  void Stop();

 private:
  TempDir m_dir;
  int m_pid = -1;
  bool m_running = false;
  bool m_installed = true;
  std::string m_why;
};

// True when a window manager has named itself on the display's root window
// (_NET_SUPPORTING_WM_CHECK naming a window that names itself).
bool WindowManagerNamed(const std::string& display);

}  // namespace testing_support
