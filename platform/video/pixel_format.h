// Pixel formats of video surfaces and the conversions between them and 32-bit ARGB.
//
// Widening a channel of n bits to 8 repeats its top bits: v8 = v << (8-n) | v >> (2n-8)
// (5 bits: v<<3 | v>>2; 6 bits: v<<2 | v>>4; a 1-bit alpha gives 0 or 255). Narrowing
// truncates: vn = v8 >> (8-n). So narrow(widen(v)) == v for every format.
// Formats without alpha (X..., R5G6B5, R8G8B8) read as alpha 255; writing them sets
// their unused bits to 1 (X1R5G5B5, X8R8G8B8), so that surfaces stay deterministic.
#pragma once

#include <cstdint>

namespace plat {

enum class PixelFormat : uint8_t {
  Unknown,
  I8,        // palette index
  R5G6B5,
  X1R5G5B5,
  A1R5G5B5,
  R8G8B8,    // 3 bytes (only as a 24-bit display mode of the DirectDraw-style device)
  X8R8G8B8,
  A8R8G8B8,
};

// One palette entry, laid out as the 4 bytes {red, green, blue, flags}.
struct PaletteEntry {
  uint8_t peRed, peGreen, peBlue, peFlags;
};

int BytesPerPixel(PixelFormat format);
int BitsPerPixel(PixelFormat format);
bool HasAlpha(PixelFormat format);
const char* FormatName(PixelFormat format);

struct ChannelMasks {
  uint32_t r, g, b, a;
};
ChannelMasks MasksOf(PixelFormat format);

// Raw pixel value at p (1 to 4 bytes, little-endian).
inline uint32_t ReadPixel(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return p[0];
    case 2: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
}
inline void WritePixel(uint8_t* p, int bytes, uint32_t v) {
  p[0] = uint8_t(v);
  if (bytes > 1) p[1] = uint8_t(v >> 8);
  if (bytes > 2) p[2] = uint8_t(v >> 16);
  if (bytes > 3) p[3] = uint8_t(v >> 24);
}

// Raw pixel -> 0xAARRGGBB. I8 looks the index up in the palette (alpha 255; a null
// palette gives grey levels).
uint32_t ToArgb(PixelFormat format, uint32_t pixel, const PaletteEntry* palette = nullptr);
// 0xAARRGGBB -> raw pixel (I8 has no colour search: the low byte is taken as the index).
uint32_t FromArgb(PixelFormat format, uint32_t argb);
// FromArgb of count colours, written as pixels of the format from dst on.
void FromArgbRow(PixelFormat format, const uint32_t* argb, uint8_t* dst, int count);

}  // namespace plat
