// A window manager on a test's own X server, ended with the object: the
// desktop a player has, with frames, a title bar and focus given by clicks or
// by the pointer. Each kind is started as a player's session starts it, with
// the system's configuration (its settings and cache in the test's folder):
// - openbox: the extended hints (_NET_FRAME_EXTENTS, _NET_WORKAREA,
//   _NET_ACTIVE_WINDOW), its Alt+Space binding left to the program (as many
//   window managers leave it);
// - fluxbox and icewm: the extended hints, and a toolbar or taskbar along the
//   screen's bottom edge;
// - awesome: the extended hints but no work area, its bar along the top with
//   a strut, windows floating;
// - twm: ICCCM alone: no extended hints at all, no work area, focus that
//   follows the pointer;
// - fvwm3: the extended hints, a frame it names (its title bar and borders)
//   while it takes a place asked for a window as its frame's, a pager along
//   the right edge kept out of the work area;
// - pekwm: the extended hints, and a window made narrower than it asked for
//   (a size of its own);
// - bspwm: a tiling manager that frames nothing: a border on the client
//   window itself, and windows of a fixed size floating where it puts them;
// - matchbox: a manager for small screens that shows every normal window
//   full screen, and a dialog as a box of its own size over it;
// - spectrwm: a tiling manager that tiles every normal window beside the
//   others, and floats a dialog.
// The last two take part in the tables of the dialogs' windows only.
// Running() is false when none could start: a test skips with the reason
// where the manager is not installed (Installed() false) and fails where it is.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace testing_support {

enum class WindowManagerKind {
  kOpenbox,
  kFluxbox,
  kAwesome,
  kIcewm,
  kTwm,
  kFvwm3,
  kPekwm,
  kBspwm,
  kMatchbox,
  kSpectrwm
};
const char* WindowManagerName(WindowManagerKind kind);
// The kinds a player's desktop commonly runs, for a table of tests.
inline constexpr WindowManagerKind kEveryWindowManager[] = {
    WindowManagerKind::kOpenbox, WindowManagerKind::kFluxbox, WindowManagerKind::kAwesome,
    WindowManagerKind::kIcewm,   WindowManagerKind::kTwm,     WindowManagerKind::kFvwm3,
    WindowManagerKind::kPekwm,   WindowManagerKind::kBspwm};

class OwnWindowManager {
 public:
  explicit OwnWindowManager(const std::string& display, WindowManagerKind kind = WindowManagerKind::kOpenbox);
  ~OwnWindowManager() { Stop(); }
  OwnWindowManager(const OwnWindowManager&) = delete;
  OwnWindowManager& operator=(const OwnWindowManager&) = delete;

  // The window manager manages the screen (it holds the root window's
  // redirection, and one that names itself has done so).
  bool Running() const { return m_running; }
  // The program (and for openbox its configuration) is there to start.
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
