// Rectangles of stage objects in stage pixels (edges included) and the hit
// boxes of characters and shots.
#pragma once

#include <cstdint>

#include "objects/world/obj_math.h"

struct cRectD {
  double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;

  void Clear() { *this = cRectD{}; }
  // Edges that only touch count as overlapping.
  bool IsCross(const cRectD& o) const {
    return m_dLeft <= o.m_dRight && m_dRight >= o.m_dLeft && m_dTop <= o.m_dBottom && m_dBottom >= o.m_dTop;
  }
};

// Counts the moves of hit boxes (any change of a box's rectangle). The hit
// checks keep grids of where boxes are; a grid found while this count stood
// still is still right.
inline uint64_t g_nHitBoxMoves = 0;

struct cHitBox {
  cRectD m_rc;  // in stage pixels, kept up to date from the position
  int32_t m_nOffX = 0, m_nOffY = 0, m_nW = 0, m_nH = 0;                  // scaled
  int32_t m_nBaseOffX = 0, m_nBaseOffY = 0, m_nBaseW = 0, m_nBaseH = 0;  // at scale 1

  cHitBox() = default;
  cHitBox(const cHitBox&) = default;
  cHitBox& operator=(const cHitBox& o) {
    m_rc = o.m_rc;
    m_nOffX = o.m_nOffX, m_nOffY = o.m_nOffY, m_nW = o.m_nW, m_nH = o.m_nH;
    m_nBaseOffX = o.m_nBaseOffX, m_nBaseOffY = o.m_nBaseOffY, m_nBaseW = o.m_nBaseW, m_nBaseH = o.m_nBaseH;
    ++g_nHitBoxMoves;
    return *this;
  }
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
    const double l = objmath::TruncToInt(left) + m_nOffX, r = l + m_nW - 1;
    if (l != m_rc.m_dLeft || r != m_rc.m_dRight) ++g_nHitBoxMoves;
    m_rc.m_dLeft = l;
    m_rc.m_dRight = r;
  }
  void PlaceY(double top) {
    const double t = objmath::TruncToInt(top) + m_nOffY, b = t + m_nH - 1;
    if (t != m_rc.m_dTop || b != m_rc.m_dBottom) ++g_nHitBoxMoves;
    m_rc.m_dTop = t;
    m_rc.m_dBottom = b;
  }
};
