/*
 * Restarts the record of touched tiles after a whole fill, and marks the tiles a written rectangle
 * overlaps.
 */
#include "platform/video/written_tiles.h"

namespace plat {

void WrittenTiles::Filled(int width, int height, uint32_t value) {
  const int cols = (width + kTileW - 1) / kTileW, rows = (height + kTileH - 1) / kTileH;
  m_width = width, m_height = height;
  m_words = (cols + 63) / 64;
  m_bits.assign(size_t(m_words) * rows, 0);
  m_value = value;
  m_known = true;
}

void WrittenTiles::MarkTiles(int left, int top, int right, int bottom) {
  const int c0 = left / kTileW, c1 = (right - 1) / kTileW;  // inclusive
  const int r0 = top / kTileH, r1 = (bottom - 1) / kTileH;
  const int w0 = c0 / 64, w1 = c1 / 64;
  for (int r = r0; r <= r1; ++r) {
    uint64_t* words = &m_bits[size_t(r) * m_words];
    for (int w = w0; w <= w1; ++w) {
      // Columns 60 to 70 set bits 60 to 63 of the first word and bits 0 to 6 of the next.
      const int lo = w == w0 ? c0 % 64 : 0, hi = w == w1 ? c1 % 64 : 63;
      words[w] |= (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
    }
  }
}

}  // namespace plat
