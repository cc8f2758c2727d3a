#include "support/bmp_fixture.h"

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
  const uint32_t stride = ((uint32_t(b.width) * b.bitCount + 31) / 32) * 4;
  const uint32_t table = uint32_t(b.colors.size()) * 4;
  const uint32_t offBits = 14 + 40 + table;
  std::string s = "BM";
  Put32(s, offBits + stride * b.height);
  Put32(s, 0);
  Put32(s, offBits);
  Put32(s, 40);
  Put32(s, uint32_t(b.width));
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

}  // namespace testing_support
