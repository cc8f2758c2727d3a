// Where a dialog's window of its own comes on the desktop. Over the game
// window (a question of an iconified game) it is centred on the game
// window's client area as it shows when neither minimised nor maximised:
// where the game is, and where a restore brings it back. With no game
// window shown (the start's questions, a second copy's) it is centred on the
// work area of the screen SDL shows it on. Either way the whole window, with
// its frame as far as it is known, is kept on the work area. The place is
// asked for as the main window's is (main_window_place.h): before the
// window's first show as the player's own place for its client area, then
// corrected once the manager has placed it (client_place.h), reading the
// window only while that place settles. Window thread only.
#pragma once

#include <cstdint>

#include "platform/window/client_place.h"

struct SDL_Window;

namespace plat {

// The client area's corner for a client of width x height centred on
// `over` (a client area on the screen), then kept with its frame on `area`.
POINT CentredOver(const RECT& over, int width, int height, const FrameEdges& frame, const RECT& area);

class DialogWindowPlace {
 public:
  // The window at its size now asked to its place: before its first show,
  // and again after its size changed. overGame: over the game window
  // (where the main window has a normal place), else on the work area.
  void Ask(SDL_Window* window, bool overGame);
  // Once a pass of the dialog: while the place settles, the window is read
  // and a place away from the one asked for corrected.
  void Settle(SDL_Window* window);

  // A window never shown, or never holding still, is read no longer than this.
  static constexpr uint32_t kReadForMs = 2 * ClientPlacer::kGiveUpMs;

 private:
  ClientPlacer m_placer;
  RECT m_screen{};
  RECT m_area{};
  uint32_t m_askedAt = 0;
  bool m_reading = false;
};

}  // namespace plat
