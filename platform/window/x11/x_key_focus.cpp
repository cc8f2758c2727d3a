/*
 * Gives a clicked window the key focus directly, but only on a display without a window manager.
 */
#include "platform/window/x11/x_key_focus.h"

#include <SDL.h>

#include "platform/window/x11/window_activation.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

void TakeKeyFocusOnClick(unsigned windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  X11Handles x;
  // The manager is asked about last, since that needs the display GetX11Handles fills in.
  if (!window || SDL_GetKeyboardFocus() == window || !GetX11Handles(window, &x) || WindowManagerRunning(x.display))
    return;
  FocusIfViewable(window);
}

}  // namespace plat
