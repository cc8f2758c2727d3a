// Drawing shots and swords: the shot sheet's cell of a graphic number and
// animation frame, copied or stretched to the scaled size, nothing for an
// invisible shot, and a sword's frame cell from the sword surfaces.
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/shot/sword_surfaces.h"
#include "objects/world/object_services.h"
#include "shot_fixture.h"
#include "support/draw_fixture.h"

using namespace objects_test;

namespace {

class ShotDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(false);
    InstallObjectServices();
    testing_support::MakeSurface(&target, 100, 70, 1);
  }
  void TearDown() override {
    DDReleaseSurface(&g_Surfaces[21]);
    for (DDSURFACEDATA& s : g_SwordSurfaces) DDReleaseSurface(&s);
    g_SwordSurfaces.clear();
    DDReleaseSurface(&target);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }
  DDSURFACEDATA target;
};

// A shot facing right whose screen rectangle starts at (5, 0).
cShot& ShotAtScreen(testkit::cTestWorld& world, cChara& owner, cEdShot e, int kind = SHOT_CMD_SHOT) {
  return AddShotTo(world, owner, e, SpawnAt(320 + 5, 320, 1, 0), kind);
}

}  // namespace

TEST_F(ShotDrawing, SheetCellByGraphicAndFrameCopiedOrStretched) {
  testkit::cTestWorld world(FloorPlan());
  cNpc& owner = AddAwake(world, Flyer(), 3, 3);
  // Graphic 31: columns 2 and 3 (frames 0 and 1), row 1 of the right-facing sheet.
  testing_support::MakeSurface(&g_Surfaces[21], 320, 480, 20);
  DDBoxFill(&g_Surfaces[21], 32, 16, 16, 16, 21);
  DDBoxFill(&g_Surfaces[21], 48, 16, 16, 16, 22);
  cEdShot e = PlainShot();
  e.m_sGraphic = 31;
  cShot& s = ShotAtScreen(world, owner, e);
  s.Draw(&target, true);
  EXPECT_EQ(At(5, 0), Colour(21));
  EXPECT_EQ(At(20, 15), Colour(21));
  EXPECT_EQ(At(21, 0), Colour(1));
  EXPECT_EQ(At(5, 16), Colour(1));
  // Eight ticks later the second frame shows.
  for (int i = 0; i < 8; ++i) s.Draw(&target, false);
  EXPECT_EQ(At(5, 0), Colour(22));

  DDFillSurface(&target, 1);
  e.m_cSize = 2;
  cShot& big = ShotAtScreen(world, owner, e);
  big.Draw(&target, true);
  EXPECT_EQ(At(36, 31), Colour(21));  // 16 pixels stretched to 32
  EXPECT_EQ(At(37, 0), Colour(1));

  DDFillSurface(&target, 1);
  e.m_cHidden = 1;
  ShotAtScreen(world, owner, e).Draw(&target, true);
  EXPECT_EQ(At(5, 0), Colour(1));
}

TEST_F(ShotDrawing, SwordFrameCellFromTheSwordSurfaces) {
  ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, 0, 0, 0, 0, 0, 5)})});
  g_SwordSurfaces.resize(4);
  testing_support::MakeSurface(&g_SwordSurfaces[1], 64, 64, 20);  // type 0 facing right
  cSwordTypeSub& f = g_Database.m_vSwordType[0].m_vSub[0];
  f.m_nSrcX = 8;
  f.m_nSrcY = 4;
  DDBoxFill(&g_SwordSurfaces[1], 8, 4, 20, 10, 23);
  testkit::cTestWorld world(FloorPlan());
  cNpc& owner = AddAwake(world, Flyer(), 3, 3);
  owner.m_nFacing = 1;
  cShot& sword = ShotAtScreen(world, owner, PlainShot(), SHOT_CMD_SWORD);
  sword.m_rcPos.m_dLeft = 325;  // the screen's (5, 0)
  sword.m_rcPos.m_dTop = 320;
  sword.Draw(&target, true);
  EXPECT_EQ(At(5, 0), Colour(23));
  EXPECT_EQ(At(24, 9), Colour(23));
  EXPECT_EQ(At(25, 0), Colour(1));
}
