// Where graphics come from (every kind and the fallback), block tiles drawn
// through the resolution hook, and the gauges over a character.
#include "database/database.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/block_tile.h"
#include "objects/chara/graphic_src.h"
#include "objects/world/object_services.h"
#include "objects_fixture.h"
#include "support/draw_fixture.h"

using namespace objects_test;

namespace {

// Gives a table entry a size without creating it (the resolution only reads sizes).
class SizedEntry {
 public:
  SizedEntry(DDSURFACEDATA& s, int w, int h) : m_rS(s) {
    s.nWidth = w;
    s.nHeight = h;
  }
  ~SizedEntry() { m_rS.nWidth = m_rS.nHeight = 0; }

 private:
  DDSURFACEDATA& m_rS;
};

}  // namespace

TEST(Graphic, SheetLayoutsByKind) {
  cChara right;
  right.m_nFacing = 1;
  cGraphicSrc src;
  EXPECT_TRUE(ResolveGraphic(GFX_USE_TILE, GFX_BLOCK, 16, 0, nullptr, 0, src));
  EXPECT_EQ(src.m_nSrcX, 32);  // 15 columns, across first
  EXPECT_EQ(src.m_nSrcY, 32);
  EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[2]);
  ResolveGraphic(GFX_USE_TILE, GFX_BLOCK, 14, 0, nullptr, 0, src);
  EXPECT_EQ(src.m_nSrcX, 448);
  EXPECT_EQ(src.m_nSrcY, 0);

  ResolveGraphic(GFX_USE_ITEM, GFX_ITEM, 16, 0, nullptr, 1, src);
  EXPECT_EQ(src.m_nSrcX, 32);
  EXPECT_EQ(src.m_nSrcY, 96);  // rows of 64, plus 32 for the item's second frame
  ResolveGraphic(GFX_USE_CHARA, GFX_ITEM, 16, 0, nullptr, 1, src);
  EXPECT_EQ(src.m_nSrcY, 64);
  EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[40]);

  ResolveGraphic(GFX_USE_CHARA, GFX_WIDE, 31, 0, &right, 0, src);
  EXPECT_EQ(src.m_nSrcX, 32);
  EXPECT_EQ(src.m_nSrcY, 64);
  EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[65]);  // one sheet per facing
  EXPECT_EQ(src.m_pSurf[1][0], &g_Surfaces[64]);
}

TEST(Graphic, CharacterSheetsAndTheirFallback) {
  SizedEntry sheet(g_Surfaces[6], 480, 128);  // the second character sheet
  cChara left, right;
  right.m_nFacing = 1;
  cGraphicSrc src;
  EXPECT_TRUE(ResolveGraphic(GFX_USE_CHARA, GFX_CHARA, 17, 1, &left, 2, src));
  EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[6]);
  EXPECT_EQ(src.m_pSurf[1][0], &g_Surfaces[7]);
  EXPECT_EQ(src.m_nSrcX, 64);
  EXPECT_EQ(src.m_nSrcY, 96);
  ResolveGraphic(GFX_USE_CHARA, GFX_CHARA, 17, 1, &right, 2, src);
  EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[7]);  // facing right: the mirrored sheet
  // Outside the sheet, past the eighth sheet, or a negative number: the
  // first cell of the first sheet.
  for (int number : {17 + 0 * 15, 120, -1}) {
    const int row = number == 17 ? 3 : 0;
    EXPECT_FALSE(ResolveGraphic(GFX_USE_CHARA, GFX_CHARA, number, row, &left, 2, src)) << number;
    EXPECT_EQ(src.m_pSurf[0][0], &g_Surfaces[4]);
    EXPECT_EQ(src.m_nSrcX, 0);
    EXPECT_EQ(src.m_nSrcY, 0);
  }
}

TEST(Graphic, ExtraBitmapsCellsPerRow) {
  const cVector<cBmpCharaExc> saved = g_Database.m_vBmpCharaExc;
  g_Database.m_vBmpCharaExc.At(1).m_nSizeOn = 1;
  g_Database.m_vBmpCharaExc.At(1).m_nSize = 2;  // 64-pixel cells
  g_StageBmpSurfaces.assign(8, DDSURFACEDATA());
  cChara c;
  cGraphicSrc src;
  struct Row {
    int width;
    int compat986;
    int x, y;
  } rows[] = {
      {200, 0, 64, 64},   // 3 cells a row: index 4 is column 1 of row 1
      {200, 1, 256, 0},   // 16 / 2 = 8 cells a row
      {40, 0, 0, 256},    // narrower than one cell: one cell a row
      {0, 0, 0, 256},     // missing
  };
  for (const Row& r : rows) {
    ScopedSwitch s(g_SystemData.Compat986, r.compat986);
    g_StageBmpSurfaces[4].nWidth = r.width;
    g_StageBmpSurfaces[4].nHeight = r.width ? 512 : 0;
    EXPECT_TRUE(ResolveGraphic(GFX_USE_CHARA, GFX_EXTRA, 1, 1, &c, 3, src)) << r.width;
    EXPECT_EQ(src.m_nSrcX, r.x) << r.width << " " << r.compat986;
    EXPECT_EQ(src.m_nSrcY, r.y) << r.width << " " << r.compat986;
    EXPECT_EQ(src.m_nCellScale, 2);
    EXPECT_EQ(src.m_pSurf[0][0], &g_StageBmpSurfaces[4]);
  }
  // An entry the stage has no surfaces for falls back.
  EXPECT_FALSE(ResolveGraphic(GFX_USE_CHARA, GFX_EXTRA, 5, 0, &c, 0, src));
  g_StageBmpSurfaces.clear();
  g_Database.m_vBmpCharaExc = saved;
}

namespace {

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(false);
    InstallObjectServices();
    testing_support::MakeSurface(&target, 100, 60, 1);
  }
  void TearDown() override {
    for (int i : used) DDReleaseSurface(&g_Surfaces[i]);
    DDReleaseSurface(&target);
    testing_support::StopGraphics();
  }
  void Sheet(int entry, int w, int h, int fill) {
    testing_support::MakeSurface(&g_Surfaces[entry], w, h, fill);
    used.push_back(entry);
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }

  DDSURFACEDATA target;
  std::vector<int> used;
};

}  // namespace

TEST_F(Drawing, BlockTileThroughTheResolutionThenItsMark) {
  Sheet(2, 96, 64, 3);
  DDBoxFill(&g_Surfaces[2], 32, 32, 32, 32, 5);
  Sheet(43, 64, 480, 7);
  DDBoxFill(&g_Surfaces[43], 32, 32, 32, 32, 8);  // mark 16: column 1, row 1
  cBlockDef block = builder::SolidBlock(16);
  block.m_sMark = 16;
  DrawBlockTile(block, &target, 10, 10);
  EXPECT_EQ(At(10, 10), Colour(5));
  EXPECT_EQ(At(41, 41), Colour(5));
  EXPECT_EQ(At(42, 42), Colour(1));
  block.m_cMarkShow = 2;  // shown in the editor only
  DrawBlockTile(block, &target, 10, 10);
  EXPECT_EQ(At(10, 10), Colour(5));
  block.m_cMarkShow = 1;
  DrawBlockTile(block, &target, 10, 10);
  EXPECT_EQ(At(10, 10), Colour(8));
}

TEST_F(Drawing, GaugeShowsBarAndChange) {
  Sheet(50, 128, 260, 10);  // taller than 208: rows at 208, 2 apart
  DDBoxFill(&g_Surfaces[50], 0, 210, 128, 2, 11);
  DDBoxFill(&g_Surfaces[50], 0, 212, 128, 2, 12);
  DDBoxFill(&g_Surfaces[50], 0, 214, 128, 2, 13);
  if (g_SystemData.m_vHudItems.Count() <= HUD_HP) g_SystemData.m_vHudItems.resize(HUD_LIVES + 1);
  ScopedSwitch limit(g_SystemData.m_vHudItems[HUD_HP].m_nLimit, 10);
  ScopedSwitch percent(g_SystemData.m_vHudItems[HUD_HP].m_bLimitPercent, 0);

  cChara c;
  c.m_nGfxW = c.m_nGfxH = 32;
  c.m_rcScreen.m_nLeft = 10;  // centre 26: the gauge from x = 1
  c.m_rcScreen.m_nTop = 20;   // HP at y = 20 - 7 + 4 = 17
  c.m_Def.m_nMaxHp = 100;
  c.m_nHp = 40;
  c.m_HpGauge.m_nShowFrames = 70;
  c.m_HpGauge.m_nBarWidth = 20;
  c.m_HpGauge.m_dDelta = -5;  // a loss of 5 bar pixels
  c.m_HpGauge.m_dDeltaStep = -5.0 / 60;
  c.DrawHpGauge(&target);
  EXPECT_EQ(At(1, 17), Colour(11));
  EXPECT_EQ(At(20, 18), Colour(11));
  EXPECT_EQ(At(21, 17), Colour(13));  // the loss after the bar's end
  EXPECT_EQ(At(25, 17), Colour(13));
  EXPECT_EQ(At(26, 17), Colour(10));
  EXPECT_EQ(At(50, 17), Colour(10));
  EXPECT_EQ(At(51, 17), Colour(1));
  EXPECT_EQ(At(1, 19), Colour(1));
  EXPECT_EQ(c.m_HpGauge.m_nShowFrames, 69);
  EXPECT_DOUBLE_EQ(c.m_HpGauge.m_dDelta, -5 + 5.0 / 60);

  // A gain shows at the bar's end; at the warning limit the bar turns.
  DDFillSurface(&target, 1);
  c.m_nHp = 10;
  c.m_HpGauge.m_dDelta = 5;
  c.m_HpGauge.m_nShowFrames = 60;
  c.DrawHpGauge(&target);
  EXPECT_EQ(At(1, 17), Colour(12));
  EXPECT_EQ(At(15, 17), Colour(12));
  EXPECT_EQ(At(16, 17), Colour(13));
  EXPECT_EQ(At(20, 17), Colour(13));
  EXPECT_EQ(At(21, 17), Colour(10));
  EXPECT_EQ(c.m_HpGauge.m_dDelta, 0);  // below 60 frames the change is gone

  // Not shown once the frames have run out or the character is dead.
  DDFillSurface(&target, 1);
  c.m_HpGauge.m_nShowFrames = 0;
  c.DrawHpGauge(&target);
  c.m_HpGauge.m_nShowFrames = 5;
  c.m_bDead = 1;
  c.DrawHpGauge(&target);
  EXPECT_EQ(At(1, 17), Colour(1));
  EXPECT_EQ(c.m_HpGauge.m_nShowFrames, 5);
}

TEST_F(Drawing, ShortGaugeSheetsUseTheOlderRows) {
  Sheet(50, 128, 200, 10);  // rows from 128, 16 apart
  DDBoxFill(&g_Surfaces[50], 64, 144, 64, 2, 11);  // the SP column's bar row
  cChara c;
  c.m_nGfxW = c.m_nGfxH = 32;
  c.m_rcScreen.m_nLeft = 10;
  c.m_rcScreen.m_nTop = 20;  // SP at y = 13
  c.m_Def.m_nMaxSp = 100;
  c.m_nSp = 100;
  c.m_SpGauge.m_nShowFrames = 10;
  c.m_SpGauge.m_nBarWidth = 8;
  c.DrawSpGauge(&target);
  EXPECT_EQ(At(1, 13), Colour(11));
  EXPECT_EQ(At(9, 13), Colour(10));
}

TEST_F(Drawing, PlainCharacterWithoutAnEffectPlayer) {
  Sheet(4, 480, 64, 20);
  DDBoxFill(&g_Surfaces[4], 32, 32, 32, 32, 21);  // graphic 1, row 1
  Sheet(5, 480, 64, 20);
  testkit::cTestWorld world(FloorPlan());
  world.m_ScrollX.m_dPos = 320;
  world.m_ScrollY.m_dPos = 320;
  cChara c;
  c.Setup(1, 1, 0, 1, 1, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
  c.m_Def.m_sFrame = 1;  // base row
  c.m_Def.m_cSheet = 1;
  c.m_Def.m_cFlying = 0;
  c.m_Def.m_cInvincible = 0;
  c.m_rcPos.m_dLeft = 330;
  c.m_rcPos.m_dTop = 340;
  c.m_nEffect = 3;  // no player: the effect is dropped and the frame drawn plainly
  iCharaEffectPlayer* const player = g_pCharaEffectPlayer;
  g_pCharaEffectPlayer = nullptr;
  c.DrawWithEffect(&target, true);
  g_pCharaEffectPlayer = player;
  EXPECT_EQ(c.m_nEffect, 0);
  EXPECT_EQ(At(10, 20), Colour(21));
  EXPECT_EQ(At(41, 51), Colour(21));
  EXPECT_EQ(At(42, 20), Colour(1));
  // Hidden characters only advance their effect.
  DDFillSurface(&target, 1);
  c.m_bHidden = 1;
  c.DrawWithEffect(&target, false);
  EXPECT_EQ(At(10, 20), Colour(1));
}
