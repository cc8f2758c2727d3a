/*
 * Turns the bytes of an uncompressed BMP into a DibImage and gives its pixels back as opaque ARGB.
 * LoadDib reads the whole file into memory and hands it to DecodeDib, which checks the colour
 * table and pixel range against the size before copying them. The result is moved to the caller
 * only at the end, so a failed decode leaves the old image as it was. Pixels stay in the file's
 * depth and are converted on each access, for which x and y must lie inside the image.
 */
#include "platform/video/bmp.h"

#include <algorithm>

#include "platform/files/file.h"

namespace plat {

namespace {

// Built byte by byte, so the little-endian fields may sit at unaligned addresses.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Channel under a mask, widened to 8 bits by repeating its top bits.
uint32_t MaskChannel(uint32_t pixel, uint32_t mask) {
  // Without this the search for the lowest set bit would not end.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  uint32_t m = mask >> shift, v = (pixel & mask) >> shift;
  int bits = 0;
  while (bits < 32 && (m >> bits & 1)) ++bits;
  if (bits >= 8) return v >> (bits - 8);
  uint32_t out = 0;
  // Five bits 10110 are written twice as 1011010110; dropping the total - 8 = 2 surplus bits gives
  // 10110101. bits is at least 1 here, as the mask was shifted to a set bit.
  for (int filled = 0; filled < 8; filled += bits) out = out << bits | v;
  // Drop the surplus low bits of the last repetition.
  int total = ((8 + bits - 1) / bits) * bits;
  return out >> (total - 8);
}

}  // namespace

uint8_t DibImage::IndexAt(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 5.
    case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4: return row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF;
    case 8: return row[x];
    default: return 0;
  }
}

uint32_t DibImage::ArgbAt(int x, int y) const {
  if (bitCount <= 8) {
    uint8_t i = IndexAt(x, y);
    if (i >= colors.size()) return 0xFF000000u;
    const PaletteEntry& e = colors[i];
    return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
  }
  const uint8_t* p = Row(y) + x * (bitCount / 8);
  // 24-bit pixels are stored blue, green, red, so the little-endian value is already 0xRRGGBB and
  // needs no masks.
  uint32_t v = bitCount == 16 ? U16(p) : bitCount == 24 ? (U16(p) | uint32_t(p[2]) << 16) : U32(p);
  if (bitCount == 24) return 0xFF000000u | v;
  return 0xFF000000u | MaskChannel(v, masks[0]) << 16 | MaskChannel(v, masks[1]) << 8 | MaskChannel(v, masks[2]);
}

void DibImage::ArgbRow(int y, uint32_t* out) const {
  if (bitCount <= 8) {
    // All 256 entries are filled, black past the colour table, so the loops below can look up any
    // index without a check.
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
      table[i] = 0xFF000000u;
      if (size_t(i) < colors.size()) {
        const PaletteEntry& e = colors[i];
        table[i] |= uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
      }
    }
    const uint8_t* row = Row(y);
    switch (bitCount) {
      case 8:
        for (int x = 0; x < width; ++x) out[x] = table[row[x]];
        return;
      case 4:
        for (int x = 0; x < width; ++x) out[x] = table[row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF];
        return;
      case 1:
        for (int x = 0; x < width; ++x) out[x] = table[row[x >> 3] >> (7 - (x & 7)) & 1];
        return;
      default:
        // IndexAt gives 0 for other depths, hence entry 0 for the whole row.
        for (int x = 0; x < width; ++x) out[x] = table[0];
        return;
    }
  }
  if (bitCount == 24) {
    const uint8_t* p = Row(y);
    for (int x = 0; x < width; ++x, p += 3)
      out[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return;
  }
  for (int x = 0; x < width; ++x) out[x] = ArgbAt(x, y);
}

bool DecodeDib(const uint8_t* d, size_t size, DibImage* out, std::string* error) {
  // 26 bytes are the 14-byte file header and the 12-byte core header, so the fixed reads up to d +
  // 25 are in range.
  if (size < 26 || d[0] != 'B' || d[1] != 'M') return Fail(error, "not a BMP file");
  const uint32_t offBits = U32(d + 10), headerSize = U32(d + 14);
  // 64 bits wide, so that negating a height of -2^31 cannot overflow.
  int64_t width, height;
  uint32_t bitCount, compression = 0, clrUsed = 0;
  size_t tableAt = 14 + headerSize;
  int entryBytes = 4;
  if (headerSize == 12) {  // core header
    width = int16_t(U16(d + 18));
    height = int16_t(U16(d + 20));
    bitCount = U16(d + 24);
    entryBytes = 3;
  } else if (headerSize >= 40 && size >= 14 + size_t(headerSize)) {
    width = int32_t(U32(d + 18));
    height = int32_t(U32(d + 22));
    bitCount = U16(d + 28);
    compression = U32(d + 30);
    clrUsed = U32(d + 46);
  } else {
    return Fail(error, "unknown BMP header");
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return Fail(error, "unsupported bit count");
  const bool bitfields = compression == 3 && (bitCount == 16 || bitCount == 32);
  if (compression != 0 && !bitfields) return Fail(error, "compressed BMP");
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return Fail(error, "bad BMP size");

  DibImage img;
  img.width = int(width);
  img.height = int(height);
  img.bitCount = int(bitCount);
  // Rows are rounded up to 32-bit units: 5 pixels of 24 bits are 120 bits, so 4 units or 16 bytes.
  img.stride = int(((width * bitCount + 31) / 32) * 4);
  // Default masks, replaced below when the file brings its own.
  if (bitCount == 16) img.masks[0] = 0x7C00, img.masks[1] = 0x3E0, img.masks[2] = 0x1F;
  if (bitCount == 32) img.masks[0] = 0xFF0000, img.masks[1] = 0xFF00, img.masks[2] = 0xFF;
  if (bitfields) {
    const size_t at = 54;  // masks follow a 40-byte header, or sit inside a longer one
    if (size < at + 12) return Fail(error, "truncated BMP masks");
    for (int i = 0; i < 3; ++i) img.masks[i] = U32(d + at + 4 * i);
    if (headerSize == 40) tableAt += 12;
  }
  if (bitCount <= 8) {
    // A count of 0 means the full table for the depth, such as 16 entries for 4 bits.
    uint32_t n = clrUsed ? clrUsed : 1u << bitCount;
    if (n > 256) return Fail(error, "bad colour table");
    if (tableAt + size_t(n) * entryBytes > size) return Fail(error, "truncated colour table");
    img.colors.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* e = d + tableAt + size_t(i) * entryBytes;
      // File entries run blue, green, red, the reverse of PaletteEntry.
      img.colors[i] = PaletteEntry{e[2], e[1], e[0], 0};
    }
  }
  const size_t dataSize = size_t(img.stride) * img.height;
  // Subtracting after the first test avoids the overflow that offBits + dataSize could have.
  if (offBits > size || size - offBits < dataSize) return Fail(error, "truncated BMP pixels");
  img.bits.resize(dataSize);
  for (int y = 0; y < img.height; ++y) {
    // Bottom-up files are flipped here: with height 3, row 0 comes from file row 2.
    const int fileRow = topDown ? y : img.height - 1 - y;
    std::copy_n(d + offBits + size_t(fileRow) * img.stride, img.stride, img.bits.begin() + size_t(y) * img.stride);
  }
  *out = std::move(img);
  return true;
}

bool LoadDib(const std::string& path, DibImage* out, std::string* error) {
  auto file = OpenFile(path, FileMode::Read);
  if (!file) return Fail(error, "cannot open the file");
  const int64_t size = file->Size();
  if (size <= 0 || size > (int64_t(1) << 31)) return Fail(error, "bad file size");
  std::vector<uint8_t> data(static_cast<size_t>(size));
  // A short read is a failure, since the rest of the buffer would be zeros taken for image data.
  if (file->Read(data.data(), data.size()) != data.size()) return Fail(error, "cannot read the file");
  return DecodeDib(data.data(), data.size(), out, error);
}

}  // namespace plat
