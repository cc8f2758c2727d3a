// An 8-bit picture drawn by code with palette indexes, and its BMP encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/builder/media/palette.h"

namespace builder {

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill = pal::kClear);

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // Pixels outside the picture read as the transparent index and are not written.
  uint8_t At(int x, int y) const;
  void Set(int x, int y, uint8_t c);

  void Rect(int x, int y, int w, int h, uint8_t c);
  void Frame(int x, int y, int w, int h, uint8_t c, int thickness = 1);
  void Disc(int cx, int cy, int r, uint8_t c);
  // Vertical gradient through the shades of a hue (or greys when hue < 0).
  void Gradient(int x, int y, int w, int h, int hue, int fromShade, int toShade);
  // Capital letters, digits and a few signs in a 5x7 font, each pixel scale x
  // scale, letters 6 x scale apart. Unknown characters advance only.
  void Text(int x, int y, const std::string& text, uint8_t c, int scale = 1);
  // Text with a one-step dark outline below and to the right.
  void ShadowText(int x, int y, const std::string& text, uint8_t c, uint8_t shadow, int scale);
  static int TextWidth(const std::string& text, int scale = 1);
  // A picture given as rows of characters, each pixel scale x scale: key maps a
  // character to a palette index as pairs "K16 W31 ..."; '.' and unknown
  // characters are left alone. mirror draws it left-right mirrored.
  void Sprite(int x, int y, const std::vector<std::string>& rows, const std::string& key, int scale = 1,
              bool mirror = false);

  const std::vector<uint8_t>& Pixels() const { return m_vPixels; }

 private:
  int m_nWidth, m_nHeight;
  std::vector<uint8_t> m_vPixels;  // rows from the top
};

// The whole BMP file: 8 bits per pixel with the palette as colour table, rows
// bottom-up and padded to 4 bytes.
std::string EncodeBmp8(const Canvas& canvas, const Palette256& palette);

}  // namespace builder
