/*
 * Computes the fixed palette from a table of pure hues and wraps a palette in a small bitmap.
 * MakePalette fills the ramps first, then the spare entries that copy from them, and last removes
 * accidental matches with the transparent colour.
 */
#include "tools/builder/media/palette.h"

#include "tools/builder/media/canvas.h"

namespace builder {

namespace {

const Rgb kHues[kHueCount] = {
    {220, 40, 40},  {240, 140, 30}, {240, 220, 40}, {150, 220, 40}, {40, 170, 60},
    {30, 160, 140}, {40, 200, 230}, {90, 160, 240}, {50, 70, 220},  {130, 80, 220},
    {170, 50, 170}, {240, 120, 170}, {140, 90, 50},
};

uint8_t Mix(int from, int to, int num, int den) { return static_cast<uint8_t>(from + (to - from) * num / den); }

Palette256 MakePalette() {
  Palette256 p{};
  p[0] = kTransparentColour;
  for (int k = 0; k < 16; ++k) {
    uint8_t v = static_cast<uint8_t>(k * 17);
    p[pal::Grey(k)] = {v, v, v};
  }
  for (int h = 0; h < kHueCount; ++h) {
    const Rgb c = kHues[h];
    for (int k = 0; k < 16; ++k) {
      Rgb s;
      if (k <= 7) {
        // Shades 0..7 rise from 1/8 of the hue to the full hue, so even the darkest keeps some
        // colour: red 220 starts at 27.
        s = {Mix(0, c.r, k + 1, 8), Mix(0, c.g, k + 1, 8), Mix(0, c.b, k + 1, 8)};
      } else {
        // Shades 8..15 go 1/9 to 8/9 of the way to white and stop short of it.
        s = {Mix(c.r, 255, k - 7, 9), Mix(c.g, 255, k - 7, 9), Mix(c.b, 255, k - 7, 9)};
      }
      p[pal::Shade(static_cast<Hue>(h), k)] = s;
    }
  }
  p[pal::kFrame] = {200, 200, 230};
  p[pal::kText] = {255, 255, 255};
  // Spare entries: copies of the commonest colours, never the transparent one.
  for (int i = 1; i < 16; ++i) p[i] = p[pal::Grey(i)];
  // Thirteen hues fill 242..254, and the remainder brings 255 back to the first.
  for (int i = 242; i < 256; ++i) p[i] = p[pal::Shade(static_cast<Hue>((i - 242) % kHueCount), 7)];
  // Must run last, after the copies; one step of green keeps a drawn colour from equalling the
  // transparent one.
  for (int i = 1; i < 256; ++i)
    if (p[i] == kTransparentColour) p[i].g = 1;
  return p;
}

}  // namespace

const Palette256& DemoPalette() {
  static const Palette256 palette = MakePalette();
  return palette;
}

std::string PaletteBitmap(const Palette256& palette) {
  Canvas c(16, 24, pal::kClear);
  for (int n = 0; n < 256; ++n) c.Set(n % 16, 8 + n / 16, static_cast<uint8_t>(n));
  return EncodeBmp8(c, palette);
}

}  // namespace builder
