// "user_data\Window.dat": the main window's placement: the client area's
// top-left corner on the screen (what the player sees, without the window
// manager's frame), the client size, and whether it was maximised.
#pragma once

#include <cstdint>

#include "foundation/record.h"

inline constexpr const char* kWindowDatPath = "user_data\\Window.dat";

class cWndPlacement : public cRecord {
 public:
  int32_t m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0, m_bMaximized = 0;

  cWndPlacement() { Reset(); }
  // After the base load, a corner that no monitor shows is brought onto the
  // nearest one.
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
