// Whether the full-screen main window is full screen, judged from what the X
// server shows, and what to ask next when it is not. The window covers its
// monitor, whole and with nothing shown over it: by the window manager's
// full-screen state where the manager takes that (_NET_WM_STATE_FULLSCREEN),
// else by the program's own means (no decoration, the monitor's place and
// size asked for the client window, raised). Each request is read back once
// the window has held still, and corrected; the requests are few and
// bounded, so that a manager that answers each with something else is not
// fought for good. Pure: the window layer reads the server and sends the
// requests (x11/x_full_screen.h). Times in milliseconds of any clock that
// counts up.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/window.h"

namespace plat {

// One read of what the X server shows of the full-screen window.
struct FullScreenView {
  RECT client{};                 // the client area on the screen
  RECT monitor{};                // the monitor it is on (it overlaps most, else the nearest)
  bool viewable = false;         // mapped and shown (not yet shown, iconified or hidden: false)
  bool stateFullScreen = false;  // the manager holds it in its full-screen state
  bool maximised = false;        // the manager holds it maximised (either way)
  bool framed = false;           // a frame of the manager's is around the client area
  bool overlapped = false;       // another program's window shown above it meets its monitor
  bool operator==(const FullScreenView&) const = default;
};

// The requests to send the server, in this order; none, several or all.
struct FullScreenStep {
  bool dropMaximised = false;  // the manager asked to take its maximised state off
  bool askState = false;       // the manager asked for its full-screen state
  bool undecorate = false;     // no decoration asked for (the Motif hints)
  std::optional<RECT> cover;   // the client window's place and size asked for, raised with them
  bool raise = false;          // the window raised, and kept above where the manager takes that
  bool Any() const { return dropMaximised || askState || undecorate || cover || raise; }
  bool operator==(const FullScreenStep&) const = default;
};

class FullScreenKeeper {
 public:
  // Full screen begins for a shown window, or the window is shown again:
  // it is to cover `monitor` (the one it is on). takesState: a manager runs
  // that takes the full-screen state (it has been asked for it, or is
  // about to be). A new start has its own budget of requests.
  void Start(const RECT& monitor, bool takesState, uint32_t atMs);
  // Full screen ended: nothing more is read or asked.
  void Stop() { *this = FullScreenKeeper(); }

  // A change the next read must see at once (SDL told of a move, a size, a state).
  void Tell() { m_told = true; }
  // A read of the server is due: at every pass while the shown window is not
  // yet judged covered, once a second (or at once when told) while it is or
  // is not shown, never once the budget is spent or before a start.
  bool Due(uint32_t atMs) const;

  // A read. Returns the requests to send now: none while the window has
  // not held still since the last ones (a manager answers late), nor while
  // it covers its monitor, nor once the budget is spent.
  FullScreenStep Observe(const FullScreenView& seen, uint32_t atMs);

  // The last read showed the window covering its monitor.
  bool Covered() const { return m_phase == Phase::kCovered; }
  // The budget is spent with the window not covering its monitor: it is
  // left as the manager shows it.
  bool GaveUp() const { return m_phase == Phase::kGaveUp; }
  // Requests sent since the start.
  int Steps() const { return m_steps; }
  // No decoration was asked for since full screen began (to be asked back
  // when it ends).
  bool Undecorated() const { return m_undecorated; }

  // The window held still this long is judged.
  static constexpr uint32_t kSettleMs = 150;
  // A manager is given this long to answer a request before the window is
  // judged (it answers at once: the wait covers a busy machine).
  static constexpr uint32_t kAnswerMs = 400;
  // A window that never holds still is judged this long after the last request.
  static constexpr uint32_t kGiveUpMs = 2000;
  // While covered, a read once in this long.
  static constexpr uint32_t kIdleMs = 1000;
  // Requests at most for each start, and of each kind.
  static constexpr int kMaxSteps = 6;
  static constexpr int kMaxStateAsks = 2, kMaxCovers = 3, kMaxRaises = 2;

 private:
  enum class Phase { kIdle, kJudging, kCovered, kGaveUp };
  // The next requests for a window judged not covering its monitor.
  FullScreenStep Next(const FullScreenView& seen);
  // The client window's request that brings the client area onto the
  // monitor, from where the last one brought it.
  RECT CoverRequest(const FullScreenView& seen) const;

  Phase m_phase = Phase::kIdle;
  RECT m_monitor{};
  bool m_takesState = false;
  bool m_told = false;
  int m_steps = 0, m_stateAsks = 0, m_covers = 0, m_raises = 0;
  bool m_undecorated = false;
  std::optional<RECT> m_lastCover;  // the last place and size asked for
  uint32_t m_steppedAt = 0, m_changedAt = 0, m_readAt = 0;
  std::optional<FullScreenView> m_last;
};

// The view covers the monitor it is on: the client area is the monitor's
// whole rectangle, shown, with nothing of another program over it.
bool CoversMonitor(const FullScreenView& seen);

}  // namespace plat
