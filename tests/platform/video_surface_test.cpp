// Pixel formats, surfaces and the DirectDraw-style blits and fills.
#include <gtest/gtest.h>

#include "platform/video/ddraw_blit.h"
#include "platform/video/surface.h"

using namespace plat;

TEST(PixelFormat, PacksAndWidensEachFormat) {
  struct Case {
    PixelFormat format;
    uint32_t argb, packed, widened;
  } cases[] = {
      {PixelFormat::R5G6B5, 0xFF808080, 0x8410, 0xFF848284},
      {PixelFormat::R5G6B5, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
      {PixelFormat::X1R5G5B5, 0x00FF0000, 0xFC00, 0xFFFF0000},
      {PixelFormat::A1R5G5B5, 0x7F00FF00, 0x03E0, 0x0000FF00},
      {PixelFormat::A1R5G5B5, 0x800000FF, 0x801F, 0xFF0000FF},
      {PixelFormat::X8R8G8B8, 0x12345678, 0xFF345678, 0xFF345678},
      {PixelFormat::A8R8G8B8, 0x12345678, 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatName(c.format));
    EXPECT_EQ(FromArgb(c.format, c.argb), c.packed);
    EXPECT_EQ(ToArgb(c.format, c.packed), c.widened);
    EXPECT_EQ(FromArgb(c.format, ToArgb(c.format, c.packed)), c.packed);  // round trip is exact
  }
}

TEST(Surface, PitchIsPaddedAndSecondLockFails) {
  Surface s(3, 2, PixelFormat::R5G6B5);
  LockedRect a, b;
  ASSERT_TRUE(s.Lock(&a));
  EXPECT_EQ(a.Pitch, 8);
  EXPECT_FALSE(s.Lock(&b));
  EXPECT_TRUE(s.Unlock());
  EXPECT_FALSE(s.Unlock());
  EXPECT_TRUE(s.Lock(&b));
}

namespace {
// A w x h 32-bit surface whose pixel (x, y) is 0x00yyxx + base.
Surface Numbered(int w, int h, PixelFormat f = PixelFormat::X8R8G8B8) {
  Surface s(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, uint32_t(y << 8 | x) + 0x10000);
  return s;
}
}  // namespace

TEST(DDrawBlt, CopiesWithSourceKey) {
  Surface src = Numbered(4, 1);
  src.SetPixel(1, 0, 0x55);
  src.SetColorKey(0x55);
  Surface dst(4, 1, PixelFormat::X8R8G8B8);
  DDrawColorFill(dst, FullRect(dst), 0x99);
  ASSERT_TRUE(DDrawBltFast(dst, 0, 0, src, FullRect(src), true));
  EXPECT_EQ(dst.GetPixel(0, 0), 0x10000u);
  EXPECT_EQ(dst.GetPixel(1, 0), 0x99u);  // key skipped
  EXPECT_EQ(dst.GetPixel(3, 0), 0x10003u);
}

TEST(DDrawBlt, RefusesWhatThePlatformRefused) {
  Surface src = Numbered(4, 4), dst(4, 4, PixelFormat::X8R8G8B8), other(4, 4, PixelFormat::R5G6B5);
  EXPECT_FALSE(DDrawBltFast(dst, 0, 0, src, FullRect(src), true));        // no key on the source
  EXPECT_FALSE(DDrawBltFast(dst, 1, 0, src, FullRect(src), false));       // outside the destination
  EXPECT_FALSE(DDrawBltFast(other, 0, 0, src, FullRect(src), false));     // formats differ
  EXPECT_FALSE(DDrawColorFill(dst, Rect{-1, 0, 2, 2}, 1));                // fill outside
  LockedRect lr;
  src.Lock(&lr);
  EXPECT_FALSE(DDrawBlt(dst, FullRect(dst), src, FullRect(src), false));  // locked
  EXPECT_EQ(dst.GetPixel(0, 0), 0u);
}

TEST(DDrawBlt, StretchTakesThePixelUnderEachCentre) {
  // 4 columns onto 6 and onto 2: column j takes floor((2j + 1) * 4 / (2 * w)).
  Surface src = Numbered(4, 1);
  Surface wide(6, 1, PixelFormat::X8R8G8B8), narrow(2, 1, PixelFormat::X8R8G8B8);
  ASSERT_TRUE(DDrawBlt(wide, FullRect(wide), src, FullRect(src), false));
  ASSERT_TRUE(DDrawBlt(narrow, FullRect(narrow), src, FullRect(src), false));
  const uint32_t expectWide[] = {0, 1, 1, 2, 3, 3};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(wide.GetPixel(j, 0), 0x10000u + expectWide[j]) << j;
  EXPECT_EQ(narrow.GetPixel(0, 0), 0x10001u);
  EXPECT_EQ(narrow.GetPixel(1, 0), 0x10003u);
}

TEST(DDrawBlt, SixteenAndEightBitKeysAndFills) {
  for (PixelFormat f : {PixelFormat::I8, PixelFormat::R5G6B5}) {
    Surface src(2, 2, f), dst(4, 4, f);
    src.SetPixel(0, 0, 7);
    src.SetPixel(1, 1, 7);
    src.SetPixel(1, 0, 3);
    src.SetColorKey(0);
    ASSERT_TRUE(DDrawColorFill(dst, Rect{0, 0, 4, 4}, 9));
    ASSERT_TRUE(DDrawBlt(dst, Rect{0, 0, 4, 4}, src, FullRect(src), true));  // 2x magnified
    EXPECT_EQ(dst.GetPixel(1, 1), 7u);
    EXPECT_EQ(dst.GetPixel(2, 0), 3u);
    EXPECT_EQ(dst.GetPixel(0, 3), 9u);  // key 0 leaves the fill
    EXPECT_EQ(dst.GetPixel(3, 3), 7u);
  }
}

// Pixel blocks read as zero whether mapped or from the heap, keep what is
// written, exchange their bytes and copy them.
TEST(PixelBlockTest, ZeroedMappedOrNotAndSwapped) {
  for (size_t mapFrom : {size_t(0), SIZE_MAX}) {
    SCOPED_TRACE(mapFrom);
    plat::PixelBlock big(300 * 1024, mapFrom), small(16, mapFrom);
    ASSERT_NE(big.data(), nullptr);
    EXPECT_EQ(big.size(), 300u * 1024);
    size_t nonZero = 0;
    for (size_t i = 0; i < big.size(); ++i) nonZero += big.data()[i] != 0;
    for (size_t i = 0; i < small.size(); ++i) nonZero += small.data()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    big.data()[big.size() - 1] = 7;
    small.data()[0] = 9;
    big.swap(small);
    EXPECT_EQ(big.size(), 16u);
    EXPECT_EQ(big.data()[0], 9);
    EXPECT_EQ(small.data()[small.size() - 1], 7);
    const plat::PixelBlock copy(small);  // a copy of its own
    small.data()[small.size() - 1] = 1;
    EXPECT_EQ(copy.data()[copy.size() - 1], 7);
  }
  plat::PixelBlock none(0);
  EXPECT_EQ(none.size(), 0u);
}

// A whole fill of pixels nobody has reached yet is written when they are first
// reached: what a reader then sees is the same as after a written fill, for
// each pixel size, across a copy and a swap, with a later fill winning and a
// part fill drawn over it.
TEST(PixelBlockTest, AFillKeptUntilReachedReadsAsWritten) {
  struct Case {
    plat::PixelFormat format;
    int width;
    uint32_t fill, part;
  };
  const Case cases[] = {
      {plat::PixelFormat::X8R8G8B8, 640, 0xFF102030u, 0x00ABCDEFu},
      {plat::PixelFormat::R5G6B5, 320, 0xF81Fu, 0x07E0u},
      {plat::PixelFormat::I8, 300, 0x5Au, 0x01u},
      {plat::PixelFormat::I8, 3, 0x5Au, 0x01u},  // padded rows: written at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    plat::Surface s(c.width, 240, c.format);
    plat::FillRect(s, plat::FullRect(s), 0x77u);
    plat::FillRect(s, plat::FullRect(s), c.fill);  // the later fill wins
    plat::Surface swapped(c.width, 240, c.format);
    ASSERT_TRUE(swapped.SwapPixels(s));  // the kept fill goes with the pixels
    plat::Surface copy(c.width, 240, c.format);
    ASSERT_TRUE(copy.CopyFrom(swapped));
    plat::FillRect(swapped, {1, 2, 3, 4}, c.part);
    size_t wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool inPart = x >= 1 && x < 3 && y >= 2 && y < 4;
        wrong += swapped.GetPixel(x, y) != (inPart ? c.part : c.fill);
        wrong += copy.GetPixel(x, y) != c.fill;
        wrong += s.GetPixel(x, y) != 0;
      }
    EXPECT_EQ(wrong, 0u);
  }
  plat::PixelBlock block(64);
  EXPECT_TRUE(block.FillLater(0x01020304u, 4));
  EXPECT_EQ(block.data()[0], 4);
  EXPECT_EQ(block.data()[63], 1);
  EXPECT_FALSE(block.FillLater(0, 4));  // reached: the caller writes the fill itself
  EXPECT_EQ(block.data()[63], 1);
}
