// The windows a window manager manages, as a taskbar sees and handles them,
// for whole-program tests under a window manager (support/own_window_manager.h):
// the manager's list of client windows (_NET_CLIENT_LIST, or the frames'
// clients under a manager that keeps no list) with their titles
// and their client areas on the screen, and the requests a taskbar makes of
// the manager for one of them: iconify, activate (which restores an iconified
// window) and close. Under a window manager the screen's top-level windows are
// its frames, which carry no title: XInput's listing does not find a game's
// window there; this one does.
//
// The connection's X errors are trapped (support/x_error_trap.h): a window
// that goes while it is asked about is left out of the answer.
#pragma once

#include <string>
#include <vector>

#include "support/x_input.h"

struct _XDisplay;

namespace testing_support {

class Taskbar {
 public:
  explicit Taskbar(const std::string& display);
  ~Taskbar();
  Taskbar(const Taskbar&) = delete;
  Taskbar& operator=(const Taskbar&) = delete;

  bool Ok() const { return m_display != nullptr; }

  struct Client {
    XInput::Shown area;     // title, the client area on the screen, the client window
    bool viewable = false;  // mapped, with its frame (not iconified)
    bool iconic = false;    // WM_STATE says iconified
  };
  // The managed client windows, oldest first.
  std::vector<Client> Clients();
  // The client with the title; false when there is none.
  bool Find(const std::string& title, Client* found = nullptr);

  // The taskbar's requests of the window manager for a client window.
  bool Iconify(unsigned long window);
  bool Activate(unsigned long window);
  bool Close(unsigned long window);
  // An iconified window brought back as a taskbar (wmctrl -a) brings it
  // back: activated where the manager takes activation requests, and mapped
  // and raised (ICCCM's way, which a manager without them follows).
  bool Restore(unsigned long window);
  // The close box of the window's frame: the close request every manager
  // sends the program (WM_DELETE_WINDOW).
  bool CloseBox(unsigned long window);

  // The client window that has the keyboard focus (0 for none).
  unsigned long Focused();
  // The window the client says it is transient for (WM_TRANSIENT_FOR; 0 for none).
  unsigned long TransientFor(unsigned long window);
  // The first client window is stacked above the second: the top-level
  // window holding it (its frame, or itself where the manager frames
  // nothing) comes later among the root window's children.
  bool StackedOver(unsigned long upper, unsigned long lower);

 private:
  _XDisplay* m_display = nullptr;
};

}  // namespace testing_support
