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

}  // namespace testing_support
