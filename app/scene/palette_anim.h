// The palette animation scenes call from their drawing. Under Direct3D nine
// intensity counters pulse the animated colours (the colour numbers after
// "none" in the project's colour list); with DirectDraw at 8 bits the palette
// entries 208..239 rotate within their groups of four.
#pragma once

#include <cstdint>

struct AnimColorEntry {
  uint32_t dwColor;  // ARGB
  int32_t nMode;     // drawing mode
};
inline constexpr int kAnimColors = 9;
extern AnimColorEntry g_AnimColorTable[kAnimColors];

void AnimatePalette();
