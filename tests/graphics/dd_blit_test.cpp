// Blits, clipping, mirrors, fills, pixels and circles on both back ends.
#include "graphics/dd_blit.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "support/bmp_fixture.h"
#include "support/graphics_fixture.h"

using testing_support::BmpSpec;
using testing_support::GraphicsMode;
using testing_support::GraphicsTest;
using testing_support::MakeBmp;

namespace {
// The fields are the Direct3D flag, the bits per pixel and the window mode, so both back ends run
// at 32 and at 16 bits.
const GraphicsMode kModes[] = {{1, 32, 1}, {1, 16, 0}, {0, 32, 0}, {0, 16, 0}};

// A 4x2 sprite: row 0 = red, (transparent) black, green, blue; row 1 = white x4.
std::string SpriteBmp() {
  return MakeBmp(BmpSpec{4, 2, 24, false, {}, {0xFF0000, 0x000000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}});
}
}  // namespace

// Starts the layer with an 8 x 4 back buffer covered in palette entry 9, so a test can tell a
// pixel that was drawn on from one left alone by comparing it with m_fill.
class DDBltTest : public GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(Start(GetParam(), 8, 4));
    WriteFile("sprite.bmp", SpriteBmp());
    // Set before the load, since a bitmap is converted against the transparent colour in force at
    // that moment; black in the sprite then counts as transparent.
    DDSetTransmit(0, 0, 0);
    ASSERT_EQ(DDCreateSurfaceFromFile(&m_sprite, "sprite.bmp", 1, DDSet.nBpp, 0, 0, 0, 0, 0, 0, 0), 0);
    BasePalette[9] = {0x10, 0x20, 0x30, 0};
    // 16-bit DirectDraw keeps raw R5G6B5 channels in the palette, so the entry counts in steps of
    // 31, 63 and 31: red 2 is about 0x10 of 0xFF.
    if (!lpDTCon) BasePalette[9] = DDSet.nBpp == 16 ? PALETTEENTRY{2, 4, 6, 0} : PALETTEENTRY{0x10, 0x20, 0x30, 0};
    DDFillSurface(&BackBuffer, 9);
    // Read back instead of computed, as the stored colour depends on the depth of the mode.
    m_fill = Pixel(&BackBuffer, 0, 0);
  }
  void TearDown() override {
    // The sprite goes before the base class tears down, because a surface still held when the
    // layer ends is reported as a leak.
    DDReleaseSurface(&m_sprite);
    GraphicsTest::TearDown();
  }
  // Colour of back-buffer pixels (x, 0..1), as 0xRRGGBB with the channels' top bits.
  uint32_t At(int x, int y) { return Pixel(&BackBuffer, x, y) & 0xF0F0F0; }

  DDSURFACEDATA m_sprite;
  uint32_t m_fill = 0;
};

// The expected rows come from shifting the sprite: at x = -2 its columns 2 and 3, green and blue,
// land on columns 0 and 1; at x = 6 only red and the transparent column fit, so column 7 keeps the
// fill.
TEST_P(DDBltTest, TransparentBlitClippedAtEachEdge) {
  const uint32_t fill = m_fill & 0xF0F0F0;
  // With a fill of 0, a skipped transparent pixel could not be told from a black one that was
  // drawn.
  ASSERT_NE(fill, 0u);
  struct Case {
    int x, y;
    uint32_t row0[8];
  } cases[] = {
      {0, 0, {0xF00000, fill, 0x00F000, 0x0000F0, fill, fill, fill, fill}},
      {-2, 0, {0x00F000, 0x0000F0, fill, fill, fill, fill, fill, fill}},  // left edge
      {6, 0, {fill, fill, fill, fill, fill, fill, 0xF00000, fill}},      // right edge
  };
  for (const Case& c : cases) {
    DDFillSurface(&BackBuffer, 9);
    DDBlt(&BackBuffer, c.x, c.y, 4, 2, &m_sprite, 0, 0, 1);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 0), c.row0[x]) << c.x << " @" << x;
  }
  DDFillSurface(&BackBuffer, 9);
  DDBlt(&BackBuffer, 0, -1, 4, 2, &m_sprite, 0, 0, 1);  // top edge: row 1 of the sprite at row 0
  EXPECT_EQ(At(0, 0), 0xF0F0F0u);
  // The two sprite rows fall on rows -1 and 0, so row 1 must be untouched.
  EXPECT_EQ(At(0, 1), fill);
  DDFillSurface(&BackBuffer, 9);
  DDBlt(&BackBuffer, 0, 3, 4, 2, &m_sprite, 0, 0, 1);  // bottom edge
  EXPECT_EQ(At(0, 3), 0xF00000u);
  EXPECT_EQ(At(0, 2), fill);
}

// Destination pixel (x, y) shows source pixel (x / 2, y / 2): x = 4 and 5 both take column 2,
// green, and rows 0 and 1 both take row 0.
TEST_P(DDBltTest, StretchDoublesEachPixel) {
  DDBltCore(&BackBuffer, 0, 0, 8, 4, &m_sprite, 0, 0, 4, 2, 0);
  const uint32_t expect[8] = {0xF00000, 0xF00000, 0, 0, 0x00F000, 0x00F000, 0x0000F0, 0x0000F0};
  for (int x = 0; x < 8; ++x) {
    if (x == 2 || x == 3) continue;  // the transparent colour: a mode 0 blit shows what each back end shows
    EXPECT_EQ(At(x, 0), expect[x]) << x;
    EXPECT_EQ(At(x, 1), expect[x]) << x;
  }
  // Source (5 / 2, 3 / 2) = (2, 1) lies in the white row.
  EXPECT_EQ(At(5, 3), 0xF0F0F0u);
}

// Clipping has to shorten the width as well as move the start: 12 columns from x = -10 end at x =
// 1. Moving the start to 0 alone would fill column 2 too.
TEST_P(DDBltTest, FillsClipToTheSurface) {
  DDBoxFill(&BackBuffer, -10, 1, 12, 1, 1);  // covers columns 0 and 1 of row 1 only
  DDPutPixel(&BackBuffer, 8, 0, 1);           // outside: nothing
  // Entry 1 is not set by this test, so its drawn colour is read back and only required to differ
  // from the fill.
  const uint32_t zero = Pixel(&BackBuffer, 0, 1);
  EXPECT_NE(zero, m_fill);
  EXPECT_EQ(Pixel(&BackBuffer, 1, 1), zero);
  EXPECT_EQ(Pixel(&BackBuffer, 2, 1), m_fill);
  EXPECT_EQ(Pixel(&BackBuffer, 0, 0), m_fill);
  EXPECT_EQ(Pixel(&BackBuffer, 7, 0), m_fill);
}

TEST_P(DDBltTest, CircleOfRadiusOnePlotsFourNeighbours) {
  DDCircle(&BackBuffer, 3, 1, 0, 1);  // radius 0: nothing
  // Radius 1 reaches (2, 1), (4, 1), (3, 0) and (3, 2) and leaves the centre alone. A dot left at
  // the centre by the radius 0 call would count as a fifth changed pixel.
  DDCircle(&BackBuffer, 3, 1, 1, 1);
  int changed = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) changed += Pixel(&BackBuffer, x, y) != m_fill;
  EXPECT_EQ(changed, 4);
  EXPECT_NE(Pixel(&BackBuffer, 2, 1), m_fill);
  EXPECT_NE(Pixel(&BackBuffer, 3, 2), m_fill);
  EXPECT_EQ(Pixel(&BackBuffer, 3, 1), m_fill);
}

INSTANTIATE_TEST_SUITE_P(Modes, DDBltTest, ::testing::ValuesIn(kModes), testing_support::ModeNames());

class DDBltD3DTest : public GraphicsTest {};

TEST_F(DDBltD3DTest, MirrorsNegativeWidthsAliasesAndTheLockedWay) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 2));
  // The top digit of red numbers the columns 1 to 4, and row() turns it back into text: 0x300000
  // >> 20 is 3.
  WriteFile("cells.bmp", MakeBmp(BmpSpec{4, 1, 24, false, {}, {0x100000, 0x200000, 0x300000, 0x400000}}));
  DDSURFACEDATA sheet, alias, sys;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sheet, "cells.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0), 0);
  alias.lpAlias = &sheet;
  // With 2-wide cells mirrored in place, the sheet 1234 reads as 2143 through the alias.
  alias.nMirrorWidth = 2;
  auto row = [&](DDSURFACEDATA* sd) {
    std::string s;
    for (int x = 0; x < 4; ++x) s += char('0' + (Pixel(sd, x, 0) >> 20 & 0xF));
    return s;
  };
  // x = 4 is the exclusive right end, so the copy reads columns 3, 2, 1, 0.
  DDBltCore(&BackBuffer, 0, 0, 4, 1, &sheet, 4, 0, -4, 1, 0);  // negative width: whole sheet mirrored
  EXPECT_EQ(row(&BackBuffer), "4321");
  // Columns 2 and 3 of the alias read 43 and columns 0 and 1 read 21, so taking the cells in
  // swapped order gives 4321.
  DDBlt(&BackBuffer, 0, 0, 2, 1, &alias, 2, 0, 1);  // alias with 2-wide mirrored cells
  DDBlt(&BackBuffer, 2, 0, 2, 1, &alias, 0, 0, 1);
  EXPECT_EQ(row(&BackBuffer), "4321");
  // Alias column 1 mirrors to sheet column 2 - 1 - 1 = 0, so a 1 replaces the 4.
  DDBlt(&BackBuffer, 0, 0, 1, 1, &alias, 1, 0, 1);  // narrower than a cell: its mirror position
  EXPECT_EQ(row(&BackBuffer), "1321");
  // A surface in system memory is drawn by the locked way, mirrored too.
  ASSERT_TRUE(DDCreateSurface(&sys, 4, 1, 1, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
  DDBltCore(&sys, 0, 0, 4, 1, &sheet, 0, 0, 4, 1, 0);  // onto a non-render target: locked way
  EXPECT_EQ(row(&sys), "1234");
  DDBltCore(&BackBuffer, 0, 0, 4, 1, &sys, 4, 0, -4, 1, 0);
  EXPECT_EQ(row(&BackBuffer), "4321");
  DDReleaseSurface(&sys);
  alias.lpDT = nullptr;
  DDReleaseSurface(&alias);
  DDReleaseSurface(&sheet);
}

// Mode 0 does not skip keyed pixels: the black one must overwrite the green in dst with 0, alpha
// included.
TEST_F(DDBltD3DTest, PlainCopyOfAKeyedSourceLeavesTransparentPixelsOnRenderTargets) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 2));
  WriteFile("k.bmp", MakeBmp(BmpSpec{2, 1, 24, false, {}, {0x000000, 0xFF0000}}));
  DDSURFACEDATA src, dst;
  ASSERT_EQ(DDCreateSurfaceFromFile(&src, "k.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&dst, 2, 1, 1, 0, 0, 0, 0));
  DDFillSurfaceRGB(&dst, 0xFF00FF00);
  DDBlt(&dst, 0, 0, 2, 1, &src, 0, 0, 0);
  cSurfaceLock lock(&dst, 32);
  ASSERT_TRUE(lock.IsLocked());
  EXPECT_EQ(plat::ReadPixel(lock.Row(0), 4), 0u);  // transparent value
  EXPECT_EQ(plat::ReadPixel(lock.Row(0) + 4, 4), 0xFFFF0000u);
  // Given back before the box fills draw on dst, then taken again to read their result.
  lock.Release();
  // Palette index 0 on a colour-keyed render target clears; index 300 fills colour 0.
  DDFillSurfaceRGB(&dst, 0xFF00FF00);
  DDBoxFill(&dst, 0, 0, 1, 1, 0);
  DDBoxFill(&dst, 1, 0, 1, 1, 300);
  ASSERT_TRUE(lock.Lock(&dst, 32));
  EXPECT_EQ(plat::ReadPixel(lock.Row(0), 4), 0u);
  EXPECT_EQ(plat::ReadPixel(lock.Row(0) + 4, 4), 0u);  // as colour 0
  lock.Release();
  DDReleaseSurface(&src);
  DDReleaseSurface(&dst);
}

TEST_F(DDBltD3DTest, DrawColourModulatesAndPresentShowsTheFrame) {
  ASSERT_TRUE(Start({1, 32, 1}, 4, 1));
  WriteFile("w.bmp", MakeBmp(BmpSpec{1, 1, 24, false, {}, {0xFFFFFF}}));
  DDSURFACEDATA src;
  ASSERT_EQ(DDCreateSurfaceFromFile(&src, "w.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0), 0);
  const DDBLTPARAM param{0xFF804020, plat::D3DTOP_MODULATE};
  // White times 0x804020 is 0x804020, so the frame shows the factor itself.
  DDBltEx(&BackBuffer, 1, 0, 1, 1, &src, 0, 0, 1, &param);
  DDSetDrawColor(0x80FFFFFF);  // half transparent over black, once alpha is modulated too
  DDBlt(&BackBuffer, 3, 0, 1, 1, &src, 0, 0, 1);
  DDSetAlphaOp(plat::D3DTOP_MODULATE);
  DDBlt(&BackBuffer, 2, 0, 1, 1, &src, 0, 0, 1);
  DDResetAlphaOp();
  DDResetDrawColor();
  DDEndScene();
  ASSERT_EQ(lpDevice->Present(), plat::D3D_OK);
  plat::Frame f = m_presenter->LastFrame();
  EXPECT_EQ(f.At(1, 0), 0x804020u);
  EXPECT_EQ(f.At(2, 0), 0x808080u);  // div255(255 * 128)
  EXPECT_EQ(f.At(3, 0), 0xFFFFFFu);  // alpha taken from the texture alone
  EXPECT_EQ(lpDTCon->dwDrawColor, 0xFFFFFFFFu);
  DDReleaseSurface(&src);
}

class DDBltDirectDrawTest : public GraphicsTest {};

// The source is created without a key, so mode 1 drops the blit instead of falling back to a copy.
// The mode 0 blit after it proves that the source had something visible to draw.
TEST_F(DDBltDirectDrawTest, KeyedBlitFromAnUnkeyedSurfaceDrawsNothing) {
  ASSERT_TRUE(Start({0, 32, 0}, 4, 1));
  DDSURFACEDATA src;
  ASSERT_TRUE(DDCreateSurface(&src, 4, 1, 0, 0, 0, 0, 0));
  DDFillSurface(&src, 5);
  DDFillSurface(&BackBuffer, 9);
  const uint32_t before = Pixel(&BackBuffer, 0, 0);
  DDBlt(&BackBuffer, 0, 0, 4, 1, &src, 0, 0, 1);
  EXPECT_EQ(Pixel(&BackBuffer, 0, 0), before);
  DDBlt(&BackBuffer, 0, 0, 4, 1, &src, 0, 0, 0);
  EXPECT_NE(Pixel(&BackBuffer, 0, 0), before);
  DDReleaseSurface(&src);
}

// The back buffer holds only the index 7; its colour appears when Flip looks it up in lpDDPalette.
TEST_F(DDBltDirectDrawTest, EightBitFullScreenFlipsThroughThePalette) {
  ASSERT_TRUE(Start({0, 8, 0}, 4, 1));
  lpDDPalette->entries[7] = {0xAB, 0xCD, 0xEF, 0};
  DDFillSurface(&BackBuffer, 7);
  ASSERT_TRUE(lpDDraw->Flip());
  EXPECT_EQ(m_presenter->LastFrame().At(3, 0), 0xABCDEFu);
}
