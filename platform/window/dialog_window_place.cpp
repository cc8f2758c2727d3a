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

POINT CentredOver(const RECT& over, int width, int height, const FrameEdges& frame, const RECT& area) {
  const POINT want{Centred(over.left, over.right, width), Centred(over.top, over.bottom, height)};
  return PlaceOnArea(want, width, height, frame, area);
}

void DialogWindowPlace::Ask(SDL_Window* window, bool overGame) {
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  RECT over{};
  HWND main = GetMainWindow();
  const bool game = overGame && main && GetNormalClientRect(main, &over) && !Empty(over);
  const int display = DisplayOf(game ? over : RECT{}, window);
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
  m_screen = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  X11Handles x;
  const bool x11 = GetX11Handles(window, &x);
  m_area = x11 ? ReadWindowWorkArea(window, m_screen) : SdlUsableArea(display);
  if (Empty(m_area)) m_area = m_screen;
  if (!game) over = m_area;
  // Shown already (a new size): kept on the area with its frame, from
  // where it is. Not yet: the manager takes the place from the hints.
  const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  ShownGeometry now;
  now.area = m_area;
  const bool read = x11 && shown && ReadShownGeometry(window, m_screen, &now);
  const uint32_t at = SDL_GetTicks();
  const POINT request = m_placer.Ask(CentredOver(over, w, h, {}, m_area), w, h, read ? &now : nullptr, at);
  if (x11 && !shown) HintClientPlace(window, request);
  if (!RequestClientMove(window, request)) SDL_SetWindowPosition(window, request.x, request.y);
  m_askedAt = at;
  m_reading = x11;
}

void DialogWindowPlace::Settle(SDL_Window* window) {
  if (!m_reading || !window) return;
  const uint32_t at = SDL_GetTicks();
  ShownGeometry seen;
  seen.area = m_area;
  if (!m_placer.Settling() || at - m_askedAt >= kReadForMs || !ReadShownGeometry(window, m_screen, &seen)) {
    m_reading = false;
    return;
  }
  if (const std::optional<POINT> request = m_placer.Observe(seen, at)) RequestClientMove(window, *request);
}

}  // namespace plat
