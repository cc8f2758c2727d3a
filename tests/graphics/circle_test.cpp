// The circle blit (strip widths, clipping, bands) and the lens (offsets, failures, writing rules).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "graphics/dd_circle.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"

using namespace testing_support;

namespace {

constexpr uint32_t kPaper = 0xFF0000EE, kInk = 0xFF112233;

class CircleTest : public GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(Start(GetParam(), 40, 30));
    ASSERT_TRUE(DDCreateSurface(&m_src, 40, 30, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    FillRaw(&m_src, kInk);
    FillRaw(&BackBuffer, kPaper);
  }
  void TearDown() override {
    DDReleaseSurface(&m_src);
    GraphicsTest::TearDown();
  }
  // Row y of the back buffer: the first inked column and the number of inked columns.
  std::pair<int, int> Ink(int y) {
    int first = -1, count = 0;
    for (int x = 0; x < 40; ++x)
      if ((Get(&BackBuffer, x, y) & 0xFFFFFF) == (kInk & 0xFFFFFF)) {
        if (first < 0) first = x;
        ++count;
      }
    return {first, count};
  }
  // Expects rows y -> half-width w (ink from 20 - w, 2w wide); every other row blank.
  void ExpectRows(const std::map<int, int>& rows) {
    for (int y = 0; y < 30; ++y) {
      auto it = rows.find(y);
      const int w = it == rows.end() ? 0 : it->second;
      EXPECT_EQ(Ink(y), (w ? std::pair<int, int>{20 - w, 2 * w} : std::pair<int, int>{-1, 0})) << "row " << y;
    }
  }
  DDSURFACEDATA m_src;
};

TEST_P(CircleTest, RowWidthsWithTheNarrowCentreRow) {
  DDCircleBlt(&BackBuffer, 20, 15, 20, 15, 5, 1, &m_src, 20, 15, 0);
  // d = 4 .. -5: trunc(sqrt(25 - d^2)), the centre row 4 instead of 5, d = -5 empty.
  ExpectRows({{19, 3}, {18, 4}, {17, 4}, {16, 4}, {15, 4}, {14, 4}, {13, 4}, {12, 4}, {11, 3}});
}

TEST_P(CircleTest, TinyRadiiDrawNothing) {
  for (int r : {1, 0, -3}) DDCircleBlt(&BackBuffer, 20, 15, 20, 15, r, 1, &m_src, 20, 15, 0);
  DDCircleBlt(&BackBuffer, 20, 15, 20, 15, 5, 0, &m_src, 20, 15, 0);
  ExpectRows({});
}

TEST_P(CircleTest, StripsAreClippedToTheSourceArea) {
  DDCircleBlt(&BackBuffer, 20, 15, 2, 1, 5, 1, &m_src, 20, 15, 0);
  // Columns 18..21 of the source area; rows -1 and 0 only (d = 1 >= half-height 1 is skipped).
  for (int y = 0; y < 30; ++y)
    EXPECT_EQ(Ink(y), (y == 14 || y == 15 ? std::pair<int, int>{18, 4} : std::pair<int, int>{-1, 0})) << y;
}

TEST_P(CircleTest, BandsTakeTheirMiddleRowAndArePulledInsideTheHalfHeight) {
  DDCircleBlt(&BackBuffer, 20, 15, 20, 15, 6, 4, &m_src, 20, 15, 0);
  // Bands at d = 2 (middle 4: 4), -2 (middle 0: 6 -> 5), -6 (middle -4: 4).
  ExpectRows({{17, 4}, {18, 4}, {19, 4}, {20, 4}, {13, 5}, {14, 5}, {15, 5}, {16, 5},
              {9, 4}, {10, 4}, {11, 4}, {12, 4}});
  FillRaw(&BackBuffer, kPaper);
  DDCircleBlt(&BackBuffer, 20, 15, 20, 5, 6, 4, &m_src, 20, 15, 0);
  // The first band (2..5) crosses half-height 5: moved to 1..4; the next counts on from
  // there (-3..0); then -7 < -6 ends the loop.
  ExpectRows({{16, 5}, {17, 5}, {18, 5}, {19, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}});
}

INSTANTIATE_TEST_SUITE_P(Modes, CircleTest, ::testing::Values(GraphicsMode{1, 32, 1}, GraphicsMode{0, 32, 0}), testing_support::ModeNames());

class LensTest : public GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(Start(GetParam(), 16, 16));
    ASSERT_TRUE(DDCreateSurface(&m_src, 16, 16, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) Put(&m_src, x, y, Source(x, y));
    FillRaw(&BackBuffer, kPaper);
  }
  void TearDown() override {
    DDReleaseSurface(&m_src);
    GraphicsTest::TearDown();
  }
  static uint32_t Source(int x, int y) { return 0xFF000000u | uint32_t(x + 1) << 8 | uint32_t(y + 1); }
  uint32_t At(int i, int j) { return Get(&BackBuffer, 8 + j, 8 + i) | 0xFF000000u; }
  DDSURFACEDATA m_src;
};

TEST_P(LensTest, DepthZeroShowsTheCentrePixelExceptAtTheRim) {
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 3, 0, &m_src, 8, 8, 0, 0, nullptr));
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) {
      uint32_t expect = kPaper;
      if (i * i + j * j == 9) expect = Source(8 + j, 8 + i);
      else if (i * i + j * j < 9) expect = Source(8, 8);
      EXPECT_EQ(At(i, j), expect) << i << "," << j;
    }
}

TEST_P(LensTest, OffsetsOfADeeperLens) {
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 4, 2, &m_src, 8, 8, 0, 0, nullptr));
  // K = trunc(sqrt(4 + 16)) = 4; offset trunc(j h / z + 0.5), z = sqrt(K^2 - i^2 - j^2).
  const struct {
    int i, j, ox, oy;
  } cases[] = {{0, 2, 1, 0}, {0, -3, -1, 0}, {0, 4, 4, 0}, {1, 1, 1, 1}, {-2, -2, 0, 0}, {-4, 0, 0, -4}};
  for (auto c : cases) EXPECT_EQ(At(c.i, c.j), Source(8 + c.ox, 8 + c.oy)) << c.i << "," << c.j;
}

TEST_P(LensTest, FlatOrNegativeLensesFail) {
  const struct {
    int r, h;
  } bad[] = {{1, 1}, {-1, 2}, {3, -1}, {0, 0}};
  for (auto c : bad) EXPECT_FALSE(DDLens(&BackBuffer, 8, 8, c.r, c.h, &m_src, 8, 8, 0, 1, nullptr)) << c.r << c.h;
  EXPECT_EQ(At(0, 0), kPaper);
}

TEST_P(LensTest, ClearFlagAndTransparentSources) {
  Put(&m_src, 8, 8, DDSet.dwTransColor);  // the pixel a depth-0 lens shows
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 3, 0, &m_src, 8, 8, 0, 1, nullptr));
  EXPECT_EQ(At(0, 0), lpDTCon ? 0xFF000000u : kPaper) << "transparent: skipped (cleared on Direct3D)";
  EXPECT_EQ(At(-3, -3), lpDTCon ? 0xFF000000u : kPaper) << "outside the circle: cleared on Direct3D only";
  EXPECT_EQ(At(0, 3), Source(11, 8));
}

TEST_P(LensTest, EveryPixelOfClippedLensesFollowsTheFormula) {
  // Lenses larger than the surface, their centres inside, at the edges and outside,
  // read from a plain surface and from a render target: each pixel of the disc shows
  // the source at (x + trunc(j h / z + 0.5), y + trunc(i h / z + 0.5)),
  // z = sqrt(K^2 - i^2 - j^2), K = trunc(sqrt(h^2 + r^2)); the rest stays.
  DDSURFACEDATA target;
  ASSERT_TRUE(DDCreateSurface(&target, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) Put(&target, x, y, Source(x, y));
  const struct {
    int cx, cy, r, h;
  } cases[] = {{8, 8, 6, 3}, {2, 13, 11, 7}, {15, 0, 20, 30}, {-3, 6, 9, 1}, {7, 19, 5, 4}, {5, 5, 25, 2}};
  for (auto c : cases)
    for (DDSURFACEDATA* src : {&m_src, &target}) {
      SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r << " h " << c.h
                                      << (src == &target ? " render target" : ""));
      FillRaw(&BackBuffer, kPaper);
      EXPECT_TRUE(DDLens(&BackBuffer, c.cx, c.cy, c.r, c.h, src, c.cx, c.cy, 0, 0, nullptr));
      const double k = std::trunc(std::sqrt(double(c.h) * c.h + double(c.r) * c.r));
      int wrong = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const int i = y - c.cy, j = x - c.cx;
          uint32_t expect = kPaper;
          if (i * i + j * j <= c.r * c.r) {
            const double z = std::sqrt(k * k - i * i - j * j);
            const int sx = c.cx + (z == 0 ? j : int(j * c.h / z + 0.5));
            const int sy = c.cy + (z == 0 ? i : int(i * c.h / z + 0.5));
            if (sx >= 0 && sy >= 0 && sx < 16 && sy < 16) expect = Source(sx, sy);
          }
          if ((Get(&BackBuffer, x, y) | 0xFF000000u) != expect && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
  DDReleaseSurface(&target);
}

INSTANTIATE_TEST_SUITE_P(Modes, LensTest, ::testing::Values(GraphicsMode{1, 32, 1}, GraphicsMode{0, 32, 0}), testing_support::ModeNames());

class Lens16Test : public GraphicsTest {};

TEST_F(Lens16Test, SixteenBitDirect3DDrawsTransparentPixelsUnlessAsked) {
  ASSERT_TRUE(Start({1, 16, 1}, 16, 16));
  DDSURFACEDATA src;
  ASSERT_TRUE(DDCreateSurface(&src, 16, 16, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
  FillRaw(&src, 0x1234);  // bits 0xA000 clear
  FillRaw(&BackBuffer, 0xFFFF);
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 2, 0, &src, 8, 8, 1, 0, nullptr));
  EXPECT_EQ(Get(&BackBuffer, 8, 8), 0xFFFFu);
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 2, 0, &src, 8, 8, 0, 0, nullptr));
  EXPECT_EQ(Get(&BackBuffer, 8, 8), 0x1234u);
  const DDBLTPARAM add{0xFFFF0000, 7};
  FillRaw(&src, 0x8000 | 3 << 10 | 4 << 5 | 5);
  EXPECT_TRUE(DDLens(&BackBuffer, 8, 8, 2, 0, &src, 8, 8, 1, 0, &add));
  EXPECT_EQ(Get(&BackBuffer, 8, 8), uint32_t(0x8000 | 31 << 10 | 4 << 5 | 5)) << "red added up to its maximum";
  DDReleaseSurface(&src);
}

}  // namespace
