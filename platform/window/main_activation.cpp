/*
 * Merges SDL's focus events with the server's key focus into one active state, and sends
 * WM_ACTIVATEAPP only when that state flips.
 */
#include "platform/window/main_activation.h"

#include "platform/input/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/x11/window_watch.h"

namespace plat {

namespace {

struct Activation {
  bool windowFocus = false;  // SDL: the window has the focus
  bool active = false;       // what the program was told last
};
Activation g_activation;

void Tell(HWND main) {
  // Focus lost in SDL changes nothing while the keys still reach the window.
  const bool active = g_activation.windowFocus || KeysReachWindow(GetMainSdlWindow());
  if (active == g_activation.active) return;
  // Stored before the message goes out, so that a call made while it is handled compares with the
  // new state.
  g_activation.active = active;
  if (active) {
    if (!GetActiveWindow()) SetActiveWindow(main);
  } else {
    ReleaseAllKeys();
  }
  SendMessage(main, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

}  // namespace

void ForgetMainActivation() { g_activation = {}; }

void OnMainWindowFocus(HWND main, bool focused) {
  g_activation.windowFocus = focused;
  Tell(main);
}

void FollowMainKeyFocus(HWND main) {
  if (KeyFocusChanged(GetMainSdlWindow())) Tell(main);
}

}  // namespace plat
