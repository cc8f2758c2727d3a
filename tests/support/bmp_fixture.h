// Tiny BMP files for tests, written byte by byte here (never by the code under test).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct BmpSpec {
  int width = 1, height = 1;
  int bitCount = 24;
  bool topDown = false;
  std::vector<uint32_t> colors;  // colour table as 0x00RRGGBB (depths up to 8)
  // Pixels row by row from the top: a colour 0x00RRGGBB (16: raw 555 value; 24/32:
  // the colour) or a palette index (depths up to 8).
  std::vector<uint32_t> pixels;
};

// The whole file: BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, padded rows.
std::string MakeBmp(const BmpSpec& layout);

// A 24-bit bottom-up BMP file as the program writes its frames, read by hand:
// its size and its pixels as 0x00RRGGBB, top row first. Empty (width 0) when
// the file is missing or not such a BMP.
struct BmpPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
  // More than one colour.
  bool Varied() const;
};
BmpPixels ReadBmp24(const std::string& file);

}  // namespace testing_support
