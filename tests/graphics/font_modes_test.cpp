// Fonts where the back ends and colour depths differ: text colours of 16-bit
// DirectDraw, shadows by back end, and the half-width cache of a real face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/dd_blit.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "graphics/font.h"
#include "graphics/glyph_cache.h"
#include "support/graphics_fixture.h"
#include "support/test_font.h"

using namespace testing_support;

namespace {

constexpr int kInk = 200, kPaper = 3;

class FontModesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    InstallTestFont(m_dir.path());
  }
  void TearDown() override {
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&other);
    GraphicsTest::TearDown();
  }
  void MakeCanvas(DDSURFACEDATA* sd, int width, int height) {
    ASSERT_TRUE(DDCreateSurface(sd, width, height, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillSurface(sd, kPaper);
  }
  // The test font, fixed pitch 10 on 16-pixel lines, asking for a shadow.
  void MakeFont(cFont* font) {
    font->Create(kTestFontFamily, 0, 10, 10, 16, kInk, 1, nullptr, 1, 240, nullptr, 0);
  }
  // Pixels of the canvas that differ from the paper: 'i' ink, 's' anything else.
  std::string Marks(DDSURFACEDATA* sd, int width, int height) {
    const uint32_t paper = Pixel(sd, width - 1, height - 1), ink = Pixel(&inkSample, 0, 0);
    std::string marks;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = Pixel(sd, x, y);
        marks += p == paper ? '.' : p == ink ? 'i' : 's';
      }
    return marks;
  }
  std::string Expected(uint32_t c, int dx, int width, int height, bool shadow) {
    std::string marks;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        marks += TestGlyphInk(c, x - dx, y) ? 'i' : shadow && TestGlyphInk(c, x - dx - 1, y - 1) ? 's' : '.';
    return marks;
  }
  DDSURFACEDATA canvas, other, inkSample;
};

TEST_F(FontModesTest, DirectDraw16TextTakesThePaletteColourOfRawChannels) {
  ASSERT_TRUE(Start({0, 16, 0}));
  // Entries hold raw R5G6B5 channels in this mode.
  BasePalette[kInk] = {31, 40, 16, 0};
  BasePalette[kPaper] = {0, 0, 0, 0};
  cFont font;
  MakeFont(&font);
  MakeCanvas(&canvas, 24, 16);
  font.DrawText(&canvas, 0, 0, "A");
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const uint32_t p = canvas.Pixels()->GetPixel(x, y);
      // A single byte lands advance/8 = 1 pixel right of the pen.
      ASSERT_EQ(p, TestGlyphInk('A', x - 1, y) ? PalNumToRGB(kInk) : PalNumToRGB(kPaper)) << x << "," << y;
      ink += p == PalNumToRGB(kInk);
    }
  EXPECT_GT(ink, 10);
}

TEST_F(FontModesTest, ShadowsOnlyUnderDirect3D) {
  for (int d3d : {0, 1}) {
    SCOPED_TRACE(d3d);
    ASSERT_TRUE(Start({d3d, 32, d3d}));
    MakeCanvas(&inkSample, 1, 1);
    cFont font;
    MakeFont(&font);
    font.SetShadow(true);  // as start-up does with the project's shadow setting
    EXPECT_EQ(font.Shadow(), d3d == 1);
    DDFillSurface(&inkSample, kInk);
    MakeCanvas(&canvas, 24, 16);
    font.DrawText(&canvas, 0, 0, "A");
    EXPECT_EQ(Marks(&canvas, 24, 16), Expected('A', 1, 24, 16, d3d == 1));
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&inkSample);
    DDEnd();
  }
}

// Under both back ends, with the shadow asked for (drawn under Direct3D only).
TEST_F(FontModesTest, HalfWidthCacheCellsHoldOnlyTheirOwnGlyph) {
  for (int d3d : {1, 0}) {
    SCOPED_TRACE(d3d);
    ASSERT_TRUE(Start({d3d, 32, d3d}));
    // Entry 0 is the transparent colour, as in a project's palette.
    BasePalette[0] = {255, 0, 255, 0};
    DDSetTransmit(255, 0, 255);
    cFont direct, cached;
    direct.Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, 1, nullptr, 1, 240, nullptr, 0);
    cached.Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, 1, nullptr, 1, 240, nullptr, 1);
    ASSERT_TRUE(cached.HalfCache());
    MakeCanvas(&canvas, 16, 16);
    MakeCanvas(&other, 16, 16);
    const std::string empty(16 * 16, '.');
    for (int c = 0x21; c < 0x100; ++c) {
      SCOPED_TRACE(c);
      const char text[2] = {char(c), 0};
      // The face (IPA Gothic) has no glyph for lone lead bytes, DEL and the bytes
      // without a character (0x80, 0xA0, 0xFD..0xFF); it has one for printable
      // ASCII and the half-width katakana.
      const bool glyph = (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
      DDFillSurface(&canvas, kPaper);
      DDFillSurface(&other, kPaper);
      cached.DrawText(&canvas, 0, 0, text);
      direct.DrawText(&other, 0, 0, text);
      if (!glyph) {
        // A code without a glyph keeps its cell empty (no missing-glyph box).
        ASSERT_EQ(Marks(&canvas, 16, 16), empty);
      } else {
        // Exactly the directly drawn glyph, without marks of the glyphs above or beside.
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(&canvas, x, y), Pixel(&other, x, y)) << x << "," << y;
      }
    }
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&other);
    DDEnd();
  }
}

TEST(FontTable, DefaultDescriptorsAndNamesCutAtACharacter) {
  cFontDesc descs[kFontCount];
  std::memset(descs, 0x55, sizeof descs);
  InitFontTable(descs);
  // height, advance, lineHeight, colour, shadow, boxImage, frame, frameColour, letterImage, cache
  const int32_t expected[kFontCount][10] = {{10, 10, 10, 241, 1, 46, 1, 240, 51, 2},
                                            {16, 16, 16, 241, 1, 46, 1, 240, 51, 2},
                                            {30, 32, 32, 241, 1, 46, 1, 240, 51, 0}};
  for (int i = 0; i < kFontCount; ++i) {
    SCOPED_TRACE(i);
    const cFontDesc& d = descs[i];
    EXPECT_STREQ(d.face, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");  // "ＭＳ ゴシック"
    EXPECT_EQ(d.width, 0);
    const int32_t got[10] = {d.height, d.advance,  d.lineHeight,  d.colour,      d.shadow,
                             d.boxImage, d.frame, d.frameColour, d.letterImage, d.cache};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(got[k], expected[i][k]) << "value " << k;
  }
  // 150 double-byte characters: 127 of them fit in 255 bytes.
  std::string name;
  for (int i = 0; i < 150; ++i) name += "あ";
  SetFontInfo(&descs[0], name.c_str(), expected[2]);
  EXPECT_EQ(std::strlen(descs[0].face), 254u);
  EXPECT_EQ(descs[0].lineHeight, 32);
}

TEST_F(FontModesTest, ResetFontGivesBackFaceAndCachesAndLeavesTheLiveList) {
  ASSERT_TRUE(Start({1, 32, 1}));
  cFont font;
  font.Create(kTestFontFamily, 0, 10, 10, 16, kInk, 1, nullptr, 1, 240, nullptr, 1);
  ASSERT_TRUE(font.Face() && font.HalfCache() && font.FullCache());
  ResetFont(&font);
  EXPECT_EQ(font.Face(), nullptr);
  EXPECT_EQ(font.HalfCache(), nullptr);
  EXPECT_EQ(font.FullCache(), nullptr);
  EXPECT_FALSE(font.Shadow());
  EXPECT_EQ(font.Advance(), 0);
  const auto& live = LiveFonts();
  EXPECT_EQ(std::find(live.begin(), live.end(), &font), live.end());
  // Made again like a new font.
  font.Create(kTestFontFamily, 0, 10, 10, 16, kInk, 0, nullptr, 1, 240, nullptr, 1);
  EXPECT_TRUE(font.HalfCache());
  EXPECT_NE(std::find(live.begin(), live.end(), &font), live.end());
}

}  // namespace
