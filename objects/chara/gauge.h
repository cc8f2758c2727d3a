// The HP or SP gauge shown over a character for a while after a change.
#pragma once

#include <cstdint>

struct cGauge {
  int32_t m_nShowFrames = 0;  // frames the gauge is still shown
  double m_dDelta = 0;        // bar pixels of the last change: negative for a loss, positive for a gain
  double m_dDeltaStep = 0;    // m_dDelta / 60
  int32_t m_nBarWidth = 0;    // the bar for the current value, 0..50

  void Clear() { *this = cGauge{}; }
};
