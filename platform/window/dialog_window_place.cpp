#include "platform/window/dialog_window_place.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/window/desktop_areas.h"
#include "platform/window/main_window.h"
#include "platform/window/x11/running_copy.h"
#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"

namespace plat {

namespace {

// Where a span of `size` starts centred on [lo, hi), rounded towards lo.
int Centred(int lo, int hi, int size) {
  const int64_t twice = int64_t(lo) + hi - size;
  return int(twice >= 0 ? twice / 2 : -((-twice + 1) / 2));
}

// The window the dialog comes over, as the server shows it (its frame, as a
// manager gives a dialog much as it gives the window the dialog belongs
// to), with the client area it comes centred on: the game window's where a
// restore brings it back (its normal place; an iconified window keeps its
// frame), else the outside window the dialogs belong to (a second copy's:
// the running copy's) where it is. False for none.
bool Beneath(SDL_Window* window, bool overGame, unsigned long outside, const Desktop& desktop, RECT* over,
             ShownGeometry* shown) {
  HWND main = GetMainWindow();
  SDL_Window* game = overGame && main ? GetMainSdlWindow() : nullptr;
  if (game && GetNormalClientRect(main, over) && !Empty(*over)) {
    if (!ReadShownGeometry(game, desktop.MonitorAround(*over), shown)) *shown = {};
    return true;
  }
  if (!game && outside && ReadOtherWindow(window, outside, desktop, shown) && !Empty(shown->client)) {
    *over = shown->client;
    return true;
  }
  return false;
}

}  // namespace

POINT DialogPlace(const RECT* game, const FrameEdges& gameFrame, int width, int height, const FrameEdges& frame,
                  const RECT& area) {
  RECT over = area;
  if (game) {
    const int64_t w = int64_t(game->right) - game->left, h = int64_t(game->bottom) - game->top;
    const POINT corner = PlaceOnArea({game->left, game->top}, int(std::clamp<int64_t>(w, 0, INT32_MAX)),
                                     int(std::clamp<int64_t>(h, 0, INT32_MAX)), gameFrame, area);
    const auto end = [](LONG at, int64_t size) { return LONG(std::clamp<int64_t>(at + size, INT32_MIN, INT32_MAX)); };
    over = {corner.x, corner.y, end(corner.x, w), end(corner.y, h)};
  }
  const POINT want{Centred(over.left, over.right, width), Centred(over.top, over.bottom, height)};
  return PlaceOnArea(want, width, height, frame, area);
}

void PlaceDialogWindow(SDL_Window* window, bool overGame) {
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  X11Handles handles;
  const bool x11 = GetX11Handles(window, &handles);
  // The outside window it belongs to comes to the player first: a manager
  // keeps a dialog with the window it belongs to (in its icon, on its
  // desktop), and gives the keys to a dialog whose window has them.
  unsigned long outside = 0;
  if (x11 && !GetMainSdlWindow()) {
    X11ErrorTrap trap(handles.display);
    outside = OutsideOwnerOn(handles.display);
    if (outside && !shown) BringToThePlayer(handles.display, {outside}, outside);
  }
  // The work areas read anew through the dialog's window.
  ReadDesktop(window, true);
  const Desktop desktop = DesktopNow();
  RECT over{};
  ShownGeometry beneath, own;
  const bool haveOver = Beneath(window, overGame, outside, desktop, &over, &beneath);
  // The monitor of the window it comes over, else the one SDL shows it on.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const RECT mine{x, y, x + std::max(w, 1), y + std::max(h, 1)};
  const int monitor = desktop.Around(haveOver ? over : mine);
  if (monitor < 0) return;
  const RECT screen = desktop.monitors[size_t(monitor)], area = desktop.WorkArea(monitor);
  // Its own frame once it is shown; before, the one of the window beneath.
  const FrameEdges frame = shown && x11 && ReadShownGeometry(window, screen, &own) ? own.frame : beneath.frame;
  const POINT at = DialogPlace(haveOver ? &over : nullptr, beneath.frame, w, h, frame, area);
  // Before its first show the manager takes the place from the hints.
  if (x11 && !shown) HintClientPlace(window, at);
  if (!RequestClientMove(window, at)) SDL_SetWindowPosition(window, at.x, at.y);
}

}  // namespace plat
