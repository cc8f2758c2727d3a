// The X window system beneath an SDL window: its connection and its window,
// for the window layer's X11 glue. Call on the window thread only (SDL's
// connection is that thread's). The errors of the requests: x_errors.h; the
// window manager: x_window_manager.h; what the other layers are offered of
// it: ../window_system.h.
#pragma once

struct SDL_Window;
struct _XDisplay;

namespace plat {

struct X11Handles {
  _XDisplay* display = nullptr;
  unsigned long window = 0;
};
// False when the window is not an X11 window (another video driver, none).
bool GetX11Handles(SDL_Window* window, X11Handles* out);

// Another copy of the program (its process id; 0: none) whose window the
// dialogs' windows of no window of this program belong to: a second copy's
// question and box belong to the running copy's window. They are made
// transient for it (MakeDialogWindow) and placed over it
// (dialog_window_place.h). Any thread.
void SetOutsideOwnerProcess(int process);
// That copy's window its questions belong to on the display (found anew:
// running_copy.h); 0 for none. Inside an X11ErrorTrap.
unsigned long OutsideOwnerOn(_XDisplay* display);

}  // namespace plat
