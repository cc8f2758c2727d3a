// Where the main window's client area goes, decided from what the X server
// shows, whatever the window manager does with the places the program asks
// for: one takes a place as the client area's, another as its frame's,
// another frames the window only after it placed it, another keeps a place
// of its own (a tiling one) or gives the window another size. The program
// asks for a place, the layer reads back where the client area came once
// the manager has framed and placed the window, and when it is not where
// it was asked for, asks once more, by the difference; what the manager
// does with that is left to it. The whole window, with its frame, is kept
// on the screen's usable area as far as its frame is known. Pure: the X
// server is read and asked by the window layer (x11/window_geometry.h).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/window.h"

namespace plat {

// What a window manager puts around the client area, in pixels on each side.
struct FrameEdges {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool Known() const { return top || left || bottom || right; }
  bool operator==(const FrameEdges&) const = default;
};

// How the window manager shows a viewable window.
enum class ShownState { kNormal, kMaximised, kFullScreen };

// One read of what the X server shows of the window.
struct ShownGeometry {
  RECT client{};          // the client area on the screen
  FrameEdges frame;       // the decoration around it, as far as known
  RECT area{};            // the usable part of its screen (the work area)
  bool viewable = false;  // mapped and shown (not yet shown, iconified or hidden: false)
  ShownState state = ShownState::kNormal;
  bool operator==(const ShownGeometry&) const = default;
};

// The client area's place near `want` that keeps a client of the size, with
// its frame, wholly on the area (screen_fit.h, one axis at a time).
POINT PlaceOnArea(POINT want, int width, int height, const FrameEdges& frame, const RECT& area);

// The place of one window, asked and corrected. Times in milliseconds of
// any clock that counts up.
class ClientPlacer {
 public:
  // The program asks for the client area at a place, with the size it asked
  // for; `now` is the last read, if any. Returns the request to send the
  // server for the window (XMoveWindow's coordinates): the place kept on the
  // area as far as its frame is known, shifted by how the manager took the
  // requests before.
  POINT Ask(POINT want, int width, int height, const ShownGeometry* now, uint32_t atMs);
  // A read of the server. Returns a request to send when the window settled
  // (viewable, and the same for kSettleMs) away from the place
  // asked for: once for each place asked, and a second time only when the
  // first moved the window but not there (a manager that took the place
  // at the window's first show otherwise than later moves). A new frame or
  // state that leaves the window off the area (a manager that frames it
  // late, a window restored from maximised, or maximised without growing)
  // is kept on it; the player's own moves are left as they are, and so is
  // a window the manager shows full screen.
  std::optional<POINT> Observe(const ShownGeometry& seen, uint32_t atMs);
  // A place asked for that the window has not settled at yet, nor been
  // corrected for.
  bool Settling() const { return m_phase != Phase::kIdle; }
  // The client area's place last asked for, kept on the area.
  POINT Target() const { return m_want; }

  static constexpr uint32_t kSettleMs = 150;
  // A window that never holds still is taken where it is after this.
  static constexpr uint32_t kGiveUpMs = 3000;

 private:
  enum class Phase { kIdle, kAsked, kCorrected, kCorrectedAgain };
  // The request for the client area at the target, from where it is now
  // (null: not shown yet).
  POINT Send(POINT target, Phase phase, const POINT* from, uint32_t atMs);

  Phase m_phase = Phase::kIdle;
  POINT m_want{};
  POINT m_request{};
  // The request less where the client area came for it, as the manager
  // took the last one.
  POINT m_offset{};
  // Where the window was when the request was sent, if shown.
  POINT m_from{};
  bool m_haveFrom = false;
  uint32_t m_askedAt = 0, m_changedAt = 0;
  // A new frame or state seen: the place is looked at once the window holds still.
  bool m_recheck = false;
  std::optional<ShownGeometry> m_last;
};

}  // namespace plat
