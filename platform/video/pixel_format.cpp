/*
 * Describes the pixel formats and converts pixels to and from 32-bit ARGB. Going up widens each
 * channel to eight bits and going down cuts the low bits off, so passing a colour through a 16-bit
 * format loses detail. An unknown format yields zero sizes, masks and colours instead of an error.
 */
#include "platform/video/pixel_format.h"

#include <cstring>

namespace plat {

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::I8: return 1;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: return 2;
    case PixelFormat::R8G8B8: return 3;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8: return 4;
    default: return 0;
  }
}

int BitsPerPixel(PixelFormat format) { return BytesPerPixel(format) * 8; }

bool HasAlpha(PixelFormat format) {
  return format == PixelFormat::A1R5G5B5 || format == PixelFormat::A8R8G8B8;
}

const char* FormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::I8: return "P8";
    case PixelFormat::R5G6B5: return "R5G6B5";
    case PixelFormat::X1R5G5B5: return "X1R5G5B5";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    case PixelFormat::R8G8B8: return "R8G8B8";
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::A8R8G8B8: return "A8R8G8B8";
    default: return "UNKNOWN";
  }
}

ChannelMasks MasksOf(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5: return {0xF800, 0x07E0, 0x001F, 0};
    case PixelFormat::X1R5G5B5: return {0x7C00, 0x03E0, 0x001F, 0};
    case PixelFormat::A1R5G5B5: return {0x7C00, 0x03E0, 0x001F, 0x8000};
    case PixelFormat::R8G8B8:
    case PixelFormat::X8R8G8B8: return {0xFF0000, 0xFF00, 0xFF, 0};
    case PixelFormat::A8R8G8B8: return {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // 8-bit pixels land here too: they are palette indices and have no channel bits.
    default: return {0, 0, 0, 0};
  }
}

namespace {
// Repeating the top bits in the low ones lets full intensity reach 255: 31 gives 248 | 7 = 255,
// where a plain shift would stop at 248.
inline uint32_t Widen5(uint32_t v) { return v << 3 | v >> 2; }
inline uint32_t Widen6(uint32_t v) { return v << 2 | v >> 4; }
}  // namespace

uint32_t ToArgb(PixelFormat format, uint32_t p, const PaletteEntry* palette) {
  switch (format) {
    case PixelFormat::I8: {
      uint32_t i = p & 0xFF;
      // Without a palette the index itself becomes a grey: 0x40 gives 0xFF404040.
      if (!palette) return 0xFF000000u | i << 16 | i << 8 | i;
      const PaletteEntry& e = palette[i];
      return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
    }
    case PixelFormat::R5G6B5:
      return 0xFF000000u | Widen5(p >> 11 & 31) << 16 | Widen6(p >> 5 & 63) << 8 | Widen5(p & 31);
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: {
      // One alpha bit means fully opaque or fully clear; X1R5G5B5 is opaque whatever its top bit
      // holds.
      uint32_t a = (format == PixelFormat::X1R5G5B5 || (p & 0x8000)) ? 0xFF000000u : 0;
      return a | Widen5(p >> 10 & 31) << 16 | Widen5(p >> 5 & 31) << 8 | Widen5(p & 31);
    }
    case PixelFormat::R8G8B8:
    case PixelFormat::X8R8G8B8: return 0xFF000000u | (p & 0xFFFFFF);
    case PixelFormat::A8R8G8B8: return p;
    default: return 0;
  }
}

uint32_t FromArgb(PixelFormat format, uint32_t c) {
  uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  switch (format) {
    // The low byte is taken as the index; no palette is searched for a near colour.
    case PixelFormat::I8: return c & 0xFF;
    // 0xFF336699 gives 6, 25 and 19, packed as 0x3333.
    case PixelFormat::R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case PixelFormat::X1R5G5B5: return 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    // Alpha 128 and above sets the bit; anything lower clears it.
    case PixelFormat::A1R5G5B5: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case PixelFormat::R8G8B8: return c & 0xFFFFFF;
    case PixelFormat::X8R8G8B8: return 0xFF000000u | (c & 0xFFFFFF);
    case PixelFormat::A8R8G8B8: return c;
    default: return 0;
  }
}

void FromArgbRow(PixelFormat format, const uint32_t* argb, uint8_t* dst, int count) {
  // A negative count would turn into a huge size_t in the memcpy below.
  if (count <= 0) return;
  switch (format) {
    case PixelFormat::A8R8G8B8:
      std::memcpy(dst, argb, size_t(count) * 4);
      return;
    case PixelFormat::X8R8G8B8:
      for (int i = 0; i < count; ++i, dst += 4) {
        // Written through memcpy because dst is a byte pointer and needn't be aligned for 32 bits.
        const uint32_t v = 0xFF000000u | argb[i];
        std::memcpy(dst, &v, 4);
      }
      return;
    default: {
      const int bytes = BytesPerPixel(format);
      for (int i = 0; i < count; ++i, dst += bytes) WritePixel(dst, bytes, FromArgb(format, argb[i]));
    }
  }
}

}  // namespace plat
