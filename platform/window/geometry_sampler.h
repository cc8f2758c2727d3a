// When the main window is read back from the X server, and what the reads
// tell: the client area where the window last held still, and how long it
// has held still. A read is due at once after a change was told (SDL told
// of a move, a new size or state; the window was shown or placed), at
// every pass while the window has not held still for long since it last
// changed or while a place asked for waits for the shown window to settle,
// else once a second; the desktop's work areas are read again
// (desktop_areas.h, which alone keeps them) with the first read and with a
// read after a change told. Pure: the window layer reads the server when a
// read is due. Times in milliseconds of any clock that counts up.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/client_place.h"

namespace plat {

class GeometrySampler {
 public:
  // A change the next read must see, work area and all.
  void Tell() { m_told = true; }
  // The program changed the window itself (its size or place): the window
  // has held still for no time yet (the server shows the change later).
  void Restart(uint32_t now) { m_stillSince = now; }
  bool Due(uint32_t now, bool settling) const;
  bool AreaDue() const { return !m_last || m_told; }
  // A read taken now; true when it is the same as the one before (the window
  // held still between the two).
  bool Take(const ShownGeometry& read, uint32_t now);
  // The client area where the window last held still for two reads in a
  // row while shown (a manager's iconify or restore animation shows it at
  // places it only passes through), if it did.
  const std::optional<RECT>& Still() const { return m_still; }
  // How long the reads have shown the window as it is now; none at a time
  // before the read that changed it (a time taken before a slow read).
  uint32_t HeldFor(uint32_t now) const;

  static constexpr uint32_t kIdleMs = 1000;
  // A window that changed is followed at every pass until it held still
  // this long (longer than SDL's size takes to follow the server's).
  static constexpr uint32_t kFollowMs = 600;

 private:
  std::optional<ShownGeometry> m_last;
  std::optional<RECT> m_still;
  uint32_t m_readAt = 0, m_stillSince = 0;
  bool m_told = false;
};

}  // namespace plat
