// The object base: rectangles, set-up, scaling, copies and centre setters.
#include "objects_fixture.h"

using namespace objects_test;

// Both edges belong to the rectangle: 0 to 31 is a body of 32 pixels. Sharing one coordinate is
// therefore already a crossing, and the next body starts clear only at 32.
TEST(RectD, TouchingEdgesOverlapAndGapsDoNot) {
  const cRectD a{0, 0, 31, 31};
  EXPECT_TRUE(a.IsCross({31, 31, 40, 40}));   // corner shared
  EXPECT_TRUE(a.IsCross({-10, 31, 0, 50}));   // left edge shared
  EXPECT_FALSE(a.IsCross({32, 0, 40, 31}));   // one pixel apart
  // Coordinates are compared as fractions, not as whole pixels, so ending half a pixel above the
  // top edge is enough to miss.
  EXPECT_FALSE(a.IsCross({0, -9, 31, -0.5}));
  cRectD b = a;
  b.Clear();
  EXPECT_EQ(b.m_dRight, 0);
}

// Pins how Setup turns the movement type into a flying flag and a move mode. Only types 0 to 3
// have a row, and the facing argument of 1 or 0 becomes a sign of 1 or -1.
TEST(StageObj, SetupTakesTheMovementTypeTable) {
  struct Row {
    int type;
    int flying;
    int mode;
  } rows[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
  for (const Row& r : rows) {
    cStageObj o;
    o.Setup(7, 1, 2, 3, 44, nullptr, 0, 4, 5, 24, 27, 32, 32, 1, r.type, 9);
    EXPECT_EQ(o.m_bFlying, r.flying) << r.type;
    EXPECT_EQ(o.m_nMoveMode, r.mode) << r.type;
    EXPECT_EQ(o.m_nSetupMark, 2147483647);
    EXPECT_EQ(o.m_nBaseGfxOffX, 4);
    EXPECT_EQ(o.m_nBaseW, 24);
    EXPECT_EQ(o.m_nH, 27);
    EXPECT_EQ(o.m_nPlaceParam, 9);
    EXPECT_EQ(o.FacingSign(), 1);
  }
  // Another type leaves both as they were.
  cStageObj o;
  // Set before Setup so that fields left alone can be told from fields reset to a default.
  o.m_bFlying = 1;
  o.m_nMoveMode = 2;
  o.Setup(1, 0, 0, 0, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 4, 0);
  EXPECT_EQ(o.m_bFlying, 1);
  EXPECT_EQ(o.m_nMoveMode, 2);
  EXPECT_EQ(o.FacingSign(), -1);
}

// Counts the scale hooks.
class CountingObj : public cStageObj {
 public:
  int scaled = 0, bottom = 0;
  // Neither override calls the base version, so the test sees only what SetScale itself does to
  // the position.
  void OnScaleChanged(int) override { ++scaled; }
  void KeepBottomOnScale(int, int, int) override { ++bottom; }
};

TEST(StageObj, DoublingTheScaleKeepsTheHorizontalCentre) {
  testkit::cTestWorld world(FloorPlan());
  CountingObj o;
  o.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  o.m_rcPos.m_dLeft = 500;
  // The new scale comes first, then the old one. The centre 500 + 16 = 516 stays, so the doubled
  // body starts at 516 - 32 = 484 and its inclusive right edge is 484 + 64 - 1 = 547.
  o.SetScale(2, 1, 0);
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dLeft, 484);
  EXPECT_EQ(o.m_nW, 64);
  EXPECT_EQ(o.m_nGfxW, 64);
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dRight, 547);
  EXPECT_EQ(o.scaled, 1);
  EXPECT_EQ(o.bottom, 1);
  // An equal pair changes nothing and calls nothing.
  o.SetScale(2, 2, 0);
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dLeft, 484);
  EXPECT_EQ(o.scaled, 1);
  EXPECT_EQ(o.bottom, 1);
}

TEST(StageObj, ScalingAtTheOuterEdgeIsClamped) {
  testkit::cTestWorld world(FloorPlan());
  cStageObj o;
  o.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  o.m_rcPos.m_dLeft = 10;
  o.SetScale(3, 1, 0);  // 10 - 2 x 16 < 0
  EXPECT_DOUBLE_EQ(o.m_rcPos.m_dLeft, 0);
}

TEST(StageObj, CopyFromCarriesTheFields) {
  cStageObj a;
  a.Setup(5, 1, 2, 3, 17, nullptr, 0, 1, 2, 30, 31, 32, 33, 1, 2, 4);
  // Written by hand so that it disagrees with the size: a bottom worked out from the height 31
  // would be 2.5 + 31 - 1 = 32.5. Reading 33.5 in the copy shows that the rectangle is carried
  // over, not rebuilt.
  a.m_rcPos = {1.5, 2.5, 31.5, 33.5};
  a.m_dSpeedX = 0.25;
  a.m_dImpactY = -1;
  a.m_bActive = 1;
  a.m_cEndSpare = 9;
  cStageObj b(a);
  EXPECT_EQ(b.m_nId, 5);
  EXPECT_EQ(b.m_nGraphic, 17);
  EXPECT_EQ(b.m_nBaseGfxH, 33);
  EXPECT_EQ(b.m_nPassGroup, 3);
  EXPECT_DOUBLE_EQ(b.m_rcPos.m_dBottom, 33.5);
  EXPECT_DOUBLE_EQ(b.m_dSpeedX, 0.25);
  EXPECT_DOUBLE_EQ(b.m_dImpactY, -1);
  EXPECT_EQ(b.m_nMoveMode, 1);
  EXPECT_EQ(b.m_bActive, 1);
  EXPECT_EQ(b.m_cEndSpare, 9);
}

// Counts AfterMoveX.
class CentreChara : public cChara {
 public:
  int afterX = 0;
  int AfterMoveX() override {
    ++afterX;
    RefreshRectX();
    return 0;
  }
};

TEST(Chara, SetCenterXMovesByTheCellCentreAndAlwaysFollowsUp) {
  CentreChara c;
  c.Setup(1, 1, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  c.m_rcPos.m_dLeft = 400.25;
  c.m_rcScreen.m_nLeft = 80;  // centre 96
  // The shift is zero here, yet AfterMoveX still runs.
  c.SetCenterX(96);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, 400.25);
  EXPECT_EQ(c.afterX, 1);
  c.SetCenterX(100);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, 404.25);
  // The shift is measured from m_rcScreen, which the earlier call did not move: the centre is
  // still 96, so 404.25 + (90 - 96) = 398.25.
  c.SetCenterX(90);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, 398.25);
  EXPECT_EQ(c.afterX, 3);

  cCmdState move;
  move.m_dVelX = 2;
  move.m_dVelY = -3;
  c.m_rcScreen.m_nTop = 40;  // centre 56
  c.m_rcPos.m_dTop = 200;
  // Both axes move by the distance between screen centre and target, here 0 and 60 - 56 = 4, and
  // the velocities held in the command are zeroed.
  c.SetCenterAndStop(96, 60, &move);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 204);
  EXPECT_EQ(move.m_dVelX, 0);
  EXPECT_EQ(move.m_dVelY, 0);
}
