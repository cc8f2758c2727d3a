// The darkness mask of a hero's light: its size for a radius (capped at 800
// pixels) and the hole cut at its centre, on both back ends.
#include <gtest/gtest.h>

#include "graphics/dd_context.h"
#include "stage/stage_light.h"
#include "support/draw_fixture.h"

using testing_support::PaletteArgb;
using testing_support::PixelAt;

namespace {

// The mask's pixel lets the stage through: the transparent colour (alpha 0
// under Direct3D, the colour key under DirectDraw).
bool Hole(DDSURFACEDATA* mask, int x, int y) {
  const uint32_t argb = mask->Pixels()->GetArgb(x, y);
  return lpDTCon ? (argb >> 24) == 0 : (argb & 0xFFFFFF) == 0xFF00FF;
}

class LightMaskTest : public testing_support::BothBackEnds {
 protected:
  void TearDown() override {
    ReleaseLightSurfaces();
    BothBackEnds::TearDown();
  }
};

TEST_P(LightMaskTest, SizeFollowsTheRadiusUpToTheCap) {
  struct Case {
    int radius, width, height;
  } cases[] = {{0, 1280, 960}, {32, 1344, 1024}, {800, 2880, 2560}, {16 * 999999, 2880, 2560}, {-5, 1280, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(LightMaskWidth(c.radius), c.width);
    EXPECT_EQ(LightMaskHeight(c.radius), c.height);
  }
  DDSURFACEDATA* huge = BuildLightMask(16 * 999999, 1);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->nWidth, 2880);
  EXPECT_EQ(huge->nHeight, 2560);
  EXPECT_TRUE(Hole(huge, 1440, 1280));
  EXPECT_EQ(PixelAt(huge, 10, 10), PaletteArgb(16));

  DDSURFACEDATA* none = BuildLightMask(0, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(PixelAt(none, 640, 480), PaletteArgb(16));
}

// Radius 32 on a 1344 x 1024 mask centred at (672, 512): a circle for shapes 1
// and 2, a 64 x 64 square for the others.
TEST_P(LightMaskTest, CircleOrSquareHoleAtTheCentre) {
  struct Case {
    int shape, dx, dy;
    bool hole;
  } cases[] = {
      {1, 0, 0, true},   {1, 20, 20, true},   {1, 25, 25, false}, {1, 40, 0, false}, {2, -20, -20, true},
      {3, 25, 25, true}, {3, -32, -32, true}, {3, 31, 31, true},  {3, 32, 0, false}, {4, 0, -33, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " at " << c.dx << "," << c.dy);
    DDSURFACEDATA* mask = BuildLightMask(32, c.shape);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(Hole(mask, 672 + c.dx, 512 + c.dy), c.hole);
    if (!c.hole) { EXPECT_EQ(PixelAt(mask, 672 + c.dx, 512 + c.dy), PaletteArgb(16)); }
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, LightMaskTest, ::testing::Bool(), testing_support::BackEndNames());

}  // namespace
