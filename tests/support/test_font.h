// A tiny bitmap font for the tests, written as a BDF file (FreeType reads it):
// family "TestBitmap", cell 10 pixels (ascent 8, descent 2).
// Half-width characters (printable ASCII and the half-width katakana U+FF61..U+FF9F):
// advance 8, ink 6 x 8 at (1, 0) of the cell. Full-width characters (kTestFontWide):
// advance 10, ink 10 x 10 at (0, 0). Row r of a glyph of code point c holds the
// bits of a fixed pattern (TestGlyphRow), so every glyph differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr char kTestFontFamily[] = "TestBitmap";
inline constexpr int kTestFontCell = 10;
inline constexpr int kTestFontHalfAdvance = 8;
inline constexpr int kTestFontWideAdvance = 10;

// Full-width code points the font holds.
const std::vector<uint32_t>& TestFontWide();

// Bits of row r of the glyph of c, leftmost pixel in the highest bit used
// (6 bits for half-width glyphs, 10 for full-width ones); 0 for a space.
uint32_t TestGlyphRow(uint32_t c, int r);

// Ink of the glyph of c at (x, y) of its cell (outside the ink box: none).
bool TestGlyphInk(uint32_t c, int x, int y);

// Writes the font into the folder and registers it with the video layer; returns
// the file path.
std::string InstallTestFont(const std::filesystem::path& folder);

}  // namespace testing_support
