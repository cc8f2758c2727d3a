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

void cWndPlacement::Load(cDataFile& file) {
  cRecord::Load(file);
  m_nX = std::clamp(m_nX, 0, plat::GetSystemMetrics(plat::SM_CXFULLSCREEN));
  m_nY = std::clamp(m_nY, 0, plat::GetSystemMetrics(plat::SM_CYFULLSCREEN));
}
