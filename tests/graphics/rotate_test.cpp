// The rotated blit on the locked ways (exact integer turns) and the textured quad.
#include <gtest/gtest.h>

#include "graphics/dd_palette.h"
#include "graphics/dd_rotate.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"

using namespace testing_support;

namespace {

// Source pixels have a blue of 1 to 3, so none of them can be mistaken for this background.
constexpr uint32_t kPaper = 0xFF0000EE;

// The source lies in system memory, and each test runs once per mode listed at the instantiation
// below.
class RotateTest : public GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(Start(GetParam(), 20, 20));
    DDSetTransmit(255, 0, 255);
    ASSERT_TRUE(DDCreateSurface(&m_src, 4, 3, 1, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) Put(&m_src, x, y, Source(x, y));
    FillRaw(&BackBuffer, kPaper);
  }
  void TearDown() override {
    DDReleaseSurface(&m_src);
    GraphicsTest::TearDown();
  }
  // Each pixel carries its own position, green for x + 1 and blue for y + 1, so a wrong pixel
  // shows where it came from: (3, 2) is 0xFF000403.
  static uint32_t Source(int x, int y) { return 0xFF000000u | uint32_t(x + 1) << 8 | uint32_t(y + 1); }
  // The top byte is forced to opaque so that one expected value serves both modes.
  uint32_t At(int x, int y) { return Get(&BackBuffer, x, y) | 0xFF000000u; }
  // The rectangle 4x3 with pivot (2, 1) turned onto (10, 10).
  bool Turn(int angle, int srcX = 0, int mode = 0) {
    return DDRotateBlt(&BackBuffer, 10, 10, 4, 3, 2, 1, angle, &m_src, srcX, 0, mode);
  }
  DDSURFACEDATA m_src;
};

TEST_P(RotateTest, AngleZeroCopiesWithThePivotOnThePoint) {
  EXPECT_TRUE(Turn(0));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // With pivot (2, 1) on (10, 10) the top left corner falls on (8, 9), so the image covers
      // columns 8 to 11 and rows 9 to 11.
      const bool in = x >= 8 && x < 12 && y >= 9 && y < 12;
      EXPECT_EQ(At(x, y), in ? Source(x - 8, y - 9) : kPaper) << x << "," << y;
    }
}

TEST_P(RotateTest, NinetyDegreesIsExact) {
  EXPECT_TRUE(Turn(90));
  // S = 1024, C = 0: the destination offset (dx, dy) from the pivot shows source offset (dy, -dx).
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The formula runs from destination back to source. Source (0, 0) needs y = 8 and x = 11, so
      // the top left corner ends up at the top right: a clockwise turn.
      const int u = 2 + (y - 10), v = 1 - (x - 10);
      const bool in = u >= 0 && u < 4 && v >= 0 && v < 3;
      EXPECT_EQ(At(x, y), in ? Source(u, v) : kPaper) << x << "," << y;
    }
}

TEST_P(RotateTest, ThirtyDegreesUsesTruncatedSines) {
  EXPECT_TRUE(Turn(30));
  // sin 30 x 1024 truncates to 511, cos 30 x 1024 to 886; the turned corners give the
  // box X -3..4, Y -3..3 around the rectangle, i.e. destination columns 5..12, rows 6..12.
  const int Si = -511, Ci = 886;
  // The count guards against a pass in which the expected picture itself is almost empty.
  int drawn = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const int dx = x - 10, dy = y - 10;
      // The shift rounds down where a division would round toward zero. At (9, 10), dx is -1 and
      // -886 >> 10 is -1, so u is 1 and not 2; v stays 1.
      const int u = 2 + ((dx * Ci - dy * Si) >> 10), v = 1 + ((dx * Si + dy * Ci) >> 10);
      // Pixels outside the box stay paper even where the formula would find a source pixel.
      const bool inBox = x >= 5 && x <= 12 && y >= 6 && y <= 12;
      const bool in = inBox && u >= 0 && u < 4 && v >= 0 && v < 3;
      drawn += in;
      EXPECT_EQ(At(x, y), in ? Source(u, v) : kPaper) << x << "," << y;
    }
  EXPECT_GE(drawn, 10);
}

TEST_P(RotateTest, NegativeSourcePositionsAreClipped) {
  // Starting two columns left of the source, destination columns 8 and 9 have nothing to show and
  // stay paper, while column 10 shows source column 0. The image is cut, not shifted.
  EXPECT_TRUE(Turn(0, -2));
  EXPECT_EQ(At(8, 9), kPaper);
  EXPECT_EQ(At(9, 10), kPaper);
  EXPECT_EQ(At(10, 9), Source(0, 0));
  EXPECT_EQ(At(11, 11), Source(1, 2));
}

TEST_P(RotateTest, ModeOneSkipsTheTransparentColour) {
  Put(&m_src, 1, 1, DDSet.dwTransColor);
  FillRaw(&BackBuffer, kPaper);
  EXPECT_TRUE(Turn(0, 0, 1));
  EXPECT_EQ(At(9, 10), kPaper);
  // Mode 0 draws over the result of mode 1, and now the same pixel is copied like the others.
  EXPECT_TRUE(Turn(0, 0, 0));
  EXPECT_EQ(At(9, 10), DDSet.dwTransColor | 0xFF000000u);
}

// The first field picks the back end, 1 for Direct3D and 0 for DirectDraw, both at 32 bits.
INSTANTIATE_TEST_SUITE_P(Modes, RotateTest, ::testing::Values(GraphicsMode{1, 32, 1}, GraphicsMode{0, 32, 0}), testing_support::ModeNames());

class RotateQuadTest : public GraphicsTest {};

TEST_F(RotateQuadTest, TexturedQuadTurnsClockwise) {
  ASSERT_TRUE(Start({1, 32, 1}, 20, 20));
  DDSURFACEDATA src;
  ASSERT_TRUE(DDCreateSurface(&src, 4, 4, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Put(&src, x, y, 0xFF000000u | uint32_t(x + 1) << 8 | uint32_t(y + 1));
  FillRaw(&BackBuffer, kPaper);
  EXPECT_TRUE(DDRotateBlt(&BackBuffer, 10, 10, 4, 4, 2, 2, 0, &src, 0, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Get(&BackBuffer, 8 + x, 8 + y), Get(&src, x, y)) << x << "," << y;
  FillRaw(&BackBuffer, kPaper);
  EXPECT_TRUE(DDRotateBlt(&BackBuffer, 10, 10, 4, 4, 2, 2, 90, &src, 0, 0, 0));
  // The quad turns about the corner between pixels, so its square stays on columns 8 to 11. The
  // integer formula of the tests above would put this pixel in column 12.
  EXPECT_EQ(Get(&BackBuffer, 11, 8), Get(&src, 0, 0)) << "top-left goes to top-right";
  EXPECT_EQ(Get(&BackBuffer, 11, 11), Get(&src, 3, 0));
  EXPECT_EQ(Get(&BackBuffer, 8, 8), Get(&src, 0, 3));
  EXPECT_EQ(Get(&BackBuffer, 8, 11), Get(&src, 3, 3));
  // The column just left of the square must stay untouched.
  EXPECT_EQ(Get(&BackBuffer, 7, 8), kPaper);
  DDReleaseSurface(&src);
}

}  // namespace
