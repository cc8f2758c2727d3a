/*
 * Builds a BDF font as text from a formula and registers it, so a test can work out which pixels a
 * drawn character must have. TestGlyphRow is the one source of the pattern: Glyph writes its bits
 * into the file and TestGlyphInk reads the same bits for a pixel. Whether a character is in
 * TestFontWide decides its box, advance and bit count in all of them.
 */
#include "support/test_font.h"

#include <cstdio>

#include "platform/text/text_font.h"
#include "support/temp_dir.h"

namespace testing_support {
namespace {

bool IsWide(uint32_t c) {
  for (uint32_t w : TestFontWide())
    if (w == c) return true;
  return false;
}

std::string Glyph(uint32_t c) {
  const bool wide = IsWide(c);
  const int width = wide ? 10 : 6, rows = wide ? 10 : 8;
  char line[128];
  std::string out;
  std::snprintf(line, sizeof line, "STARTCHAR U+%04X\nENCODING %u\nSWIDTH %d 0\nDWIDTH %d 0\n", c, c,
                wide ? 1000 : 800, wide ? kTestFontWideAdvance : kTestFontHalfAdvance);
  out += line;
  // The offsets put both boxes at the top of the cell: 10 rows starting 2 below the baseline, or 8
  // rows standing on it, both reach 8 above.
  std::snprintf(line, sizeof line, "BBX %d %d %d %d\nBITMAP\n", width, rows, wide ? 0 : 1, wide ? -2 : 0);
  out += line;
  for (int r = 0; r < rows; ++r) {
    uint32_t bits = TestGlyphRow(c, r);
    // Rows are padded to whole bytes, leftmost pixel in the top bit.
    uint32_t padded = wide ? bits << 6 : bits << 2;
    std::snprintf(line, sizeof line, wide ? "%04X\n" : "%02X\n", padded);
    out += line;
  }
  out += "ENDCHAR\n";
  return out;
}

}  // namespace

const std::vector<uint32_t>& TestFontWide() {
  // あ ト ド ０ １ ・ □, and three characters that have no exact Shift-JIS
  // form (〜 ‖ ¢: names keep them in their UTF-8 bytes)
  static const std::vector<uint32_t> wide = {0x3042, 0x30C8, 0x30C9, 0xFF10, 0xFF11,
                                             0x30FB, 0x25A1, 0x301C, 0x2016, 0x00A2};
  return wide;
}

uint32_t TestGlyphRow(uint32_t c, int r) {
  if (c == 0x20) return 0;
  // The OR with 0x201 inks the first and last column of every row, so the full width shows. For
  // U+3042, row 0 is 0x3CF, written to the file as F3C0.
  if (IsWide(c)) return ((c * 7 + uint32_t(r) * 37) | 0x201) & 0x3FF;
  // 0x21 does the same for 6 columns: for A (0x41), row 1 is 0x46 | 0x21, cut to 0x27 and written
  // as 9C.
  return ((c + uint32_t(r) * 5) | 0x21) & 0x3F;
}

bool TestGlyphInk(uint32_t c, int x, int y) {
  if (IsWide(c)) {
    if (x < 0 || x >= 10 || y < 0 || y >= 10) return false;
    return (TestGlyphRow(c, y) >> (9 - x)) & 1;
  }
  // The ink starts one pixel into the cell: x = 1 reads bit 5, x = 6 reads bit 0.
  if (x < 1 || x >= 7 || y < 0 || y >= 8) return false;
  return (TestGlyphRow(c, y) >> (6 - x)) & 1;
}

std::string InstallTestFont(const std::filesystem::path& folder) {
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (uint32_t c = 0xFF61; c <= 0xFF9F; ++c) codes.push_back(c);
  for (uint32_t c : TestFontWide()) codes.push_back(c);
  std::string bdf =
      "STARTFONT 2.1\n"
      "FONT -test-TestBitmap-medium-r-normal--10-100-75-75-c-80-iso10646-1\n"
      "SIZE 10 75 75\n"
      "FONTBOUNDINGBOX 10 10 0 -2\n"
      "STARTPROPERTIES 5\n"
      "FAMILY_NAME \"TestBitmap\"\n"
      "FONT_ASCENT 8\n"
      "FONT_DESCENT 2\n"
      "CHARSET_REGISTRY \"ISO10646\"\n"
      "CHARSET_ENCODING \"1\"\n"
      "ENDPROPERTIES\n";
  // BDF states the number of glyphs ahead of them; here 95 + 63 + 10 = 168.
  bdf += "CHARS " + std::to_string(codes.size()) + "\n";
  for (uint32_t c : codes) bdf += Glyph(c);
  bdf += "ENDFONT\n";
  const std::filesystem::path file = folder / "test_font.bdf";
  WriteAll(file, bdf);
  plat::RegisterFontFile(file.string().c_str());
  return file.string();
}

}  // namespace testing_support
