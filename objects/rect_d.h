// Rectangles of stage objects in stage pixels (edges included) and the hit
// boxes of characters and shots.
#pragma once

#include <cstdint>

#include "objects/obj_math.h"

struct cRectD {
  double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;

  void Clear() { *this = cRectD{}; }
  // Edges that only touch count as overlapping.
  bool IsCross(const cRectD& o) const {
    return m_dLeft <= o.m_dRight && m_dRight >= o.m_dLeft && m_dTop <= o.m_dBottom && m_dBottom >= o.m_dTop;
  }
};

struct cHitBox {
  cRectD m_rc;  // in stage pixels, kept up to date from the position
  int32_t m_nOffX = 0, m_nOffY = 0, m_nW = 0, m_nH = 0;                  // scaled
  int32_t m_nBaseOffX = 0, m_nBaseOffY = 0, m_nBaseW = 0, m_nBaseH = 0;  // at scale 1

  void Clear() { *this = cHitBox{}; }
  // The offsets and size at a whole scale.
  void Scale(int scale) {
    m_nOffX = m_nBaseOffX * scale;
    m_nOffY = m_nBaseOffY * scale;
    m_nW = m_nBaseW * scale;
    m_nH = m_nBaseH * scale;
  }
  // The box's edges for the body's left and top.
  void PlaceX(double left) {
    m_rc.m_dLeft = objmath::TruncToInt(left) + m_nOffX;
    m_rc.m_dRight = m_rc.m_dLeft + m_nW - 1;
  }
  void PlaceY(double top) {
    m_rc.m_dTop = objmath::TruncToInt(top) + m_nOffY;
    m_rc.m_dBottom = m_rc.m_dTop + m_nH - 1;
  }
};
