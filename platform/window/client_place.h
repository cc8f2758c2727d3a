// Where the main window's client area goes, decided from what the X server
// shows, whatever the window manager does with the places the program asks
// for: one takes a place as the client area's, another as its frame's,
// another shows the window at its first show elsewhere than it takes later
// moves, another keeps a place of its own (a tiling one) or gives the window
// another size. The program asks for a place, the layer reads back where the
// client area came once the manager has framed and placed the window, and
// when it is not where it was asked for, moves it once, as the manager takes
// moves; what the manager does with that is left to it. The whole window,
// with its frame, is kept on the screen's usable area as far as its frame is
// known. Pure: the X server is read and asked by the window layer
// (x11/window_geometry.h).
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
  // server for the window (XMoveWindow's coordinates, and the size hints'
  // place before the first show): the place kept on the area as far as its
  // frame is known (a manager may name it before the first show), as the
  // manager takes a move (at its frame's corner, when it was seen to).
  POINT Ask(POINT want, int width, int height, const ShownGeometry* now, uint32_t atMs);
  // A read of the server. Returns a request to send when the shown window
  // settled (viewable, and the same for kSettleMs) away from the place asked
  // for: a correction as the manager takes moves (the place it showed the
  // window at first tells only when it framed it at the place asked as its
  // frame's corner, or gave it a size of its own around it); a second one
  // only when that correction moved the window but not there, as the move
  // showed the manager takes moves. A new frame or state that leaves the
  // window off the area (a manager that frames it late, a window restored
  // from maximised, or maximised without growing) is kept on it; the
  // player's own moves are left as they are, and so is a window the manager
  // shows full screen.
  std::optional<POINT> Observe(const ShownGeometry& seen, uint32_t atMs);
  // A place asked for that the shown window has not settled at yet, nor been
  // corrected for (a window not shown waits for its show without reads).
  bool Settling() const { return m_phase != Phase::kIdle && m_last && m_last->viewable; }
  // The client area's place last asked for, kept on the area.
  POINT Target() const { return m_want; }

  static constexpr uint32_t kSettleMs = 150;
  // A window that never holds still is taken where it is after this.
  static constexpr uint32_t kGiveUpMs = 3000;

 private:
  enum class Phase { kIdle, kAsked, kCorrected, kCorrectedAgain };
  // The request for the client area at the target, with the offset, from
  // where the window shows now (null: not shown yet, the request goes into
  // the hints for its first show).
  POINT Send(POINT target, POINT offset, Phase phase, const POINT* from, uint32_t atMs);
  // The offset of a move as the manager takes moves, for the frame.
  POINT MoveOffset(const FrameEdges& frame) const;
  // The offset of the correction once the request settled at `seen`.
  std::optional<POINT> CorrectionOffset(const ShownGeometry& seen, POINT target);

  Phase m_phase = Phase::kIdle;
  POINT m_want{};
  POINT m_request{};
  int m_width = 0, m_height = 0;  // the size asked for
  // Where the window was when the request was sent, if shown.
  POINT m_from{};
  bool m_haveFrom = false;
  // The manager takes a move as its frame's corner (seen so).
  bool m_framesCorner = false;
  uint32_t m_askedAt = 0, m_changedAt = 0;
  // A new frame or state seen: the place is looked at once the window holds still.
  bool m_recheck = false;
  std::optional<ShownGeometry> m_last;
};

}  // namespace plat
