// Pictures: placement by kind and unit, moving with the stage or fixed,
// following a character with and without Compat833, the timed count and the
// stretched copy.
#include "objects/fx/picture.h"

#include <gtest/gtest.h>

#include "graphics/dd_blit.h"
#include "objects/chara/npc.h"
#include "popup_fixture.h"

using namespace popup_test;
using objects_test::ScopedSwitch;

namespace {

// A 40 x 20 picture at 100 %, untimed.
cPicture Pic(int kind, int unit, int x, int y, int fixed, int charaId = 0) {
  // After the size come the fixed flag, a 0 and the scale in percent. The three zeros behind the
  // 100 are the display mode, the time and the flag for counting while held, which the timed test
  // fills in.
  return cPicture(1, kind, unit, x, y, 5, 6, 40, 20, fixed, 0, 100, 0, 0, 0, charaId, 0, 0);
}

}  // namespace

TEST_F(PopupFixture, PicturePlacementByKind) {
  // The half pixel shows how a fraction is treated: with 64 + 5 on the stage, 69 - 10.5 = 58.5 is
  // cut to 58, which the table writes as 69 - 11.
  world.m_ScrollX.m_dPos = 10.5;
  world.m_ScrollY.m_dPos = 4;
  const int ox = world.m_ScrollX.m_nOrigin, oy = world.m_ScrollY.m_nOrigin;
  struct Case {
    // Unit 0 counts the position in blocks of 32 pixels, so (2, 3) becomes (64, 96); unit 1 takes
    // it as pixels. The centring kinds 4 and 6 take off half the size and, for blocks, add 16 to
    // reach the middle of the block.
    int kind, unit, wantX, wantY;
  };
  // Position (2, 3), offset (5, 6), size 40 x 20; all fixed on the screen.
  const Case cases[] = {
      {0, 0, 320 + 5 - 20, 240 + 6 - 10},
      {3, 0, 5 + 64, 6 + 96},
      {3, 1, 5 + 2, 6 + 3},
      {4, 0, 64 + 5 - 20 + 16, 96 + 6 - 10 + 16},
      {4, 1, 5 + 2 - 20, 6 + 3 - 10},
      {5, 0, ox + 64 + 5 - 11, oy + 96 + 6 - 4},  // 10.5 cut
      {5, 1, ox + 5 + 2 - 11, oy + 6 + 3 - 4},
      {6, 0, ox + 64 + 5 + 16 - 20 - 11, oy + 96 + 6 + 16 - 10 - 4},
      {6, 1, ox + 5 + 2 - 20 - 11, oy + 6 + 3 - 10 - 4},
  };
  for (const Case& k : cases) {
    cPicture p = Pic(k.kind, k.unit, 2, 3, k.kind <= 4);
    int x = 0, y = 0;
    p.Place(&x, &y);
    EXPECT_EQ(x, k.wantX) << k.kind << "/" << k.unit;
    EXPECT_EQ(y, k.wantY) << k.kind << "/" << k.unit;
  }
}

TEST_F(PopupFixture, PictureMovingOrFixed) {
  world.m_ScrollX.m_dPos = 0;
  cPicture centre = Pic(0, 0, 0, 0, 0);   // moves with the stage
  cPicture stage = Pic(5, 1, 100, 0, 1);  // fixed: stays where it appeared
  cPicture stageMoving = Pic(5, 1, 100, 0, 0);
  int x = 0, y = 0;
  centre.Place(&x, &y);
  EXPECT_EQ(x, 305);
  stage.Place(&x, &y);
  // Taken while the scroll is 0, so the two later checks can be stated relative to it.
  const int stageX = x;
  world.m_ScrollX.m_dPos = 64;
  centre.Place(&x, &y);
  EXPECT_EQ(x, 305 - 64);
  stage.Place(&x, &y);
  EXPECT_EQ(x, stageX);
  // Placed for the first time after the scroll, yet 64 further left: the stage position counts,
  // not an earlier call.
  stageMoving.Place(&x, &y);
  EXPECT_EQ(x, stageX - 64);
}

TEST_F(PopupFixture, PictureFollowingACharacter) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  c.m_rcPos.m_dLeft = 200;
  c.m_rcPos.m_dTop = 100;
  // With a 32 x 32 body at (200, 100) the centre is (216, 116), the point handed to CharaCentre
  // below.
  c.m_nW = c.m_nH = 32;
  world.m_ScrollX.m_dPos = 50;
  world.m_ScrollY.m_dPos = 0;
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat833, compat);
    // The first round leaves the character at 500, so the second has to put it back.
    c.m_rcPos.m_dLeft = 200;
    cPicture p = Pic(1, 0, 0, 0, 0, c.m_nId);
    p.CharaCentre(216, 116);
    int x = 0, y = 0;
    p.Place(&x, &y);
    EXPECT_EQ(x, 216 - 20 + 5 - 50) << compat;
    EXPECT_EQ(y, 116 - 10 + 6) << compat;
    c.m_rcPos.m_dLeft = 300;
    p.Place(&x, &y);
    // Without the switch the picture keeps the centre it was given; with it the centre is read
    // again, 300 + 16 = 316.
    EXPECT_EQ(x, compat ? 316 - 20 + 5 - 50 : 216 - 20 + 5 - 50) << compat;
    // Gone: the last known centre.
    const int id = c.m_nId;
    // With another id the character can no longer be found by the picture. The move to 500 would
    // show in x if its position were still read.
    c.m_nId = -1;
    c.m_rcPos.m_dLeft = 500;
    p.Place(&x, &y);
    EXPECT_EQ(x, compat ? 316 - 20 + 5 - 50 : 216 - 20 + 5 - 50) << compat;
    c.m_nId = id;
  }
}

TEST_F(PopupFixture, TimedPictureCountsAndRunsOut) {
  // Two frames give two drawings that return 0, and the third returns 1. The three pictures differ
  // only in the display mode and in the 1 or 0 after the time, which decides whether held drawings
  // count.
  cPicture counted(1, 3, 1, 0, 0, 0, 0, 4, 4, 1, 0, 100, kDispTimed, 2, 1, 0, 0, 0);
  cPicture uncounted(1, 3, 1, 0, 0, 0, 0, 4, 4, 1, 0, 100, kDispTimed, 2, 0, 0, 0, 0);
  cPicture untimed(1, 3, 1, 0, 0, 0, 0, 4, 4, 1, 0, 100, 0, 2, 1, 0, 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(uncounted.Draw(nullptr, nullptr, 1), 0);
  EXPECT_EQ(counted.Draw(nullptr, nullptr, 1), 0);
  EXPECT_EQ(counted.Draw(nullptr, nullptr, 0), 0);
  EXPECT_EQ(counted.Draw(nullptr, nullptr, 1), 1);
  EXPECT_EQ(uncounted.Draw(nullptr, nullptr, 0), 0);
  EXPECT_EQ(uncounted.Draw(nullptr, nullptr, 0), 0);
  EXPECT_EQ(uncounted.Draw(nullptr, nullptr, 0), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(untimed.Draw(nullptr, nullptr, 0), 0);
}

TEST_F(PopupFixture, EnlargedPictureIsStretched) {
  cPicture big(1, 3, 1, 100, 100, 0, 0, 64, 48, 1, 0, 150, 0, 0, 0, 0, 0, 0);
  // 64 x 48 at 150 % is 96 x 72, so from (100, 100) the last covered pixel is (195, 171).
  EXPECT_EQ(big.m_nW, 96);
  EXPECT_EQ(big.m_nH, 72);
  EXPECT_EQ(big.m_bEnlarged, 1);
  DDSURFACEDATA image;
  testing_support::MakeSurface(&image, 64, 48, 9);
  int px = 0, py = 0;
  big.Place(&px, &py);
  ASSERT_EQ(px, 100);
  EXPECT_EQ(big.Draw(&target, &image, 0), 0);
  const uint32_t colour = testing_support::PaletteArgb(9);
  EXPECT_EQ(At(100, 100), colour);
  EXPECT_EQ(At(195, 171), colour);
  EXPECT_NE(At(196, 100), colour);
  EXPECT_NE(At(100, 172), colour);
  cPicture plain(1, 3, 1, 300, 300, 0, 0, 64, 48, 1, 0, 100, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(plain.m_bEnlarged, 0);
  plain.Draw(&target, &image, 0);
  EXPECT_EQ(At(363, 347), colour);
  EXPECT_NE(At(364, 347), colour);
  DDReleaseSurface(&image);
}
