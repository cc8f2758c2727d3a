// Palette indexes as pixels, the transparent colour and palettes read from surfaces.
#include "graphics/dd_blit.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "support/bmp_fixture.h"
#include "support/graphics_fixture.h"

using testing_support::BmpSpec;
using testing_support::GraphicsTest;
using testing_support::MakeBmp;

// BasePalette entries are set after Start in these tests, because what the channels mean depends
// on the mode: raw 5-6-5 steps under 16-bit DirectDraw, 8-bit values elsewhere.
class DDPaletteTest : public GraphicsTest {};

TEST_F(DDPaletteTest, PalNumToRGBPerMode) {
  ASSERT_TRUE(Start({0, 16, 0}));
  BasePalette[1] = {16, 32, 16, 0};
  BasePalette[2] = {31, 63, 31, 0};
  // 16 << 11 | 32 << 5 | 16 = 0x8410: the channels are packed as they stand, without scaling.
  EXPECT_EQ(PalNumToRGB(1), 0x8410u);
  EXPECT_EQ(PalNumToRGB(2), 0xFFFFu);
  DDEnd();
  ASSERT_TRUE(Start({1, 32, 1}));
  BasePalette[1] = {0x12, 0x34, 0x56, 0};
  EXPECT_EQ(PalNumToRGB(0), 0u);  // transparent black
  EXPECT_EQ(PalNumToRGB(1), 0xFF123456u);
  // Past the last of the 256 entries the result is 0, the same as for index 0.
  EXPECT_EQ(PalNumToRGB(256), 0u);
  DDEnd();
  ASSERT_TRUE(Start({0, 8, 0}));
  // At 8 bits a pixel is itself an index, so the number comes back unchanged.
  EXPECT_EQ(PalNumToRGB(77), 77u);
}

namespace {
// A 16 x 24 palette bitmap: row 8 + n / 16, column n % 16 holds colour n.
std::string PaletteBmp(uint32_t (*color)(int)) {
  BmpSpec b{16, 24, 24, false, {}, std::vector<uint32_t>(16 * 24, 0)};
  // Colour 35 goes to row 8 + 2 = 10, column 3, which is pixel 163. Rows 0 to 7 stay black.
  for (int n = 0; n < 256; ++n) b.pixels[(8 + n / 16) * 16 + n % 16] = color(n);
  return MakeBmp(b);
}
}  // namespace

// Colour n is n in red alone, except for entry 3, which is white and so shows the maximum of all
// three channels: 31, 63, 31.
TEST_F(DDPaletteTest, PaletteFromSurfaceInRawChannelsUnderDirectDraw16) {
  ASSERT_TRUE(Start({0, 16, 0}));
  WriteFile("pal.bmp", PaletteBmp([](int n) { return n == 3 ? 0xFFFFFFu : uint32_t(n) << 16; }));
  PALETTEENTRY pal[256] = {};
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, "pal.bmp"));
  EXPECT_EQ(pal[3].peRed, 31);
  EXPECT_EQ(pal[3].peGreen, 63);
  EXPECT_EQ(pal[3].peBlue, 31);
  EXPECT_EQ(pal[255].peRed, 255 * 31 / 255);
}

// Even cells are black and odd ones 0xF8F8F8. The odd ones come back as 255, not 0xF8, because 5
// bits hold 31 and the full range is stretched over them.
TEST_F(DDPaletteTest, Direct3D16SkipsTransparentPaletteCells) {
  ASSERT_TRUE(Start({1, 16, 1}));
  // Black cells become transparent on loading (the default key) and keep their entries.
  WriteFile("pal.bmp", PaletteBmp([](int n) { return n % 2 ? 0xF8F8F8u : 0u; }));
  PALETTEENTRY pal[256];
  // Filled with known values first, so that skipped entries can be recognised.
  for (auto& e : pal) e = {1, 2, 3, 4};
  ASSERT_TRUE(DDLoadPaletteFromFile(pal, "pal.bmp"));
  EXPECT_EQ(pal[0].peRed, 1);
  EXPECT_EQ(pal[0].peFlags, 4);
  EXPECT_EQ(pal[1].peRed, 255);  // 31 * 255 / 31
  // peFlags keeps its old value even in an entry whose colour was replaced.
  EXPECT_EQ(pal[1].peFlags, 4);
}

// The back ends keep the colour in different places: DirectDraw in DDSet.dwTransColor, Direct3D in
// lpDTCon, leaving dwTransColor at 0.
TEST_F(DDPaletteTest, TransparentColourFromTheTopLeftPixel) {
  WriteFile("t.bmp", MakeBmp(BmpSpec{2, 1, 24, false, {}, {0x00FF00, 0x123456}}));
  ASSERT_TRUE(Start({0, 32, 0}));
  ASSERT_EQ(DDSetTransmitFromFile("t.bmp"), 1);
  EXPECT_EQ(DDSet.dwTransColor, 0x00FF00u);
  EXPECT_EQ(lpDDCon->cbTransGreen, 255);
  // A file that cannot be read is reported by 0.
  EXPECT_EQ(DDSetTransmitFromFile("missing.bmp"), 0);
  DDEnd();
  ASSERT_TRUE(Start({1, 32, 1}));
  ASSERT_EQ(DDSetTransmitFromFile("t.bmp"), 1);
  EXPECT_EQ(lpDTCon->dwScreenTransValue, 0xFF00FF00u);
  EXPECT_EQ(lpDTCon->rgbTransmit.rgbtGreen, 255);
  EXPECT_EQ(DDSet.dwTransColor, 0u);
}

// The key is taken from the colour of the file's first pixel, looked up in its palette, and kept
// with 8 bits per channel.
TEST_F(DDPaletteTest, Direct3D16TextureKeyFromAnEightBitPaletteFile) {
  WriteFile("p.bmp", MakeBmp(BmpSpec{1, 1, 8, false, {0x102030, 0xFFFFFF}, {0}}));
  ASSERT_TRUE(Start({1, 16, 1}));
  ASSERT_EQ(DDSetTransmitFromFile("p.bmp"), 1);
  EXPECT_EQ(lpDTCon->rgbTexKey16.rgbtRed, 0x10);
  EXPECT_EQ(lpDTCon->rgbTexKey16.rgbtBlue, 0x30);
  // Every bitmap loaded afterwards turns that colour transparent.
  WriteFile("s.bmp", MakeBmp(BmpSpec{2, 1, 24, false, {}, {0x102030, 0x102038}}));
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "s.bmp", 1, 16, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(sd.Pixels()->GetPixel(0, 0), 0u);
  // One 5-bit step from the key is enough to stay opaque: 0x38 >> 3 is 7 where the key's 0x30
  // gives 6. Bit 15 is the alpha bit.
  EXPECT_EQ(sd.Pixels()->GetPixel(1, 0), 0x8000u | 2 << 10 | 4 << 5 | 7);
  DDReleaseSurface(&sd);
}

// Black and magenta are the tempting wrong answers here, one being the usual default and the other
// the palette file's pixel; neither may vanish from the sprite.
TEST_F(DDPaletteTest, ProjectColourIsWhatTwentyFourBitSpritesLoseInEveryMode) {
  // The palette file's top-left pixel is entry 0, magenta; the project's own colour is green.
  WriteFile("pal.bmp", MakeBmp(BmpSpec{1, 1, 8, false, {0xFF00FF, 0xFFFFFF}, {0}}));
  WriteFile("s.bmp", MakeBmp(BmpSpec{4, 1, 24, false, {}, {0x000000, 0x00FF00, 0xFF00FF, 0xFFFFFF}}));
  for (int bpp : {16, 32}) {
    for (int d3d : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "bpp " << bpp << " d3d " << d3d);
      ASSERT_TRUE(Start({d3d, bpp, d3d}));
      // With a colour of its own the project needs no file at 32 bits, but at 16 bits a missing
      // one still fails.
      EXPECT_EQ(DDSetProjectTransmit("missing.bmp", true, 0, 255, 0), bpp == 16 ? 0 : 1);
      ASSERT_EQ(DDSetProjectTransmit("pal.bmp", true, 0, 255, 0), 1);
      // Paper in a colour of its own (raw channels under 16-bit DirectDraw).
      BasePalette[9] = d3d || bpp == 32 ? PALETTEENTRY{0, 0, 255, 0} : PALETTEENTRY{0, 0, 31, 0};
      DDSURFACEDATA sprite, canvas;
      ASSERT_EQ(DDCreateSurfaceFromFile(&sprite, "s.bmp", 1, bpp, 0, 0, 0, 0, 0, 0, 0), 0);
      // Two rows high: the sprite covers row 0, and row 1 stays plain paper to compare with.
      ASSERT_TRUE(DDCreateSurface(&canvas, 4, 2, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
      DDFillSurface(&canvas, 9);
      DDBlt(&canvas, 0, 0, 4, 1, &sprite, 0, 0, 1);
      const uint32_t paper = Pixel(&canvas, 0, 1);
      std::string shown;
      // A pixel equal to the paper was skipped by the keyed blit and is marked with a dot; a drawn
      // one gets an x.
      for (int x = 0; x < 4; ++x) shown += Pixel(&canvas, x, 0) == paper ? '.' : 'x';
      // Black, magenta and white stay; green is transparent.
      EXPECT_EQ(shown, "x.xx");
      // Black must also arrive as true black, not merely differ from the paper; the mask drops
      // alpha.
      EXPECT_EQ(Pixel(&canvas, 0, 0) & 0xFFFFFF, 0u);
      DDReleaseSurface(&sprite);
      DDReleaseSurface(&canvas);
      // The layer ends in each round, after both surfaces are released, so the next mode starts
      // afresh.
      DDEnd();
    }
  }
}

// With the flag false the numbers 1, 2, 3 are ignored and the file decides, so here a missing file
// fails at 32 bits as well.
TEST_F(DDPaletteTest, WithoutItsOwnColourTheProjectTakesThePaletteFilesPixel) {
  WriteFile("pal.bmp", MakeBmp(BmpSpec{1, 1, 24, false, {}, {0x00FF00}}));
  ASSERT_TRUE(Start({0, 32, 0}));
  ASSERT_EQ(DDSetProjectTransmit("pal.bmp", false, 1, 2, 3), 1);
  EXPECT_EQ(DDSet.dwTransColor, 0x00FF00u);
  EXPECT_EQ(DDSetProjectTransmit("missing.bmp", false, 1, 2, 3), 0);
}
