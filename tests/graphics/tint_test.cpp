// The tinted blit on the textured quad, the locked Direct3D way and DirectDraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/dd_alpha.h"
#include "graphics/dd_tint.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"

using namespace testing_support;

namespace {

constexpr int kTint = 31;

// Each test picks a drawing way through the mode and the source's memory type, because the same
// level gives different weights on each way.
class TintTest : public GraphicsTest {
 protected:
  void TearDown() override {
    DDReleaseSurface(&m_src);
    GraphicsTest::TearDown();
  }
  void StartWith(GraphicsMode mode, int memoryType, PALETTEENTRY tint) {
    ASSERT_TRUE(Start(mode, 8, 4));
    ASSERT_TRUE(DDCreateSurface(&m_src, 4, 2, 1, 0, memoryType, 0, 0));
    // The other entries are black, so a lookup at a wrong index changes the result.
    for (auto& e : m_pal) e = {0, 0, 0, 0};
    m_pal[kTint] = tint;
  }
  bool Tint(int level, int mode = 0, const DDBLTPARAM* param = nullptr, const uint8_t* hbt = nullptr) {
    // The index goes in as 0x11F while the tests expect entry 31, so the bits above the low byte
    // must not count.
    return DDBltTint(&BackBuffer, 0, 0, 4, 2, &m_src, 0, 0, mode, m_pal, hbt, 0x100 | kTint, level, param);
  }
  DDSURFACEDATA m_src;
  PALETTEENTRY m_pal[256];
};

TEST_F(TintTest, TexturedQuadWeightsByLevel) {
  StartWith({1, 32, 1}, DTMEMORYTYPE_VIDEO_RT, {0x10, 0x20, 0xF0, 0});
  FillRaw(&m_src, 0xFFC08040);
  const struct {
    int level;
    // f is the image's share out of 255 and the tint gets the rest. At level 1 red is (192 * 128 +
    // 16 * 127) / 255, about 104; from level 5 on only the tint is left.
    uint32_t f;
  } levels[] = {{1, 128}, {2, 80}, {3, 48}, {4, 16}, {5, 0}, {40, 0}};
  for (auto c : levels) {
    FillRaw(&BackBuffer, 0xFF000000);
    EXPECT_TRUE(Tint(c.level));
    const uint32_t expect = Div255(0xC0 * c.f + 0x10 * (255 - c.f)) << 16 |
                            Div255(0x80 * c.f + 0x20 * (255 - c.f)) << 8 | Div255(0x40 * c.f + 0xF0 * (255 - c.f));
    EXPECT_EQ(Get(&BackBuffer, 2, 1) & 0xFFFFFF, expect) << c.level;
  }
  // On the quad a negative level draws nothing, just like 0. DirectDraw treats the two
  // differently, as its test below shows.
  for (int level : {0, -1}) {
    FillRaw(&BackBuffer, 0xFF000000);
    EXPECT_TRUE(Tint(level));
    EXPECT_EQ(Get(&BackBuffer, 2, 1), 0xFF000000u) << level;
  }
}

TEST_F(TintTest, LockedThirtyTwoBitsWeightsAndAdditiveColour) {
  StartWith({1, 32, 1}, DTMEMORYTYPE_SYSTEM, {0x10, 0x20, 0xF0, 0});
  FillRaw(&m_src, 0xFFC08041);
  // Only the alpha differs from the other pixels, so here it is the zero alpha that makes a pixel
  // transparent.
  Put(&m_src, 3, 1, 0x00C08041);  // transparent
  const struct {
    int level, weight;
  } levels[] = {{2, 64}, {3, 32}, {4, 16}, {5, 0}};
  for (auto c : levels) {
    FillRaw(&BackBuffer, 0xFF000000);
    EXPECT_TRUE(Tint(c.level, 1));
    // The expected value uses float arithmetic cut to an integer, so the order of operations
    // matters for the last bit. At level 2 red is 192 * 64/255 + 16 * 191/255 = 60.17, which
    // becomes 60.
    const float a = float(c.weight) * (1.0f / 255.0f);
    auto ch = [&](int s, int col) { return uint32_t(int(float(s) * a + (1.0f - a) * float(col))); };
    EXPECT_EQ(Get(&BackBuffer, 0, 0), 0xFF000000u | ch(0xC0, 0x10) << 16 | ch(0x80, 0x20) << 8 | ch(0x41, 0xF0))
        << c.level;
    EXPECT_EQ(Get(&BackBuffer, 3, 1), 0xFF000000u) << "mode 1 skips the transparent pixel";
  }
  // Level 1 is an integer average instead of a float weight: (0xC0 + 0x10) >> 1 = 0x68.
  EXPECT_TRUE(Tint(1, 0));
  EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t(0xFF000000u | 0x68 << 16 | 0x50 << 8 | 0x98)) << "level 1: exact half";
  EXPECT_EQ(Get(&BackBuffer, 3, 1), uint32_t(0xFF000000u | 0x68 << 16 | 0x50 << 8 | 0x98)) << "mode 0 tints it too";
  const DDBLTPARAM add{0xFF50A000, 7};
  // The colour is added to the image and capped before the tint is mixed in. Red gives (0xFF +
  // 0x10) >> 1 = 0x87; without the cap it would be 0x90.
  EXPECT_TRUE(Tint(1, 0, &add));
  // red 0xC0 + 0x50 = 0x110 stops at 0xFF; green 0x80 + 0xA0 stops too.
  EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t(0xFF000000u | (0xFF + 0x10) >> 1 << 16 | (0xFF + 0x20) >> 1 << 8 |
                                             (0x41 + 0xF0) >> 1));
  const DDBLTPARAM modulate{0xFF50A000, 4};
  EXPECT_TRUE(Tint(1, 0, &modulate));
  EXPECT_EQ(Get(&BackBuffer, 0, 0) >> 16 & 0xFF, uint32_t((0xC0 + 0x10) >> 1)) << "only operation 7 adds";
}

TEST_F(TintTest, LockedSixteenBitsOnTheFullScreenBackBuffer) {
  StartWith({1, 16, 0}, DTMEMORYTYPE_SYSTEM, {0xFF, 0x80, 0x00, 0});
  const int r = 10, g = 21, b = 30;
  // The source is 5-5-5 with bit 15 set as its opaque mark, while the back buffer is 5-6-5.
  FillRaw(&m_src, uint32_t(0x8000 | r << 10 | g << 5 | b));
  const int cr = 31, cg = 0x80 * 31 / 255, cb = 0;
  // Green is 21 + 15 = 36 in the 6-bit field. That is twice the average of 18, so the halving and
  // the doubling cancel and no low bit is lost.
  EXPECT_TRUE(Tint(1));
  EXPECT_EQ(Get(&BackBuffer, 1, 1), uint32_t((r + cr) >> 1 << 11 | (g + cg) << 5 | (b + cb) >> 1))
      << "level 1: the green of the screen is the sum of the two 5-bit greens";
  EXPECT_TRUE(Tint(2));
  const float a = 64 * (1.0f / 255.0f);
  auto ch = [&](int s, int col) { return int(float(s) * a + (1.0f - a) * float(col)); };
  // From level 2 on green is cut to 5 bits first and doubled afterwards: 16.5 becomes 16, then 32,
  // so the result is always even.
  EXPECT_EQ(Get(&BackBuffer, 1, 1), uint32_t(ch(r, cr) << 11 | 2 * ch(g, cg) << 5 | ch(b, cb)));
}

TEST_F(TintTest, DirectDrawHalvesTowardTheColourLevelTimes) {
  StartWith({0, 32, 0}, 0, {0xF0, 0x10, 0x80, 0});
  DDSetTransmit(255, 0, 255);
  FillRaw(&m_src, 0x00204060);
  Put(&m_src, 1, 0, 0x00FF00FF);
  for (int level : {1, 2, 3, 4, 9}) {
    // The 0x77 in the unused top byte shows that the blit leaves that byte of the destination
    // alone.
    FillRaw(&BackBuffer, 0x77000000);
    EXPECT_TRUE(Tint(level, 1));
    int c[3] = {0x20, 0x40, 0x60};
    const int col[3] = {0xF0, 0x10, 0x80};
    // Each pass cuts off a fraction, so the steps have to be repeated and not folded into one
    // weight. Red goes 0x20, 0x88, 0xBC toward 0xF0.
    for (int n = 0; n < level; ++n)
      for (int k = 0; k < 3; ++k) c[k] = (c[k] + col[k]) >> 1;
    EXPECT_EQ(Get(&BackBuffer, 0, 0), uint32_t(0x77000000 | c[0] << 16 | c[1] << 8 | c[2])) << level;
    EXPECT_EQ(Get(&BackBuffer, 1, 0), 0x77000000u) << "mode 1 skips the transparent colour";
  }
  FillRaw(&BackBuffer, 0x77000000);
  EXPECT_TRUE(Tint(0));
  EXPECT_EQ(Get(&BackBuffer, 0, 0), 0x77000000u) << "level 0 draws nothing";
  EXPECT_TRUE(Tint(-2));
  EXPECT_EQ(Get(&BackBuffer, 0, 0), 0x77204060u) << "a negative level copies the image untinted";
}

TEST_F(TintTest, DirectDrawSixteenBitsGoThroughEightBitChannels) {
  StartWith({0, 16, 0}, 0, {31, 10, 0, 0});  // raw channels of the 16-bit mode
  const int r = 3, g = 60, b = 17;
  FillRaw(&m_src, uint32_t(r << 11 | g << 5 | b));
  EXPECT_TRUE(Tint(2));
  auto ch = [](int s, int p, int m) {
    // Channels widen to 8 bits, are halved there and narrow again, with a cut at each division.
    // Red 3 becomes 24, then 139 and 197 on the way to 255, and ends as 23.
    int s8 = s * 255 / m;
    const int p8 = p * 255 / m;
    for (int n = 0; n < 2; ++n) s8 = (s8 + p8) >> 1;
    return s8 * m / 255;
  };
  EXPECT_EQ(Get(&BackBuffer, 3, 1), uint32_t(ch(r, 31, 31) << 11 | ch(g, 10, 63) << 5 | ch(b, 0, 31)));
}

TEST_F(TintTest, EightBitsLookTheTableUpLevelTimes) {
  StartWith({0, 8, 0}, 0, {0, 0, 0, 0});
  std::vector<uint8_t> hbt(kHbtSize);
  // The row is the image's index and the column the tint's. The factor 3 makes the table lopsided,
  // so swapping the two would give another result.
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) hbt[i * 256 + j] = uint8_t(i * 3 + j);
  FillRaw(&m_src, 5);
  EXPECT_TRUE(Tint(3, 0, nullptr, hbt.data()));
  int s = 5;
  // Each result is looked up again as the next image index: 5 gives 46, then 169, then 538, which
  // wraps to 26.
  for (int n = 0; n < 3; ++n) s = (s * 3 + kTint) & 0xFF;
  EXPECT_EQ(Get(&BackBuffer, 2, 1), uint32_t(s));
}

}  // namespace
