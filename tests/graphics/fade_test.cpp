// Fade steps on both back ends and every depth, palette tint and rotation,
// DDPalToRGB16, DDFade_UnPal and the palette read from a surface.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dd_fade.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_present.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"

using namespace testing_support;

namespace {

using FadeFn = bool (*)(PALETTEENTRY*, int, int, uint8_t, uint8_t, uint8_t, double, const PALETTEENTRY*, uint8_t);

// One call draws one step over entries 0 to 255, black unless a colour is given, and returns true
// on the call that completes the fade.
bool Out(double step, uint8_t finish = 0, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
  return DDFadeOut(DisplayPalette, 0, 255, r, g, b, step, BasePalette, finish);
}
bool In(double step, uint8_t finish = 0, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
  return DDFadeIn(DisplayPalette, 0, 255, r, g, b, step, BasePalette, finish);
}

// The angles a fade of step 10 passes through, one per call.
std::vector<double> Angles(bool out) {
  std::vector<double> a;
  // The first call shows the starting angle before any step is taken, so a step of 10 needs ten
  // calls: 90, 80 ... 0 going out, 0, 10 ... 90 coming in.
  for (int k = 0; k <= 9; ++k) a.push_back(out ? 90 - 10 * k : 10 * k);
  return a;
}

// A back-buffer channel after the black quad of alpha `dark` (8-bit channel).
uint32_t Darken(uint32_t c8, uint32_t dark) { return std::min<uint32_t>(255, Div255(c8 * (255 - dark))); }

}  // namespace

class D3DFadeTest : public GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {};

// Under Direct3D a step darkens whatever the back buffer holds, so the expected pixel is worked
// out from the fill colour and the angle of that call alone.
TEST_P(D3DFadeTest, EachStepDarkensTheBackBufferBySine) {
  ASSERT_TRUE(Start(GetParam(), 8, 4));
  const plat::PixelFormat fmt = RawSurface(&BackBuffer)->Format();
  const uint32_t base = plat::FromArgb(fmt, 0xFFC08040);
  const uint32_t wide = plat::ToArgb(fmt, base);  // the colour as the device reads it
  for (bool out : {true, false}) {
    const std::vector<double> angles = Angles(out);
    for (size_t k = 0; k < angles.size(); ++k) {
      // Refilled before each call, otherwise the darkening of one step would add to that of the
      // steps before it.
      FillRaw(&BackBuffer, base);
      const bool done = out ? Out(10) : In(10);
      EXPECT_EQ(done, k == angles.size() - 1) << out << " call " << k;
      // The sine is the brightness left and the alpha of the black quad its complement: at 30
      // degrees int(127.5) = 127 stays and dark is 128; at 90 dark is 0, at 0 it is 255.
      const uint32_t dark = 255 - uint32_t(int(255 * SinDeg(angles[k])));
      uint32_t expect = 0xFF000000u;
      for (int sh : {16, 8, 0}) expect |= Darken(wide >> sh & 0xFF, dark) << sh;
      // The expected colour goes through the surface format as well, since a 16-bit back buffer
      // drops low bits that the 8-bit sum still has.
      expect = plat::ToArgb(fmt, plat::FromArgb(fmt, expect));
      EXPECT_EQ(plat::ToArgb(fmt, Get(&BackBuffer, 3, 2)) & 0xFFFFFF, expect & 0xFFFFFF) << out << " call " << k;
    }
  }
}

TEST_P(D3DFadeTest, LargeStepsAndFinish) {
  ASSERT_TRUE(Start(GetParam(), 8, 4));
  const plat::PixelFormat fmt = RawSurface(&BackBuffer)->Format();
  const uint32_t white = plat::FromArgb(fmt, 0xFFFFFFFF);
  auto rgb = [&] { return plat::ToArgb(fmt, Get(&BackBuffer, 0, 0)) & 0xFFFFFF; };
  // A step of 90 lands exactly on angle 0, while 100 would run past it to -10. Both must end in
  // plain black on the second call.
  for (double step : {90.0, 100.0}) {
    FillRaw(&BackBuffer, white);
    EXPECT_FALSE(Out(step));
    EXPECT_EQ(rgb(), 0xFFFFFFu) << "the first call shows the picture unchanged";
    FillRaw(&BackBuffer, white);
    EXPECT_TRUE(Out(step));
    EXPECT_EQ(rgb(), 0u);
  }
  FillRaw(&BackBuffer, white);
  EXPECT_TRUE(Out(10, 1));
  EXPECT_EQ(rgb(), 0u) << "finish draws full black at once";
  FillRaw(&BackBuffer, white);
  EXPECT_FALSE(Out(10)) << "a completed fade starts again from its first picture";
  EXPECT_EQ(rgb(), 0xFFFFFFu);
  EXPECT_TRUE(Out(10, 1));  // the angle persists between fades: end this one
  // White again, because a finished fade in leaves the picture as it is and could not bring back
  // one already blackened.
  FillRaw(&BackBuffer, white);
  EXPECT_TRUE(In(10, 1));
  EXPECT_EQ(rgb(), 0xFFFFFFu);
}

TEST_P(D3DFadeTest, FadeDrawsOnTheVirtualBackBufferWhileItIsOn) {
  ASSERT_TRUE(Start(GetParam(), 8, 4));
  DDSetVirtualBackBuffer(1);
  FillRaw(&VirBackBuffer, plat::FromArgb(RawSurface(&VirBackBuffer)->Format(), 0xFFFFFFFF));
  // Finish gives full black in a single call and also ends the fade, so no half-way angle is left
  // behind for a later test.
  EXPECT_TRUE(Out(10, 1));
  EXPECT_EQ(plat::ToArgb(RawSurface(&VirBackBuffer)->Format(), Get(&VirBackBuffer, 1, 1)) & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, D3DFadeTest,
                         ::testing::Values(GraphicsMode{1, 32, 1}, GraphicsMode{1, 16, 1}, GraphicsMode{1, 16, 0}), testing_support::ModeNames());

class DDrawFadeTest : public GraphicsTest {};

// Each channel is (colour * u + picture * f) >> 8 with u + f = 256, so both ends are exact: red is
// 0x80 at 90 degrees and 200 at 0. At 60 degrees f is 221 and u 35, giving 35288 >> 8 = 137.
TEST_F(DDrawFadeTest, ThirtyTwoBitsMixTheSavedPictureWithTheColour) {
  ASSERT_TRUE(Start({0, 32, 0}, 8, 4));
  FillRaw(&BackBuffer, 0x00804020);
  const uint8_t col[3] = {200, 100, 0};
  for (bool out : {true, false}) {
    const std::vector<double> angles = Angles(out);
    for (size_t k = 0; k < angles.size(); ++k) {
      const bool done = out ? Out(10, 0, col[0], col[1], col[2]) : In(10, 0, col[0], col[1], col[2]);
      EXPECT_EQ(done, k == angles.size() - 1);
      const int f = int(256 * SinDeg(angles[k])), u = 256 - f;
      const uint32_t p = Get(&BackBuffer, 5, 3);
      EXPECT_EQ(p >> 16 & 0xFF, uint32_t((col[0] * u + f * 0x80) >> 8)) << out << k;
      EXPECT_EQ(p >> 8 & 0xFF, uint32_t((col[1] * u + f * 0x40) >> 8)) << out << k;
      EXPECT_EQ(p & 0xFF, uint32_t((col[2] * u + f * 0x20) >> 8)) << out << k;
      // What the game draws meanwhile is not shown: the saved first picture is.
      FillRaw(&BackBuffer, 0x00123456);
    }
    // The other direction saves its own first picture, so the original colour must be back before
    // its first call.
    FillRaw(&BackBuffer, 0x00804020);
  }
}

TEST_F(DDrawFadeTest, SixteenBitsGoThroughEightBitChannelsAndLoseAStepAtTheEnd) {
  ASSERT_TRUE(Start({0, 16, 0}, 8, 4));
  // The packing below shifts red by 11 and green by 5, which holds only for a format with six bits
  // of green.
  ASSERT_EQ(pfSurface.nGMax, 63);
  // Widening and narrowing both truncate: green 40 becomes 161 and returns as 39, while blue 31
  // becomes 255 and returns as 31.
  const int r = 1, g = 40, b = 31;
  FillRaw(&BackBuffer, uint32_t(r << 11 | g << 5 | b));
  const std::vector<double> angles = Angles(false);
  for (size_t k = 0; k < angles.size(); ++k) {
    // No refill is needed between calls: the first one, at angle 0, turns the buffer black, and
    // later steps still mix from the saved picture. Reading the buffer back would also pile up the
    // rounding loss.
    EXPECT_EQ(In(10), k == angles.size() - 1);
    const int f = int(256 * SinDeg(angles[k])), u = 256 - f;
    auto ch = [&](int c, int m) { return ((0 * u + f * (c * 255 / m)) >> 8) * m / 255; };
    const uint32_t p = Get(&BackBuffer, 2, 1);
    EXPECT_EQ(p, uint32_t(ch(r, 31) << 11 | ch(g, 63) << 5 | ch(b, 31))) << k;
  }
  // At factor 256 the red of 1 came back as 0: 1 -> 8 -> 8 x 31 / 255 = 0.
  EXPECT_EQ(Get(&BackBuffer, 2, 1) >> 11, 0u);
}

TEST_F(DDrawFadeTest, EightBitsFadeThePalette) {
  ASSERT_TRUE(Start({0, 8, 0}, 8, 4));
  for (int i = 0; i < 256; ++i) DisplayPalette[i] = BasePalette[i];
  const std::vector<double> angles = Angles(true);
  for (size_t k = 0; k < angles.size(); ++k) {
    EXPECT_EQ(Out(10, 0, 10, 20, 30), k == angles.size() - 1);
    const int f = int(256 * SinDeg(angles[k])), u = 256 - f;
    for (int i : {0, 77, 255}) {
      // Read from the DirectDraw palette and not from DisplayPalette, so the test also proves that
      // each step reaches the palette in use.
      const PALETTEENTRY& e = lpDDPalette->entries[i];
      EXPECT_EQ(e.peRed, (10 * u + BasePalette[i].peRed * f) >> 8) << k << " " << i;
      EXPECT_EQ(e.peGreen, (20 * u + BasePalette[i].peGreen * f) >> 8) << k << " " << i;
      EXPECT_EQ(e.peBlue, (30 * u + BasePalette[i].peBlue * f) >> 8) << k << " " << i;
      EXPECT_EQ(e.peFlags, 1);
    }
  }
}

TEST_F(DDrawFadeTest, FadeUnPalLevelsAndDepths) {
  ASSERT_TRUE(Start({0, 32, 0}, 4, 2));
  DDSURFACEDATA src;
  ASSERT_TRUE(DDCreateSurface(&src, 4, 2, 0, 1, 0, 0, 0));
  // Byte 3 is 0 here and 0xAB in the target, which shows whose byte survives the mix.
  FillRaw(&src, 0x00FF8001);
  FillRaw(&BackBuffer, 0xAB000000);
  EXPECT_EQ(DDFade_UnPal(&BackBuffer, 0, 1, 2, 3, &src), 1);
  EXPECT_EQ(Get(&BackBuffer, 3, 1), 0xAB010203u) << "level 0: the colour, byte 3 kept";
  EXPECT_EQ(DDFade_UnPal(&BackBuffer, 256, 1, 2, 3, &src), 1);
  EXPECT_EQ(Get(&BackBuffer, 0, 0), 0xABFF8001u) << "level 256: the source";
  DDReleaseSurface(&src);
}

TEST_F(DDrawFadeTest, FadeUnPalDrawsNothingAtTwentyFourBitsOrUnderDirect3D) {
  for (GraphicsMode m : {GraphicsMode{0, 24, 0}, GraphicsMode{1, 32, 1}}) {
    ASSERT_TRUE(Start(m, 4, 2));
    DDSURFACEDATA src;
    ASSERT_TRUE(DDCreateSurface(&src, 4, 2, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    FillRaw(&BackBuffer, 0x123456);
    // Level 0 with black would clear the buffer if anything were drawn; the call still returns 1.
    EXPECT_EQ(DDFade_UnPal(&BackBuffer, 0, 0, 0, 0, &src), 1);
    EXPECT_EQ(Get(&BackBuffer, 1, 1) & 0xFFFFFF, 0x123456u);
    DDReleaseSurface(&src);
    // The loop starts graphics again in another mode, so this one is shut down first.
    DDEnd();
  }
}

TEST(PaletteOps, TintPalette) {
  PALETTEENTRY src[256], out[256];
  // Both palettes start equal with flag 0, so a flag of 1 marks an entry that the tint has
  // written.
  for (int i = 0; i < 256; ++i) src[i] = out[i] = {uint8_t(i), uint8_t(255 - i), 7, 0};
  DDTintPalette(out, 10, 20, 256, 9, 9, 9, src);
  for (int i = 10; i <= 20; ++i) {
    EXPECT_EQ(out[i].peRed, src[i].peRed);
    EXPECT_EQ(out[i].peGreen, src[i].peGreen);
    EXPECT_EQ(out[i].peFlags, 1) << "factor 256 keeps the colours with flag 1";
  }
  EXPECT_EQ(out[9].peFlags, 0) << "outside the range nothing is written";
  DDTintPalette(out, 0, 255, 0, 9, 8, 7, src);
  EXPECT_EQ(out[200].peRed, 9);
  EXPECT_EQ(out[200].peBlue, 7);
  // A factor of 64 takes a quarter from the source and 192/256 from the colour: red is 44800 >> 8
  // = 175, green 9920 >> 8 = 38.
  DDTintPalette(out, 100, 100, 64, 200, 0, 0, src);
  EXPECT_EQ(out[100].peRed, (200 * 192 + 100 * 64) >> 8);
  EXPECT_EQ(out[100].peGreen, (155 * 64) >> 8);
}

class RotatePaletteTest : public GraphicsTest {};

TEST_F(RotatePaletteTest, RotatesARangeEitherWayAndWrapsLargeCounts) {
  ASSERT_TRUE(Start({0, 32, 0}, 4, 2));
  PALETTEENTRY src[256], out[256];
  for (int i = 0; i < 256; ++i) src[i] = {uint8_t(i), 0, 0, 0};
  // Direction 1 takes each entry from 16 places further on, wrapping inside the 192 entries of the
  // range. The rest of the palette is copied unrotated: out was never filled, yet entries 15 and
  // 208 must match src.
  DDRotatePalette(out, 16, 207, 16, 1, src);
  EXPECT_EQ(out[16].peRed, 32);
  for (int i = 192; i <= 207; ++i) EXPECT_EQ(out[i].peRed, i - 176);
  EXPECT_EQ(out[15].peRed, 15);
  EXPECT_EQ(out[208].peRed, 208);
  DDRotatePalette(out, 16, 207, 16, 0, src);
  EXPECT_EQ(out[32].peRed, 16);
  EXPECT_EQ(out[16].peRed, 192) << "the last 16 wrap to the first";
  // Counts are taken modulo the 192 entries: 192 changes nothing and 208 acts as 16. Direction 2
  // is neither way, and entry 16 keeps its own value.
  struct {
    int n, dir, entry, expect;
  } wraps[] = {{192, 1, 16, 16}, {208, 1, 16, 32}, {192, 0, 100, 100}, {5, 2, 16, 16}};
  for (auto c : wraps) {
    DDRotatePalette(out, 16, 207, c.n, c.dir, src);
    EXPECT_EQ(out[c.entry].peRed, c.expect) << c.n << " " << c.dir;
  }
}

TEST_F(RotatePaletteTest, NothingAtTwentyFourBits) {
  ASSERT_TRUE(Start({0, 24, 0}, 4, 2));
  PALETTEENTRY src[256], out[256];
  // out starts at zero so that a write would show: a rotation would put 4 in entry 5, a plain copy
  // 5.
  for (int i = 0; i < 256; ++i) src[i] = {uint8_t(i), 0, 0, 0}, out[i] = {0, 0, 0, 0};
  DDRotatePalette(out, 0, 255, 1, 0, src);
  EXPECT_EQ(out[5].peRed, 0);
}

class PalToRGB16Test : public GraphicsTest {};

TEST_F(PalToRGB16Test, PacksRawChannelsUnderDirectDrawOnly) {
  ASSERT_TRUE(Start({0, 16, 0}, 4, 2));
  EXPECT_EQ(DDPalToRGB16({31, 63, 31, 0}), 0xFFFF);
  EXPECT_EQ(DDPalToRGB16({1, 2, 3, 0}), 1 << 11 | 2 << 5 | 3);
  // Masked, not clamped: 33 & 31 = 1, while 64 & 63 and 32 & 31 are both 0.
  EXPECT_EQ(DDPalToRGB16({33, 64, 32, 0}), 1 << 11) << "each channel masked by its maximum";
  DDEnd();
  ASSERT_TRUE(Start({1, 16, 0}, 4, 2));
  EXPECT_EQ(DDPalToRGB16({31, 63, 31, 0}), 0);
}

class SetPaletteUnPalTest : public GraphicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SetPaletteUnPalTest, ReadsSixteenRowsOfAThirtyTwoBitSurface) {
  const bool d3d = GetParam();
  ASSERT_TRUE(Start({d3d, 32, d3d ? 1 : 0}, 4, 2));
  DDSURFACEDATA sd, small;
  ASSERT_TRUE(DDCreateSurface(&sd, 16, 24, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  // One row short of the 24 needed: eight that are skipped and sixteen that are read.
  ASSERT_TRUE(DDCreateSurface(&small, 16, 23, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  // The first eight rows are white, so reading from the wrong row would show. Below them entry (y
  // - 8) * 16 + x carries its row in green and its column in blue.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) Put(&sd, x, y, y < 8 ? 0xFFFFFFFF : uint32_t(0x80000000u | (y - 8) << 12 | x << 4 | 5));
  Put(&sd, 3, 9, 0x00ABCDEF);  // entry 19: alpha 0
  PALETTEENTRY pal[256];
  for (auto& e : pal) e = {1, 2, 3, 4};
  EXPECT_EQ(DDSetPalette_UnPal(pal, &small), 1);
  EXPECT_EQ(pal[0].peRed, 1) << "a surface too small leaves every entry unchanged";
  EXPECT_EQ(DDSetPalette_UnPal(pal, &sd), 1);
  // Row 2, column 5 was written as 0x80002055; its alpha byte, 0x80, ends up in peFlags.
  const PALETTEENTRY e37 = pal[37];  // row 8 + 2, column 5
  EXPECT_EQ(e37.peRed, 0x00);
  EXPECT_EQ(e37.peGreen, 0x20);
  EXPECT_EQ(e37.peBlue, 0x55);
  EXPECT_EQ(e37.peFlags, 0x80);
  if (d3d) {
    EXPECT_EQ(pal[19].peRed, 1) << "Direct3D skips pixels of alpha 0";
  } else {
    EXPECT_EQ(pal[19].peRed, 0xAB);
    EXPECT_EQ(pal[19].peFlags, 0);
  }
  DDReleaseSurface(&sd);
  DDReleaseSurface(&small);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SetPaletteUnPalTest, ::testing::Values(0, 1), testing_support::BackEndNames());
