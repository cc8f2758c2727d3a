// Where a picture or a pop-up stands on the screen, one axis at a time: a
// position in blocks (unit 0, 32 pixels each, centred in its block) or in
// pixels (unit 1), at its corner or its centre.
#pragma once

#include "objects/move/scroll_axis.h"

// A coordinate of a screen position.
inline int ScreenCoord(int unit, int pos, int off, int size, bool centred) {
  if (unit == 0) return pos * 32 + off + (centred ? 16 - size / 2 : 0);
  return off + pos - (centred ? size / 2 : 0);
}

// A coordinate of a stage position on one axis, on the screen.
inline int StageCoord(const cScrollAxis& axis, int unit, int pos, int off, int size, bool centred) {
  double v = unit == 0 ? (pos * 32.0 + axis.m_nOrigin) + off + (centred ? 16 - size / 2 : 0)
                       : axis.m_nOrigin + off + pos - (centred ? size / 2 : 0);
  return static_cast<int>(v - axis.m_dPos);
}
