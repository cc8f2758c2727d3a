// BMP images, the only image format of the program. A DibImage is a decoded
// device-independent bitmap: its pixels in the file's own depth (1, 4, 8, 16, 24 or
// 32 bits), rows top-down whatever the file's row order, and its colour table.
// Any other data (PNG, JPEG, compressed or damaged BMP) is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/pixel_format.h"

namespace plat {

struct DibImage {
  int width = 0, height = 0;
  int bitCount = 0;
  int stride = 0;                     // bytes per row (rows padded to 4 bytes)
  std::vector<PaletteEntry> colors;   // colour table (depths up to 8), flags 0
  uint32_t masks[3] = {0, 0, 0};      // red, green, blue masks (16 and 32 bits)
  std::vector<uint8_t> bits;          // rows top-down

  const uint8_t* Row(int y) const { return bits.data() + size_t(y) * stride; }
  // Palette index of a pixel (depths up to 8; 0 otherwise).
  uint8_t IndexAt(int x, int y) const;
  // Colour of a pixel as 0xFFRRGGBB (a colour-table index beyond the table is black).
  uint32_t ArgbAt(int x, int y) const;
  // The colours of a whole row, as ArgbAt gives them, into out (width entries).
  void ArgbRow(int y, uint32_t* out) const;
};

// Decodes BMP file data; false (with a reason) for anything else.
bool DecodeDib(const uint8_t* data, size_t size, DibImage* out, std::string* error = nullptr);
// Reads a BMP file through the file layer (game path).
bool LoadDib(const std::string& path, DibImage* out, std::string* error = nullptr);

}  // namespace plat
