// The blend tables of the 8-bit display, bmp\hbt\hbtNN.dat: 65,536 bytes, no
// header; byte i * 256 + j is the palette index that shows the half-and-half
// mix of colours i and j.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/builder/media/bitmaps.h"
#include "tools/builder/media/palette.h"

namespace builder {

// Makes the tables of palettes. The mix of two colours is each channel's
// (a + b) / 2, rounded down; it shows as the nearest colour (squared distance
// in RGB) among entries 1..254, at the lowest entry of that colour. Of
// equally near colours the one first in (red, green, blue) order is taken, so
// that palettes of the same colours in another order (the colour choices that
// turn the palette) mix alike. Entry 0 is the transparent colour, which a
// translucent blit must never leave, and entry 255 is not set on the display.
class BlendTableMaker {
 public:
  std::string Make(const Palette256& palette);

 private:
  // The nearest colour of each mix met so far, for one set of colours.
  struct Nearest {
    std::vector<Rgb> colours;  // distinct, in (red, green, blue) order
    std::unordered_map<uint32_t, Rgb> ofMix;
  };
  std::map<std::vector<uint32_t>, Nearest> m_sets;
};

// One table made alone.
std::string BlendTable(const Palette256& palette);

// The demo's tables: one for each colour choice of the options (hbt00.dat to
// hbt23.dat), made for the palette the game shows with that choice.
std::vector<NamedFile> DemoBlendTables();

}  // namespace builder
