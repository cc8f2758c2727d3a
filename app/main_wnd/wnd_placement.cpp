#include "app/main_wnd/wnd_placement.h"

#include <algorithm>

#include "platform/window/window.h"

void cWndPlacement::Declare(int version) {
  (void)version;
  AddMember32(&m_nX);
  AddMember32(&m_nY);
  AddMember32(&m_nWidth);
  AddMember32(&m_nHeight);
  AddMember32(&m_bMaximized);
}

// A corner no monitor shows (off the desktop, in the gap of an L-shaped one,
// or on a monitor that is gone) comes onto the nearest monitor, as little as
// needed; one on any monitor stays where it is.
void cWndPlacement::Load(cDataFile& file) {
  using namespace plat;
  cRecord::Load(file);
  const POINT corner{m_nX, m_nY};
  MONITORINFO monitor{sizeof(MONITORINFO), {}, {}, 0};
  if (MonitorFromPoint(corner, MONITOR_DEFAULTTONULL) ||
      !GetMonitorInfo(MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor))
    return;
  m_nX = std::clamp(m_nX, monitor.rcMonitor.left, monitor.rcMonitor.right - 1);
  m_nY = std::clamp(m_nY, monitor.rcMonitor.top, monitor.rcMonitor.bottom - 1);
}
