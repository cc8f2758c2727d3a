// Translucent blits on every way, DDChangeColor and the blend tables.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dd_alpha.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// A blend table made here: the mix of i and j is (i + j) / 2 + 100 (mod 256).
std::vector<uint8_t> TestHbt() {
  std::vector<uint8_t> t(kHbtSize);
  // The formula gives the same result with i and j swapped, so these tests don't pin down which
  // index is the source. Sums wrap in the byte: 200 with 200 gives 300, stored as 44.
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) t[i * 256 + j] = uint8_t((i + j) / 2 + 100);
  return t;
}

class AlphaTest : public GraphicsTest {
 protected:
  // Both surfaces go before the base class tears down, and m_dst is released even by tests that
  // never created it.
  void TearDown() override {
    DDReleaseSurface(&m_src);
    DDReleaseSurface(&m_dst);
    GraphicsTest::TearDown();
  }
  // A 4x2 source in video memory (textured quad) or system memory (locked way).
  void MakeSource(int memoryType) { ASSERT_TRUE(DDCreateSurface(&m_src, 4, 2, 1, 0, memoryType, 0, 0)); }
  DDSURFACEDATA m_src, m_dst;
};

// The alpha argument counts as transparency: 0 shows the source alone, 255 leaves the destination.
// At 128 the source weighs 127, so red is Div255(240 * 127 + 32 * 128) = Div255(34576).
TEST_F(AlphaTest, TexturedQuadBlendsByTheAlphaArgument) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 4));
  MakeSource(DTMEMORYTYPE_VIDEO_RT);
  FillRaw(&m_src, 0xFFF08010);
  for (int alpha : {0, 128, 255}) {
    // Refilled for each alpha, since a blit blends over whatever the previous round left.
    FillRaw(&BackBuffer, 0xFF204060);
    EXPECT_TRUE(DDBltAlpha(&BackBuffer, 2, 1, 4, 2, &m_src, 0, 0, 0, nullptr, alpha));
    const uint32_t a = 255 - alpha;  // the quad's opacity (vertex alpha)
    const uint32_t expect =
        Div255(0xF0 * a + 0x20 * (255 - a)) << 16 | Div255(0x80 * a + 0x40 * (255 - a)) << 8 |
        Div255(0x10 * a + 0x60 * (255 - a));
    // The mask leaves the top byte of the back buffer unchecked. The rectangle covers columns 2 to
    // 5 and rows 1 to 2, so (3, 2) lies inside and (1, 1) just left of it.
    EXPECT_EQ(Get(&BackBuffer, 3, 2) & 0xFFFFFF, expect) << alpha;
    EXPECT_EQ(Get(&BackBuffer, 1, 1) & 0xFFFFFF, 0x204060u) << "outside the rectangle";
  }
  FillRaw(&BackBuffer, 0xFF204060);
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 0, nullptr));
  EXPECT_EQ(Get(&BackBuffer, 0, 0) >> 16 & 0xFF, Div255(0xF0 * 127 + 0x20 * 128)) << "DDBltHalf: vertex alpha 127";
}

// Alpha 0 and 255 must give the same pixel, the average of each channel rounded down: blue is
// (0x11 + 0x60) / 2 = 0x71 / 2 = 0x38. The odd sum is what shows the rounding.
TEST_F(AlphaTest, LockedWayIgnoresTheAlphaAndMixesHalfAndHalf) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 4));
  MakeSource(DTMEMORYTYPE_SYSTEM);
  FillRaw(&m_src, 0xFFF08011);
  // White under a zero alpha byte, so a blit that mixed it by mistake would brighten the
  // destination visibly.
  Put(&m_src, 1, 0, 0x00FFFFFF);  // transparent
  for (int alpha : {0, 255}) {
    FillRaw(&BackBuffer, 0xFF204060);
    EXPECT_TRUE(DDBltAlpha(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 1, nullptr, alpha));
    EXPECT_EQ(Get(&BackBuffer, 0, 0), 0xFF886038u) << alpha;
    EXPECT_EQ(Get(&BackBuffer, 1, 0), 0xFF204060u) << "mode 1 skips alpha 0";
  }
  // No refill is needed for this pixel, because mode 1 skipped it in both rounds and it still
  // holds 0x204060. Mixed with white, red becomes (0xFF + 0x20) / 2 = 0x8F.
  EXPECT_TRUE(DDBltAlpha(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 0, nullptr, 0));
  EXPECT_EQ(Get(&BackBuffer, 1, 0), 0xFF8F9FAFu) << "mode 0 mixes it too";
}

TEST_F(AlphaTest, LockedSixteenBitsOnTheFullScreenBackBufferAndOnATexture) {
  ASSERT_TRUE(Start({1, 16, 0}, 8, 4));
  MakeSource(DTMEMORYTYPE_SYSTEM);
  const uint32_t s = 0x8000 | 20 << 10 | 10 << 5 | 3;  // A1R5G5B5
  FillRaw(&m_src, s);
  // The value is nonzero, so transparency here hangs on the two tested bits and not on the whole
  // pixel being 0.
  Put(&m_src, 2, 0, 0x1234 & ~0xA000);  // transparent: bits 0xA000 clear
  FillRaw(&BackBuffer, 6 << 11 | 41 << 5 | 9);  // R5G6B5
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 1, nullptr));
  // The source has five bits of green and the back buffer six, so green is doubled before
  // averaging: (41 + 20) >> 1 = 30. Red gives 13 and blue 6.
  EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t((20 + 6) >> 1 << 11 | (41 + 2 * 10) >> 1 << 5 | (3 + 9) >> 1));
  EXPECT_EQ(Get(&BackBuffer, 2, 0), uint32_t(6 << 11 | 41 << 5 | 9));
  // A texture destination stays in the surface format, alpha bit set.
  ASSERT_TRUE(DDCreateSurface(&m_dst, 4, 2, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
  // Bit 15 is clear in this fill, so the 0x8000 expected below has to come from the blit. The
  // channels average to 27 >> 1 = 13, 41 >> 1 = 20 and 3 >> 1 = 1.
  FillRaw(&m_dst, 7 << 10 | 31 << 5 | 0);
  EXPECT_TRUE(DDBltHalf(&m_dst, 0, 0, 4, 2, &m_src, 0, 0, 0, nullptr));
  EXPECT_EQ(Get(&m_dst, 3, 1), uint32_t(0x8000 | 13 << 10 | 20 << 5 | 1));
}

TEST_F(AlphaTest, DirectDrawSixteenBitsKeepSpritesOpaqueOnTransparentSurfaces) {
  ASSERT_TRUE(Start({0, 16, 0}, 8, 4));
  DDSetTransmit(255, 0, 255);
  // Full red and blue without green in R5G6B5: 31 << 11 | 31 = 0xF81F.
  const uint32_t trans = DDSet.dwTransColor;
  ASSERT_EQ(trans, 0xF81Fu);
  MakeSource(0);
  const int r = 20, g = 50, b = 3;
  FillRaw(&m_src, uint32_t(r << 11 | g << 5 | b));
  Put(&m_src, 1, 0, trans);
  FillRaw(&BackBuffer, uint32_t(5 << 11 | 7 << 5 | 30));
  Put(&BackBuffer, 0, 1, trans);
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 1, nullptr));
  // Widens both channels to 0..255, averages them and scales back, truncating at each step. Red 20
  // over 5 becomes 164 and 41, averages to 102 and returns as 12.
  auto mix = [](int s, int d, int m) { return ((s * 255 / m + d * 255 / m) >> 1) * m / 255; };
  EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t(mix(r, 5, 31) << 11 | mix(g, 7, 63) << 5 | mix(b, 30, 31)));
  EXPECT_EQ(Get(&BackBuffer, 0, 1), uint32_t(r << 11 | g << 5 | b)) << "a transparent destination takes the source";
  EXPECT_EQ(Get(&BackBuffer, 1, 0), uint32_t(5 << 11 | 7 << 5 | 30)) << "mode 1 skips the transparent source";
}

// The destination keeps its own top byte, 0x77, and the source's 0x11 is never copied. At (1, 1)
// the destination holds the transparent colour, so the source colour lands unmixed but the top
// byte stays 0.
TEST_F(AlphaTest, DirectDrawThirtyTwoBitsNeverWriteByteThree) {
  ASSERT_TRUE(Start({0, 32, 0}, 8, 4));
  DDSetTransmit(255, 0, 255);
  MakeSource(0);
  FillRaw(&m_src, 0x11F08011);
  FillRaw(&BackBuffer, 0x77204060);
  Put(&BackBuffer, 1, 1, 0x00FF00FF);
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 1, nullptr));
  EXPECT_EQ(Get(&BackBuffer, 0, 0), 0x77886038u);
  EXPECT_EQ(Get(&BackBuffer, 1, 1), 0x00F08011u);
}

TEST_F(AlphaTest, EightBitsGoThroughTheBlendTable) {
  ASSERT_TRUE(Start({0, 8, 0}, 8, 4));
  const std::vector<uint8_t> hbt = TestHbt();
  MakeSource(0);
  // Source row 0: 0 (transparent), 10, 20, 30; row 1: 40.
  const uint32_t src[4] = {0, 10, 20, 30};
  for (int x = 0; x < 4; ++x) Put(&m_src, x, 0, src[x]), Put(&m_src, x, 1, 40);
  FillRaw(&BackBuffer, 50);
  Put(&BackBuffer, 2, 0, 0);  // destination index 0 takes the source unblended
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 1, hbt.data()));
  // Column 0 keeps 50 because mode 1 skips source index 0, column 2 takes 20 as it is, and the
  // others come from the table as 130 and 140.
  const uint32_t row0[4] = {50, (50 + 10) / 2 + 100, 20, (50 + 30) / 2 + 100};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Get(&BackBuffer, x, 0), row0[x]) << x;
  EXPECT_EQ(Get(&BackBuffer, 0, 1), uint32_t((50 + 40) / 2 + 100));
  FillRaw(&BackBuffer, 50);
  EXPECT_TRUE(DDBltHalf(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, 0, hbt.data()));
  EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t(50 / 2 + 100)) << "mode 0 blends index 0 too";
}

// The column pairs are -1 and 2, 0 and 3, 1 and 4, 2 and 5, so only the second fits both surfaces.
// Row 3 is the last of the back buffer, which drops the second source row. Black over 0xFE halves
// blue to 0x7F.
TEST_F(AlphaTest, EachPixelIsClippedOnItsOwn) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 4));
  MakeSource(DTMEMORYTYPE_SYSTEM);
  FillRaw(&m_src, 0xFF000000);
  FillRaw(&BackBuffer, 0xFF0000FE);
  // Destination from x = -1, source from x = 2: only columns whose both positions fit.
  EXPECT_TRUE(DDBltHalf(&BackBuffer, -1, 3, 4, 2, &m_src, 2, 0, 0, nullptr));
  EXPECT_EQ(Get(&BackBuffer, 0, 3), 0xFF00007Fu) << "destination 0 <- source 3";
  EXPECT_EQ(Get(&BackBuffer, 1, 3), 0xFF0000FEu) << "source 4 is outside";
  EXPECT_EQ(Get(&BackBuffer, 0, 2), 0xFF0000FEu);
}

TEST_F(AlphaTest, ChangeColorLaysTheColourOverTheBackBuffer) {
  ASSERT_TRUE(Start({1, 32, 1}, 8, 4));
  for (int alpha : {255, 100, 0}) {
    FillRaw(&BackBuffer, 0xFF102030);
    // The rectangle far exceeds the 8x4 back buffer, and the check below reads its last pixel.
    // Alpha is transparency here too, so 255 changes nothing.
    EXPECT_EQ(DDChangeColor(&BackBuffer, 0, 0, 640, 480, alpha, 0xF0, 0x80, 0x00), 1);
    const uint32_t a = 255 - alpha;
    const uint32_t expect = Div255(0xF0 * a + 0x10 * alpha) << 16 | Div255(0x80 * a + 0x20 * alpha) << 8 |
                            Div255(0x00 * a + 0x30 * alpha);
    EXPECT_EQ(Get(&BackBuffer, 7, 3) & 0xFFFFFF, expect) << alpha;
  }
}

// Alpha 0 would cover the pixel completely on Direct3D. Here the call still returns 1, so the
// return value doesn't tell whether anything was drawn.
TEST_F(AlphaTest, ChangeColorDrawsNothingUnderDirectDraw) {
  ASSERT_TRUE(Start({0, 32, 0}, 8, 4));
  FillRaw(&BackBuffer, 0x102030);
  EXPECT_EQ(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 0, 0xF0, 0x80, 0x00), 1);
  EXPECT_EQ(Get(&BackBuffer, 0, 0), 0x102030u);
}

TEST_F(AlphaTest, LoadHbtReadsWholeTablesOnly) {
  ASSERT_TRUE(Start({0, 8, 0}, 8, 4));
  std::string bytes(kHbtSize, '\0');
  // Because 256 * 7 wraps to 0 in a byte, i * 7 alone would make all rows of 256 equal. Adding i
  // >> 8 shifts each row by one, so a misplaced row shows up.
  for (int i = 0; i < kHbtSize; ++i) bytes[i] = char(i * 7 + (i >> 8));
  WriteFile("bmp/hbt/hbt05.dat", bytes);
  WriteFile("bmp/hbt/hbt06.dat", bytes.substr(0, kHbtSize - 1));
  std::vector<uint8_t> table(kHbtSize, 0xEE);
  EXPECT_TRUE(DDLoadHbt(table.data(), "bmp\\hbt\\hbt05.dat"));
  EXPECT_EQ(std::string(table.begin(), table.end()), bytes);
  // The filler differs from the file's first byte, 0, so a partial read from the start would be
  // noticed.
  std::fill(table.begin(), table.end(), 0xEE);
  EXPECT_FALSE(DDLoadHbt(table.data(), "bmp\\hbt\\hbt06.dat")) << "a short table fails";
  EXPECT_EQ(table[0], 0xEE) << "and leaves the buffer as it was";
  EXPECT_FALSE(DDLoadHbt(table.data(), "bmp\\hbt\\hbt07.dat"));
  DDEnd();
  ASSERT_TRUE(Start({1, 32, 1}, 8, 4));
  // hbt07.dat was never written, and the same call failed under DirectDraw just above.
  EXPECT_TRUE(DDLoadHbt(table.data(), "bmp\\hbt\\hbt07.dat")) << "Direct3D needs no table";
}

}  // namespace
