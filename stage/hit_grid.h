// A grid of boxes (rectangles of stage pixels, edges included) over an area
// (the stage), for the hit checks of a sub-step: which boxes of a list
// may cross a given box. Boxes are numbered in list order, and a query gives
// the numbers in that order, so that a walk over the candidates meets them as
// a walk over the whole list would. A box is entered in every cell its span
// touches (a box with its edges the wrong way round spans from the lesser to
// the greater edge; parts outside the area count in its edge cells), so two
// boxes that cross share a cell; a box spanning very many cells is kept
// apart and offered to every query.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/chara/rect_d.h"

class cHitGrid {
 public:
  // The grid of these boxes (number i is boxes[i]) over the area.
  void Build(const std::vector<cRectD>& boxes, const cRectD& area);
  // Into `out`, ascending: the numbers above `after` (-1 for all) of the
  // boxes that may cross `box`; every box that crosses it is among them.
  void Query(const cRectD& box, int after, std::vector<int>& out);
  int Count() const { return static_cast<int>(m_vStamp.size()); }

 private:
  struct cSpan {
    int x0, y0, x1, y1;
  };
  cSpan SpanOf(const cRectD& box) const;
  int CellOf(double v, double origin, double size, int cells) const;

  double m_dLeft = 0, m_dTop = 0, m_dCellW = 1, m_dCellH = 1;
  int m_nCols = 1, m_nRows = 1;
  std::vector<int> m_vCellStart;  // per cell, where its numbers begin in m_vCellItems
  std::vector<int> m_vCellItems;
  std::vector<int> m_vWide;        // boxes spanning too many cells, offered to every query
  std::vector<uint32_t> m_vStamp;  // per box, the query that took it last
  uint32_t m_nStamp = 0;
  // Build's work space, kept so that a grid made again allocates nothing.
  std::vector<cSpan> m_vSpans;
  std::vector<int> m_vFill;
};
