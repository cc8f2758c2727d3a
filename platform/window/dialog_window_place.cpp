#include "platform/window/dialog_window_place.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/window/main_window.h"
#include "platform/window/main_window_place.h"
#include "platform/window/x11/window_geometry.h"
#include "platform/window/x11/x11_window.h"

namespace plat {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where a span of `size` starts centred on [lo, hi), rounded towards lo.
int Centred(int lo, int hi, int size) {
  const int64_t twice = int64_t(lo) + hi - size;
  return int(twice >= 0 ? twice / 2 : -((-twice + 1) / 2));
}

// SDL's display the rectangle is most on, else the window's.
int DisplayOf(const RECT& r, SDL_Window* window) {
  const SDL_Rect at{r.left, r.top, std::max(1, int(r.right - r.left)), std::max(1, int(r.bottom - r.top))};
  const int display = Empty(r) ? -1 : SDL_GetRectDisplayIndex(&at);
  return display >= 0 ? display : std::max(0, SDL_GetWindowDisplayIndex(window));
}

}  // namespace

POINT DialogPlace(const RECT* game, const FrameEdges& gameFrame, int width, int height, const FrameEdges& frame,
                  const RECT& area) {
  RECT over = area;
  if (game) {
    const int w = game->right - game->left, h = game->bottom - game->top;
    const POINT corner = PlaceOnArea({game->left, game->top}, w, h, gameFrame, area);
    over = {corner.x, corner.y, corner.x + w, corner.y + h};
  }
  const POINT want{Centred(over.left, over.right, width), Centred(over.top, over.bottom, height)};
  return PlaceOnArea(want, width, height, frame, area);
}

void PlaceDialogWindow(SDL_Window* window, bool overGame) {
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  RECT over{};
  HWND main = GetMainWindow();
  SDL_Window* game =
      overGame && main && GetNormalClientRect(main, &over) && !Empty(over) ? GetMainSdlWindow() : nullptr;
  const int display = DisplayOf(game ? over : RECT{}, window);
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
  const RECT screen{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  X11Handles x;
  const bool x11 = GetX11Handles(window, &x);
  RECT area = x11 ? ReadWindowWorkArea(window, screen) : SdlUsableArea(display);
  if (Empty(area)) area = screen;
  // The game window's frame (an iconified window keeps it), which a manager
  // gives a dialog much as it gives the window the dialog belongs to; the
  // dialog's own once it is shown.
  ShownGeometry gameShown, own;
  if (!x11 || !ReadShownGeometry(game, screen, &gameShown)) gameShown = {};
  const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  const FrameEdges frame = shown && x11 && ReadShownGeometry(window, screen, &own) ? own.frame : gameShown.frame;
  const POINT at = DialogPlace(game ? &over : nullptr, gameShown.frame, w, h, frame, area);
  // Before its first show the manager takes the place from the hints.
  if (x11 && !shown) HintClientPlace(window, at);
  if (!RequestClientMove(window, at)) SDL_SetWindowPosition(window, at.x, at.y);
}

}  // namespace plat
