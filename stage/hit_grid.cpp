/*
 * Finds the boxes near a given box through a uniform grid. Build packs the box numbers of the
 * cells into one array by counting, summing and filling; Query reads the cells its box touches.
 * Both take cells from SpanOf, which clamps outside positions to the edge cells alike, so crossing
 * boxes still share one. Build has to run before the first Query, which reads the cell starts
 * unchecked.
 */
#include "stage/hit_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellPixels = 128;
// A box spanning more cells than this is offered to every query instead.
constexpr int kMaxCellsPerBox = 64;

}  // namespace

int cHitGrid::CellOf(double v, double origin, double size, int cells) const {
  const double c = std::floor((v - origin) / size);
  if (!(c > 0)) return 0;  // also a position that is not a number
  // Clamped as a double, since casting a value too large for int is undefined. With 10 cells of
  // 128 from 0, position 300 gives cell 2 and 5000 gives cell 9.
  return c >= cells - 1 ? cells - 1 : static_cast<int>(c);
}

cHitGrid::cSpan cHitGrid::SpanOf(const cRectD& b) const {
  const double l = std::min(b.m_dLeft, b.m_dRight), r = std::max(b.m_dLeft, b.m_dRight);
  const double t = std::min(b.m_dTop, b.m_dBottom), d = std::max(b.m_dTop, b.m_dBottom);
  return {CellOf(l, m_dLeft, m_dCellW, m_nCols), CellOf(t, m_dTop, m_dCellH, m_nRows),
          CellOf(r, m_dLeft, m_dCellW, m_nCols), CellOf(d, m_dTop, m_dCellH, m_nRows)};
}

void cHitGrid::Build(const std::vector<cRectD>& boxes, const cRectD& area) {
  // Cells of 128 pixels, larger on an area so large that the grid would have
  // more than a few cells per box.
  const size_t n = boxes.size();
  // The 1 is added because edges are included: 0 to 639 is 640 wide, five cells of 128.
  auto extent = [](double from, double to) { return std::isfinite(to - from) ? std::max(1.0, to - from + 1) : 1.0; };
  const double w = extent(area.m_dLeft, area.m_dRight), h = extent(area.m_dTop, area.m_dBottom);
  const double limit = static_cast<double>(std::max<size_t>(64, 4 * n));
  double size = kCellPixels, cols = 1, rows = 1;
  // For 10 boxes on an area of 12800 by 1280 the limit is 64: 1000, 250 and 75 cells are too many,
  // so size 1024 with 13 by 2 cells is taken.
  for (;; size *= 2) {
    cols = std::ceil(w / size), rows = std::ceil(h / size);
    if (cols * rows <= limit) break;
  }
  m_dLeft = std::isfinite(area.m_dLeft) ? area.m_dLeft : 0;
  m_dTop = std::isfinite(area.m_dTop) ? area.m_dTop : 0;
  m_dCellW = m_dCellH = size;
  m_nCols = std::max(1, static_cast<int>(cols));
  m_nRows = std::max(1, static_cast<int>(rows));

  std::vector<cSpan>& spans = m_vSpans;
  spans.resize(n);
  m_vCellStart.assign(static_cast<size_t>(m_nCols) * m_nRows + 1, 0);
  m_vWide.clear();
  for (size_t i = 0; i < n; ++i) {
    const cSpan s = spans[i] = SpanOf(boxes[i]);
    if ((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCellsPerBox) {
      m_vWide.push_back(static_cast<int>(i));
      continue;
    }
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x) ++m_vCellStart[static_cast<size_t>(y * m_nCols + x) + 1];
  }
  // The counts were stored one place late, so the running sum turns them into starts: counts 2, 0,
  // 3 give 0, 2, 2, 5.
  for (size_t c = 1; c < m_vCellStart.size(); ++c) m_vCellStart[c] += m_vCellStart[c - 1];
  m_vCellItems.resize(static_cast<size_t>(m_vCellStart.back()));
  std::vector<int>& fill = m_vFill;
  fill.assign(m_vCellStart.begin(), m_vCellStart.end() - 1);
  size_t wide = 0;
  for (size_t i = 0; i < n; ++i) {
    // m_vWide is ascending, so one index moving along with i finds its members.
    if (wide < m_vWide.size() && m_vWide[wide] == static_cast<int>(i)) {
      ++wide;
      continue;
    }
    const cSpan& s = spans[i];
    for (int y = s.y0; y <= s.y1; ++y)
      for (int x = s.x0; x <= s.x1; ++x)
        m_vCellItems[static_cast<size_t>(fill[static_cast<size_t>(y * m_nCols + x)]++)] = static_cast<int>(i);
  }
  m_vStamp.assign(n, 0);
  m_nStamp = 0;
}

void cHitGrid::Query(const cRectD& box, int after, std::vector<int>& out) {
  out.clear();
  if (++m_nStamp == 0) {  // the stamps went round: start them again
    std::fill(m_vStamp.begin(), m_vStamp.end(), 0);
    m_nStamp = 1;
  }
  auto take = [&](int i) {
    if (i <= after || m_vStamp[static_cast<size_t>(i)] == m_nStamp) return;
    m_vStamp[static_cast<size_t>(i)] = m_nStamp;
    out.push_back(i);
  };
  const cSpan s = SpanOf(box);
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      const size_t c = static_cast<size_t>(y * m_nCols + x);
      for (int k = m_vCellStart[c]; k < m_vCellStart[c + 1]; ++k) take(m_vCellItems[static_cast<size_t>(k)]);
    }
  for (int i : m_vWide) take(i);
  // Cells are read row by row and wide boxes last, so list order has to be restored.
  std::sort(out.begin(), out.end());
}
