// One scroll axis of a running stage: the view's position on the axis, its
// limits, the stage area and the block map's extent on it, and the automatic
// scroll.
#pragma once

#include <cstdint>

class cScrollAxis {
 public:
  double m_dPos = 0;         // top or left edge of the view, pixels
  int32_t m_bAtLimit = 0;    // 1 when the last clamp moved the position to a limit
  int32_t m_nKind = 0;       // 0 horizontal, 1 vertical
  int32_t m_nViewSize = 0;   // 640 or 480
  int32_t m_nLower = 0;      // scroll limits, pixels
  int32_t m_nUpper = 0;
  int32_t m_nOrigin = 0;     // the play area, pixels
  int32_t m_nEnd = 0;
  int32_t m_nMargin = 0;     // blocks around the play area (10)
  int32_t m_nOuter = 0;      // outer extent, pixels (the outer-area extent + 640)
  int32_t m_nMapExtent = 0;  // block-map extent in blocks (stage size + 20)
  int32_t m_nPitch = 0;      // cells per map row (horizontal: a power of two)
  int32_t m_nShift = 0;      // log2 of the pitch (horizontal), 0 vertical
  double m_dSpeed = 0;       // automatic scroll, pixels per sub-step
  int32_t m_bAuto = 0;       // the axis scrolls by itself
  int32_t m_nSpeedValue = 0; // the speed value last set (tenths per frame)

  // Keeps the view inside the limits.
  void Clamp();
  // One sub-step of the automatic scroll, then Clamp.
  void Advance();
  // on: the speed n tenths of a pixel per frame spread over the sub-steps.
  void SetSpeed(int on, int n);
  // Limits from block numbers a and b of the play area, or its edges.
  void SetLimits(int a, int b, int useA, int useB);
  // Scrolling by itself right now (automatic, moving, not held at a limit).
  int SpeedValue() const { return m_nSpeedValue; }
  bool IsRunning() const { return m_bAuto != 0 && m_dSpeed != 0 && m_bAtLimit == 0; }
};
