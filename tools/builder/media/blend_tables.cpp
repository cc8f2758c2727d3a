/*
 * Turns a 256-colour palette into a lookup table of colour mixes. Make gathers the palette's
 * usable colours, finds the nearest one for each mix and writes its index. DemoBlendTables runs
 * one maker over the palettes of all colour choices, and the searches kept in m_sets carry over
 * wherever two of them hold the same colours.
 */
#include "tools/builder/media/blend_tables.h"

#include <algorithm>
#include <cstdio>

#include "app/scene/hbt_palette.h"

namespace builder {

namespace {

constexpr int kFirstIndex = 1, kLastIndex = 254;

uint32_t Packed(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
Rgb Unpacked(uint32_t v) { return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

int Distance(Rgb a, Rgb b) {
  const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

Rgb Mix(Rgb a, Rgb b) {
  return {uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
}

}  // namespace

std::string BlendTableMaker::Make(const Palette256& palette) {
  std::vector<uint32_t> set;
  std::unordered_map<uint32_t, uint8_t> lowestEntry;
  for (int i = kFirstIndex; i <= kLastIndex; ++i) {
    // The first entry with a colour wins, so the map holds the lowest index and set gets each
    // colour once.
    if (lowestEntry.try_emplace(Packed(palette[i]), uint8_t(i)).second) set.push_back(Packed(palette[i]));
  }
  // Sorting makes the cache key independent of palette order; it also fixes which colour wins a
  // tie below.
  std::sort(set.begin(), set.end());
  Nearest& nearest = m_sets[set];
  if (nearest.colours.empty())
    for (uint32_t c : set) nearest.colours.push_back(Unpacked(c));

  std::string table(kHbtSize, '\0');
  for (int i = 0; i < 256; ++i) {
    // Mix is symmetric, so starting at j = i covers 32,896 pairs and the result is written to both
    // mirrored cells.
    for (int j = i; j < 256; ++j) {
      const Rgb mix = Mix(palette[i], palette[j]);
      auto [it, fresh] = nearest.ofMix.try_emplace(Packed(mix));
      if (fresh) {
        int best = -1;
        for (const Rgb& c : nearest.colours) {
          const int d = Distance(c, mix);
          if (best < 0 || d < best) {
            best = d;
            it->second = c;
          }
        }
      }
      // The cache stores colours, not indexes, because the same colour can sit at another entry in
      // the next palette.
      table[i * 256 + j] = table[j * 256 + i] = char(lowestEntry[Packed(it->second)]);
    }
  }
  return table;
}

std::string BlendTable(const Palette256& palette) { return BlendTableMaker().Make(palette); }

std::vector<NamedFile> DemoBlendTables() {
  PALETTEENTRY loaded[256];
  const Palette256& demo = DemoPalette();
  for (int i = 0; i < 256; ++i) loaded[i] = {demo[i].r, demo[i].g, demo[i].b, 0};
  BlendTableMaker maker;
  std::vector<NamedFile> files;
  for (int n = 0; n < kHbtColourChoices; ++n) {
    PALETTEENTRY shown[256];
    HbtPaletteOf(n, loaded, shown);
    Palette256 palette;
    for (int i = 0; i < 256; ++i) palette[i] = {shown[i].peRed, shown[i].peGreen, shown[i].peBlue};
    char name[32];
    std::snprintf(name, sizeof name, "bmp\\hbt\\hbt%02d.dat", n);
    files.push_back({name, maker.Make(palette)});
  }
  return files;
}

}  // namespace builder
