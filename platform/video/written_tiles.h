// What a surface's writers have touched since its last whole-surface fill, in
// tiles of kTileW x kTileH pixels (a bit each, a row of tiles in whole 64-bit
// words). Every pixel outside the marked tiles still holds the fill's value, so
// a fill of the whole surface with the same value rewrites only the marked
// tiles: a screen cleared every frame and drawn over in parts is not rewritten
// where nothing was drawn. Until a whole fill, and after a write that cannot
// say where it went, nothing is known and a fill writes everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class WrittenTiles {
 public:
  static constexpr int kTileW = 16, kTileH = 8;

  // The surface (width x height) was just filled with the value: nothing
  // written since.
  void Filled(int width, int height, uint32_t value);
  // The pixels may hold anything: the next fill writes every pixel.
  void Forget() { m_known = false; }
  // Whether every pixel outside the marked tiles holds the value.
  bool Holds(uint32_t value) const { return m_known && m_value == value; }

  // Pixels [left, right) x [top, bottom), inside the surface, were written.
  void Mark(int left, int top, int right, int bottom) {
    if (m_known && left < right && top < bottom) MarkTiles(left, top, right, bottom);
  }
  // Pixel (x, y), inside the surface, was written.
  void MarkPixel(int x, int y) {
    if (!m_known) return;
    const int col = x / kTileW;
    m_bits[size_t(y / kTileH) * m_words + col / 64] |= uint64_t(1) << (col % 64);
  }

  // Calls f(left, top, right, bottom) for each run of marked tiles along a row
  // of tiles, in pixels clipped to the surface, and unmarks them.
  template <class F>
  void TakeRuns(F&& f);

 private:
  void MarkTiles(int left, int top, int right, int bottom);

  bool m_known = false;
  uint32_t m_value = 0;
  int m_width = 0, m_height = 0;
  int m_words = 0;  // per row of tiles
  std::vector<uint64_t> m_bits;
};

template <class F>
void WrittenTiles::TakeRuns(F&& f) {
  const int tileRows = int(m_bits.size()) / (m_words ? m_words : 1);
  for (int ty = 0; ty < tileRows; ++ty) {
    uint64_t* words = &m_bits[size_t(ty) * m_words];
    const int top = ty * kTileH, bottom = top + kTileH < m_height ? top + kTileH : m_height;
    // A run may cross from one word into the next: it ends at the first clear bit.
    int start = -1;
    for (int w = 0; w < m_words; ++w) {
      uint64_t bits = words[w];
      words[w] = 0;
      int at = 0;  // bits below `at` of this word are done
      while (at < 64) {
        if (start < 0) {
          const uint64_t rest = at ? bits >> at << at : bits;
          if (!rest) break;
          at = __builtin_ctzll(rest);
          start = w * 64 + at;
        }
        const uint64_t clear = ~bits >> at << at;
        if (!clear) break;  // the run goes on into the next word
        at = __builtin_ctzll(clear);
        const int right = (w * 64 + at) * kTileW;
        f(start * kTileW, top, right < m_width ? right : m_width, bottom);
        start = -1;
      }
    }
    if (start >= 0) f(start * kTileW, top, m_width, bottom);
  }
}

}  // namespace plat
