// The stage-edge clamps of both axes with their codes.
#include "objects_fixture.h"

using namespace objects_test;

namespace {

// Play area 20 x 10 blocks: x 320..960, y 320..640; outer 1280 x 960.
// Scroll limits narrowed to x 400..800 and y 400..560.
class Clamps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Narrower than the play area, so that scroll limit, play area and outer edge lie at different
    // places and each result points to one of them.
    world.m_ScrollX.m_nLower = 400;
    world.m_ScrollX.m_nUpper = 800;
    world.m_ScrollY.m_nLower = 400;
    world.m_ScrollY.m_nUpper = 560;
    obj.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  }
  // Declared before the object, so the world exists first and is destroyed last.
  testkit::cTestWorld world{FloorPlan()};
  cStageObj obj;
};

// Mode 0 holds the object at the scroll limits, 1 at the play area and 2 at the outer edge. The
// code tells which inner boundary was passed, or that the outer edge stopped it.
struct Case {
  int mode;
  double in;
  double out;
  int code;
};

}  // namespace

// An upper limit is less the width: 800 - 32 = 768, 960 - 32 = 928, 1280 - 32 = 1248. Both sides
// share their codes.
TEST_F(Clamps, HorizontalTable) {
  const Case cases[] = {
      {0, 390, 400, 0},   {0, 790, 768, 0},   {0, 500, 500, 0},                       // scroll limits
      {1, 300, 320, 0},   {1, 950, 928, 0},   {1, 390, 390, 1}, {1, 780, 780, 1},     // play area
      {1, 500, 500, 0},
      {2, -0.5, 0, 3},    {2, 1250, 1248, 3}, {2, 300, 300, 2}, {2, 940, 940, 2},     // outer edge
      {2, 390, 390, 1},   {2, 780, 780, 1},   {2, 500, 500, 0},
  };
  for (const Case& c : cases) {
    // Only the left edge is set; the clamp must bring the right edge and the block columns into
    // line with it, even where it moves nothing. The right edge is the last covered pixel, hence
    // 31.
    obj.m_rcPos.m_dLeft = c.in;
    EXPECT_EQ(obj.ClampX(c.mode), c.code) << c.mode << " " << c.in;
    EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dLeft, c.out) << c.mode << " " << c.in;
    EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dRight, c.out + 31);
    EXPECT_EQ(obj.m_nBlockL, static_cast<int>(c.out) >> 5);
    EXPECT_EQ(obj.m_nBlockR, static_cast<int>(c.out + 31) >> 5);
  }
}

// Unlike the horizontal codes, those at the bottom are 3 higher than at the top: 4, 5 and 6
// against 1, 2 and 3.
TEST_F(Clamps, VerticalTable) {
  const Case cases[] = {
      {0, 390, 400, 0}, {0, 550, 528, 0},                                         // scroll limits
      {1, 300, 320, 0}, {1, 620, 608, 0}, {1, 390, 390, 1}, {1, 540, 540, 4},     // play area
      {1, 450, 450, 0},
      {2, -1, 0, 3},    {2, 940, 928, 6}, {2, 300, 300, 2}, {2, 620, 620, 5},     // outer edge
      {2, 390, 390, 1}, {2, 540, 540, 4}, {2, 450, 450, 0},
  };
  for (const Case& c : cases) {
    obj.m_rcPos.m_dTop = c.in;
    EXPECT_EQ(obj.ClampY(c.mode), c.code) << c.mode << " " << c.in;
    EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dTop, c.out) << c.mode << " " << c.in;
    EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dBottom, c.out + 31);
    EXPECT_EQ(obj.m_nBlockT, static_cast<int>(c.out) >> 5);
  }
}

TEST_F(Clamps, ABodyAsTallAsTheMarginIsNotStoppedAtTheOuterEdges) {
  // The margin between outer edge and play area is 320 on both sides, so this is the smallest
  // height that passes. The code is 0 too, although the body lies beyond the scroll limits.
  obj.m_nH = 320;
  obj.m_rcPos.m_dTop = -5;
  EXPECT_EQ(obj.ClampY(CLAMP_TO_OUTER), 0);
  EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dTop, -5);
  EXPECT_EQ(obj.m_nBlockT, -1);  // trunc(-5) = -5, shifted arithmetically
  obj.m_rcPos.m_dTop = 700;      // bottom 1019 beyond 960
  EXPECT_EQ(obj.ClampY(CLAMP_TO_OUTER), 0);
  EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dTop, 700);
  // One pixel less is stopped.
  obj.m_nH = 319;
  obj.m_rcPos.m_dTop = 700;
  EXPECT_EQ(obj.ClampY(CLAMP_TO_OUTER), 6);
  EXPECT_DOUBLE_EQ(obj.m_rcPos.m_dTop, 960 - 319);
}
