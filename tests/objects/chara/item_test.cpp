// Items: set-up (a carried item stays at scale 1), placement, copies, and
// drawing of a sheet cell copied or stretched and of a sized extra-bitmap
// cell.
#include "database/database.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/world/object_services.h"
#include "objects_fixture.h"
#include "project/stage_globals.h"
#include "support/draw_fixture.h"

using namespace objects_test;

namespace {

// Builds a definition with only the graphic, scale and sheet chosen. Sheet 2 makes drawing read
// g_Surfaces[40], the entry the drawing test fills; a test wanting another source overwrites
// m_cSheet before Setup.
cItemDef ItemDef(int graphic, int scale) {
  cItemDef d;
  d.m_sGraphic = static_cast<int16_t>(graphic);
  d.m_cScale = static_cast<uint8_t>(scale);
  d.m_cSheet = 2;
  return d;
}

}  // namespace

TEST(Item, SetupScalesUnlessCarried) {
  testkit::cTestWorld world(FloorPlan());
  cItemDef d = ItemDef(3, 2);
  cItem lying, carried;
  lying.Setup(1, d, 0);
  carried.Setup(2, d, 1);
  // The item box is 28x28 by default.
  EXPECT_EQ(lying.m_nW, 56);
  // The graphic scales along with the box: 32 x 2 = 64 beside 28 x 2 = 56. The carried item
  // ignores the same scale of 2 and keeps 28, centred by an offset of (32 - 28) / 2 = 2.
  EXPECT_EQ(lying.m_nGfxW, 64);
  EXPECT_EQ(lying.m_bActive, 0);
  EXPECT_EQ(carried.m_nW, 28);
  EXPECT_EQ(carried.m_nGfxOffX, 2);
  EXPECT_EQ(carried.m_bActive, 1);
  EXPECT_EQ(carried.m_bCarried, 1);
  EXPECT_EQ(lying.m_bFlying, 1);
  cItemDef zero = ItemDef(3, 0);
  cItem z;
  // Setup writes to the definition passed in, so a caller's scale of 0 becomes 1 and the box is 28
  // x 1.
  z.Setup(3, zero, 0);
  EXPECT_EQ(zero.m_cScale, 1);  // corrected in the definition given
  EXPECT_EQ(z.m_nW, 28);
}

TEST(Item, PlaceAtBlockPutsTheBoxInTheCell) {
  testkit::cTestWorld world(FloorPlan());
  // Must come before Setup, which sizes the item's box.
  g_PlayStage.m_nItemBoxW = g_PlayStage.m_nItemBoxH = 16;
  cItemDef d = ItemDef(3, 1);
  cItem it;
  it.Setup(1, d, 0);
  it.PlaceAtBlock(0, 0, 1);
  // The first cell starts at 320 and the 16-pixel box is centred in it: 320 + (32 - 16) / 2 = 328.
  // Only the horizontal position gets a further half pixel, and the right edge is inclusive: 328.5
  // + 16 - 1 = 343.5.
  EXPECT_DOUBLE_EQ(it.m_rcPos.m_dLeft, 328.5);
  EXPECT_DOUBLE_EQ(it.m_rcPos.m_dTop, 328);
  EXPECT_DOUBLE_EQ(it.m_rcPos.m_dRight, 343.5);
}

TEST(Item, CopiesCarryTheDefinitionAndValues) {
  testkit::cTestWorld world(FloorPlan());
  cItemDef d = ItemDef(7, 1);
  d.m_vCmd.push_back(cFlowCmd());
  cItem a;
  a.Setup(4, d, 1);
  a.m_nVars[0] = 5;
  a.m_nVars[1] = -2;
  // b goes through the copy constructor and c through assignment, so a field missed in either one
  // shows up in the loop.
  cItem b(a), c;
  c = a;
  for (const cItem* x : {&b, &c}) {
    EXPECT_EQ(x->m_Def.m_sGraphic, 7);
    EXPECT_EQ(x->m_Def.m_vCmd.size(), 1u);
    EXPECT_EQ(x->m_nVars[0], 5);
    EXPECT_EQ(x->m_nVars[1], -2);
    EXPECT_EQ(x->m_bCarried, 1);
    EXPECT_EQ(x->m_nW, a.m_nW);
  }
}

namespace {

class ItemDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(false);
    InstallObjectServices();
    // Colour 1 is the background, so a pixel that reads it was not drawn on. The target has room
    // for a 64-pixel item placed at x = 5.
    testing_support::MakeSurface(&target, 100, 70, 1);
  }
  void TearDown() override {
    // Surfaces are released before graphics stop. Entry 40 sits in a global table, so it would
    // otherwise outlast the test.
    DDReleaseSurface(&g_Surfaces[40]);
    DDReleaseSurface(&target);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }
  // An item at the screen's (5, 0).
  void Place(cItem& it) {
    // Draw takes its position from the screen rectangle, so no scrolling or block placement is
    // needed.
    it.m_rcScreen.m_nLeft = 5;
    it.m_rcScreen.m_nTop = 0;
  }
  DDSURFACEDATA target;
};

}  // namespace

TEST_F(ItemDrawing, SheetCellCopiedOrStretched) {
  testkit::cTestWorld world(FloorPlan());
  testing_support::MakeSurface(&g_Surfaces[40], 480, 128, 20);
  DDBoxFill(&g_Surfaces[40], 32, 0, 32, 32, 21);  // graphic 1, first frame
  cItemDef d = ItemDef(1, 1);
  cItem small;
  small.Setup(1, d, 0);
  Place(small);
  small.Draw(&target, true);
  EXPECT_EQ(At(5, 0), Colour(21));
  // The last drawn column is 5 + 32 - 1 = 36; column 37 and row 32 must still show the background.
  EXPECT_EQ(At(36, 31), Colour(21));
  EXPECT_EQ(At(37, 0), Colour(1));
  EXPECT_EQ(At(5, 32), Colour(1));

  DDFillSurface(&target, 1);
  cItemDef big = ItemDef(1, 2);
  cItem large;
  large.Setup(2, big, 0);
  Place(large);
  large.Draw(&target, true);
  EXPECT_EQ(At(68, 63), Colour(21));  // 32 pixels stretched to 64
  EXPECT_EQ(At(69, 0), Colour(1));

  // Hidden items are not drawn.
  DDFillSurface(&target, 1);
  // Changed in the item's own m_Def, which Draw consults, not in the definition passed to Setup.
  large.m_Def.m_cHidden = 1;
  large.Draw(&target, true);
  EXPECT_EQ(At(5, 0), Colour(1));
}

TEST_F(ItemDrawing, SizedCellsStretchOnlyToAnotherScale) {
  testkit::cTestWorld world(FloorPlan());
  // The test edits the global database, so the whole list is kept and put back at the end. A
  // failed EXPECT does not leave the test, so the restore is still reached.
  const cVector<cBmpCharaExc> saved = g_Database.m_vBmpCharaExc;
  g_Database.m_vBmpCharaExc.At(1).m_nSizeOn = 1;
  g_Database.m_vBmpCharaExc.At(1).m_nSize = 2;  // 64-pixel cells
  g_StageBmpSurfaces.assign(8, DDSURFACEDATA());
  testing_support::MakeSurface(&g_StageBmpSurfaces[4], 128, 128, 20);
  // Only the first 64-pixel cell gets colour 22. At scale 1 its far corner must land at (36, 31)
  // with background from x = 37, which an unshrunk copy would overwrite.
  DDBoxFill(&g_StageBmpSurfaces[4], 0, 0, 64, 64, 22);
  for (int scale : {1, 2}) {
    DDFillSurface(&target, 1);
    cItemDef d = ItemDef(1, scale);
    d.m_cSheet = GFX_EXTRA;
    cItem it;
    it.Setup(1, d, 0);
    Place(it);
    it.Draw(&target, true);
    const int size = 32 * scale;  // scale 1: shrunk into 32; scale 2: copied
    EXPECT_EQ(At(5 + size - 1, size - 1), Colour(22)) << scale;
    EXPECT_EQ(At(5 + size, 0), Colour(1)) << scale;
  }
  // Released while the entry still exists, since clearing the list drops it.
  DDReleaseSurface(&g_StageBmpSurfaces[4]);
  g_StageBmpSurfaces.clear();
  g_Database.m_vBmpCharaExc = saved;
}

TEST(Item, CarriedItemIndicatorShowsFromFrame64) {
  testkit::cTestWorld world(FloorPlan());
  cItemDef d = ItemDef(3, 1);
  cItem carried;
  carried.Setup(9, d, 1);
  cNpc& c = world.AddNpc(Walker(), 3, 3, &carried);
  // The counter runs from 0 to 95: after 95 calls it holds 95, and the next call wraps it to 0.
  for (int i = 0; i < 95; ++i) c.DrawIndicator(nullptr);
  EXPECT_EQ(c.m_nIndicator, 95);
  c.DrawIndicator(nullptr);
  EXPECT_EQ(c.m_nIndicator, 0);
  // An item that hides its indicator, or a transparent carrier: no count.
  c.m_Item.m_Def.m_sSettingA = 1;
  // Starting from 0, a call that still counted would leave 1 here.
  c.DrawIndicator(nullptr);
  EXPECT_EQ(c.m_nIndicator, 0);
  cNpc& none = world.AddNpc(Walker(), 5, 3);
  EXPECT_FALSE(none.CarriesItem());
  none.DrawIndicator(nullptr);
  EXPECT_EQ(none.m_nIndicator, 0);
}
