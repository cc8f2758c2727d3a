/*
 * Builds BMP files in memory and reads 24-bit ones back into pixels, top row first. Both
 * directions work out row padding and row order for themselves, so the pixel lists never hold
 * padding or upside-down rows. The writer needs width times height pixels in its spec.
 */
#include "support/bmp_fixture.h"

#include "support/temp_dir.h"

namespace testing_support {

namespace {
void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8 & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

std::string MakeBmp(const BmpSpec& b) {
  // Rows fill whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so 12
  // bytes with 3 of padding.
  const uint32_t stride = ((uint32_t(b.width) * b.bitCount + 31) / 32) * 4;
  const uint32_t table = uint32_t(b.colors.size()) * 4;
  const uint32_t offBits = 14 + 40 + table;
  std::string s = "BM";
  Put32(s, offBits + stride * b.height);
  Put32(s, 0);
  Put32(s, offBits);
  Put32(s, 40);
  Put32(s, uint32_t(b.width));
  // A negative height marks rows stored from the top down.
  Put32(s, uint32_t(b.topDown ? -b.height : b.height));
  Put16(s, 1);
  Put16(s, uint32_t(b.bitCount));
  Put32(s, 0);
  Put32(s, stride * b.height);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, uint32_t(b.colors.size()));
  Put32(s, 0);
  for (uint32_t c : b.colors) Put32(s, c & 0xFFFFFF);  // blue, green, red, 0
  for (int r = 0; r < b.height; ++r) {
    const int y = b.topDown ? r : b.height - 1 - r;  // file row r holds image row y
    std::string row(stride, '\0');
    for (int x = 0; x < b.width; ++x) {
      const uint32_t p = b.pixels[size_t(y) * b.width + x];
      switch (b.bitCount) {
        // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, bit 6.
        case 1: row[x / 8] = char(uint8_t(row[x / 8]) | (p & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] = char(uint8_t(row[x / 2]) | (p & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = char(p); break;
        case 16: row[2 * x] = char(p), row[2 * x + 1] = char(p >> 8); break;
        case 24: row[3 * x] = char(p), row[3 * x + 1] = char(p >> 8), row[3 * x + 2] = char(p >> 16); break;
        case 32:
          row[4 * x] = char(p), row[4 * x + 1] = char(p >> 8), row[4 * x + 2] = char(p >> 16), row[4 * x + 3] = 0;
          break;
      }
    }
    s += row;
  }
  return s;
}

bool BmpPixels::Varied() const {
  // With no pixels the loop does not run, so rgb[0] is not touched and the answer is false.
  for (uint32_t p : rgb)
    if (p != rgb[0]) return true;
  return false;
}

BmpPixels ReadBmp24(const std::string& file) {
  const std::string b = ReadAll(file);
  BmpPixels p;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint8_t(b[at + 3]) << 24);
  };
  const uint32_t offset = word(10);
  const int width = int(word(18)), height = int(word(22));
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  // The 54-byte check above covers the header reads; this one bounds the rows, so the loops below
  // need no checks. A top-down file, with its negative height, is refused here.
  if (width <= 0 || height <= 0 || (word(28) & 0xFFFF) != 24 || offset + stride * size_t(height) > b.size()) return p;
  p.width = width;
  p.height = height;
  p.rgb.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + stride * size_t(height - 1 - y);  // stored bottom row first
    for (int x = 0; x < width; ++x) {
      const size_t at = row + size_t(x) * 3;
      p.rgb[size_t(y) * size_t(width) + size_t(x)] =
          uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16;
    }
  }
  return p;
}

}  // namespace testing_support
