// The debug outlines of distance conditions: the band lines and circles,
// their colours and phase, and the display switches.
#include "support/draw_fixture.h"
#include "flow_fixture.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "objects/flow/distance_draw.h"
#include "objects/world/object_services.h"

using namespace objects_test;
using namespace flow_test;

namespace {

class DistanceDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(false);
    // The surface starts filled with palette colour 1, so the tests read Colour(1) as "nothing
    // drawn here".
    testing_support::MakeSurface(&target, 640, 480, 1);
  }
  void TearDown() override {
    // Large circles go through a work surface kept between draws; both surfaces are released
    // before graphics stop.
    ReleaseDistanceAreaSurface();
    DDReleaseSurface(&target);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }
  // Display mode 1 draws without test play, so tests that do not set a mode see their outline.
  static cCond Area(int shape, int halfBlocks, int colour) {
    cCond c = builder::HeroWithin(halfBlocks, static_cast<builder::eDistanceShape>(shape));
    c.DisplayMode() = 1;
    c.AreaColour() = static_cast<int8_t>(colour);
    return c;
  }

  DDSURFACEDATA target;
};

}  // namespace

TEST_F(DistanceDraw, BandLinesInThePhaseColour) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cCharaDef def = Walker();
  def.m_vCond.push_back(Area(0, 2, 2));
  cNpc& c = AddAwake(world, def, 5, 3);
  c.m_bActive = 1;
  // The pixel columns below are worked out from this left edge, so stop here if the character
  // stands elsewhere.
  ASSERT_EQ(c.m_rcScreen.m_nLeft, 160);
  SetDistanceAreaPhase(15);
  DrawDistanceCondAreas(&target);
  // The phase advances before drawing. Each area colour has four palette entries from 208, one for
  // every 8 phases: 16 picks entry 2, where 15 would have picked entry 1.
  EXPECT_EQ(DistanceAreaPhase(), 16);
  // Centre 176, half 16, 32 pixels out: lines at 128 and 224 over the height.
  const uint32_t want = Colour(208 + 4 * 2 + 2);
  for (int y : {0, 200, 479}) {
    EXPECT_EQ(At(128, y), want) << y;
    EXPECT_EQ(At(224, y), want) << y;
  }
  // One pixel inside each line is untouched, so the lines are one pixel wide and the band is not
  // filled.
  EXPECT_EQ(At(129, 100), Colour(1));
  EXPECT_EQ(At(223, 100), Colour(1));
  // The phase wraps from 31 to 0.
  SetDistanceAreaPhase(31);
  // A null target draws nothing but still moves the phase on.
  DrawDistanceCondAreas(nullptr);
  EXPECT_EQ(DistanceAreaPhase(), 0);
}

TEST_F(DistanceDraw, VerticalBandInFrontFollowsTheFacing) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c = AddAwake(world, Walker(), 5, 5);
  c.m_bActive = 1;
  c.m_nFacing = 1;
  const int top = c.m_rcScreen.m_nTop;
  c.DrawDistanceCondArea(&target, Area(4, 1, 0), 0);
  // Downwards while facing right: from the centre, and the bottom edge + 16.
  EXPECT_EQ(At(300, top + 16), Colour(208));
  EXPECT_EQ(At(300, top + 32 + 16), Colour(208));
  EXPECT_EQ(At(300, top + 15), Colour(1));
}

TEST_F(DistanceDraw, CirclesSmallDirectAndLargeStretched) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c = AddAwake(world, Walker(), 5, 3);
  c.m_bActive = 1;
  const int cx = c.m_rcScreen.m_nLeft + 16, cy = c.m_rcScreen.m_nTop + 16;
  // Three half blocks make radius 48, and colour 1 at phase 8 gives 208 + 4 + 1 = 213.
  c.DrawDistanceCondArea(&target, Area(6, 3, 1), 8);
  EXPECT_EQ(At(cx + 48, cy), Colour(213));
  EXPECT_EQ(At(cx, cy - 48), Colour(213));
  EXPECT_EQ(At(cx + 47, cy), Colour(1));
  // Radius 80: drawn at 64 on the work surface and stretched to 161 pixels.
  c.DrawDistanceCondArea(&target, Area(6, 5, 3), 0);
  // Stretching can shift the rim by a pixel or so, so the column is searched over a few rows, both
  // ends included, instead of reading one exact pixel.
  auto rowHas = [&](int x, int y0, int y1, uint32_t col) {
    for (int y = y0; y <= y1; ++y)
      if (At(x, y) == col) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(cx, cy + 78, cy + 80, Colour(220)));
  EXPECT_TRUE(rowHas(cx, cy - 80, cy - 78, Colour(220)));
  // The inside stays empty. The first circle is still on the surface within these rows, but in
  // colour 213, so it does not disturb the search for 220.
  EXPECT_FALSE(rowHas(cx, cy - 70, cy + 70, Colour(220)));
}

TEST_F(DistanceDraw, DisplaySwitches) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& c = AddAwake(world, Walker(), 5, 3);
  c.m_bActive = 1;
  struct Case {
    int mode, testPlay, hidden, showHidden, active, showInactive;
    bool drawn;
  } cases[] = {
      {0, 1, 0, 0, 1, 0, false}, {2, 0, 0, 0, 1, 0, false}, {2, 1, 0, 0, 1, 0, true},
      {1, 0, 1, 0, 1, 0, false}, {1, 0, 1, 1, 1, 0, true},  {1, 0, 0, 0, 0, 0, false},
      {1, 0, 0, 0, 0, 1, true},
  };
  // Mode 0 never draws and mode 2 needs test play. A hidden or inactive character is drawn only
  // when the condition's matching flag allows it.
  for (const Case& k : cases) {
    // Without this refill, a line drawn by an earlier row would make a later undrawn case look
    // drawn.
    DDFillSurface(&target, 1);
    cCond a = Area(0, 2, 0);
    a.DisplayMode() = static_cast<int8_t>(k.mode);
    a.ShowWhenHidden() = static_cast<int8_t>(k.showHidden);
    a.ShowWhenInactive() = static_cast<int8_t>(k.showInactive);
    world.m_bTestPlay = k.testPlay;
    c.m_bHidden = k.hidden;
    c.m_bActive = k.active;
    c.DrawDistanceCondArea(&target, a, 0);
    EXPECT_EQ(At(128, 10) == Colour(208), k.drawn) << k.mode << k.testPlay << k.hidden << k.active;
  }
}

TEST_F(DistanceDraw, PaletteAnimationHoldsThePhase) {
  // With this switch on at 8 bits per pixel the phase stands still: it stays 5, where the plain
  // case would move on to 6.
  ScopedSwitch pal(g_SystemData.Compat289, 1);
  ScopedSwitch depth(DDSet.nBpp, 8);
  SetDistanceAreaPhase(5);
  DrawDistanceCondAreas(nullptr);
  EXPECT_EQ(DistanceAreaPhase(), 5);
}
