// The scroll axes, the drawing variant and graphic rows, and the vanishing
// display without an effect player.
#include "app/scene/palette_anim.h"
#include "database/database.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects_fixture.h"
#include "project/stage_globals.h"

using namespace objects_test;

// The world is built with four sub-steps a frame, which the speed check further down divides by.
// The axis itself is filled by hand and belongs to no stage.
TEST(ScrollAxis, ClampAdvanceSpeedAndLimits) {
  testkit::cTestWorld world(FloorPlan(4));  // n = 4
  cScrollAxis a;
  a.m_nViewSize = 640;
  a.m_nOrigin = 320;
  a.m_nEnd = 1600;
  a.SetLimits(0, 0, 0, 0);
  EXPECT_EQ(a.m_nLower, 320);
  EXPECT_EQ(a.m_nUpper, 1600);
  // Limits count 32-pixel blocks from the origin, the upper block included: 320 + 2 x 32 = 384 and
  // 320 + (29 + 1) x 32 = 1280.
  a.SetLimits(2, 29, 1, 1);
  EXPECT_EQ(a.m_nLower, 384);
  EXPECT_EQ(a.m_nUpper, 1280);
  a.SetLimits(20, 3, 1, 1);  // an upper limit below the lower one is raised to it
  EXPECT_EQ(a.m_nUpper, a.m_nLower);

  a.SetLimits(0, 0, 0, 0);
  struct Row {
    double in, out;
    int atLimit;
  } rows[] = {{300, 320, 1}, {320, 320, 1}, {500, 500, 0}, {959.5, 959.5, 0}, {960, 960, 1}, {2000, 960, 1}};
  // The position is the view's near edge, so it stops at 1600 - 640 = 960. Landing exactly on
  // either end already counts as being at the limit, while 959.5 does not.
  for (const Row& r : rows) {
    a.m_dPos = r.in;
    a.Clamp();
    EXPECT_DOUBLE_EQ(a.m_dPos, r.out) << r.in;
    EXPECT_EQ(a.m_bAtLimit, r.atLimit) << r.in;
  }
  // A view wider than the limits stays at the lower limit.
  a.m_nUpper = 600;
  a.m_dPos = 500;
  a.Clamp();
  EXPECT_DOUBLE_EQ(a.m_dPos, 320);

  a.SetLimits(0, 0, 0, 0);
  // The speed is given in tenths of a pixel a frame: 20 / 10 / 4 = 0.5, which one Advance adds to
  // the position.
  a.SetSpeed(1, 20);  // 2 pixels a frame over 4 sub-steps
  EXPECT_DOUBLE_EQ(a.m_dSpeed, 0.5);
  EXPECT_EQ(a.m_bAuto, 1);
  a.m_dPos = 500;
  a.Advance();
  EXPECT_DOUBLE_EQ(a.m_dPos, 500.5);
  EXPECT_TRUE(a.IsRunning());
  a.SetSpeed(0, 20);
  EXPECT_EQ(a.m_dSpeed, 0);
  EXPECT_EQ(a.m_bAuto, 0);
  EXPECT_FALSE(a.IsRunning());
}

TEST(DrawVariant, FullColourDirect3DPicksTheFirstSurfaces) {
  const DDSETTINGS saved = DDSet;
  ScopedSwitch colour(g_SystemData.m_nColourMode, 1);
  DDSet.bD3D = 1;
  // The mark surface is chosen when this runs, so each change of the settings is followed by
  // another call.
  SelectStageSurfaces();
  EXPECT_TRUE(FullColourDrawing());
  EXPECT_EQ(g_StageDraw.m_nMark, 43);
  EXPECT_EQ(SurfaceVariant(4, true), 5);

  g_SystemData.m_nColourMode = 0;  // Direct3D without full colour
  SelectStageSurfaces();
  EXPECT_FALSE(FullColourDrawing());
  EXPECT_EQ(g_StageDraw.m_nMark, 44);
  EXPECT_EQ(SurfaceVariant(4, true), 5);  // the second variant is not loaded
  // A size alone makes entry 23 count as loaded, so it now wins over the fallback 5. It goes back
  // to zero below because the table is global.
  g_Surfaces[23].nWidth = g_Surfaces[23].nHeight = 32;
  EXPECT_EQ(SurfaceVariant(4, true), 23);
  EXPECT_EQ(SurfaceVariant(40, false), 40);  // items have none
  g_Surfaces[23].nWidth = g_Surfaces[23].nHeight = 0;
  DDSet = saved;
  SelectStageSurfaces();
}

TEST(DrawVariant, GraphicRowsAddTheSetsOffsetsAndTheInvincibleColour) {
  const DDSETTINGS saved = DDSet;
  cChara c;
  c.m_Def.m_sFrame = 2;
  c.m_Def.m_sAnimeSet = 0;
  const cAnimeSet& set = g_Database.m_vAnimeSet.At(0);
  cGraphicSrc src;
  // Set beforehand so that the check shows the call clears a stale colour flag.
  src.m_bColour = 1;
  c.m_Def.m_cFlying = 0;
  EXPECT_EQ(c.GraphicRowOffset(src), 2);
  EXPECT_EQ(src.m_bColour, 0);
  c.m_Def.m_cFlying = 3;
  c.m_Def.m_cBlockChara = 1;
  c.m_Def.m_cInvincible = 2;
  c.m_Def.m_cInvDisplay = 3;
  EXPECT_EQ(c.GraphicRowOffset(src), 2 + set.m_nOffsetA + set.m_nOffsetB + set.m_nOffsetC);
  EXPECT_EQ(src.m_bColour, 0);  // DirectDraw
  DDSet.bD3D = 1;
  {
    ScopedSwitch option(g_SystemData.m_nOption287, 1);
    // Entry 3 matches m_cInvDisplay. The colour is taken only with Direct3D and the option both
    // on, and display 0 switches it off again.
    g_AnimColorTable[3].dwColor = 0x80FF0000u;
    c.GraphicRowOffset(src);
    EXPECT_EQ(src.m_bColour, 1);
    EXPECT_EQ(src.m_dwColour, 0x80FF0000u);
    c.m_Def.m_cInvDisplay = 0;
    c.GraphicRowOffset(src);
    EXPECT_EQ(src.m_bColour, 0);
  }
  DDSet = saved;
}

TEST(Vanish, WithoutAnEffectEnemiesFinishAtOnceOthersAfterASecond) {
  testkit::cWorldPlan plan = FloorPlan();
  plan.frameRate = 3;
  testkit::cTestWorld world(plan);
  cChara enemy, friendly;
  enemy.m_nSide = 1;
  friendly.m_nSide = 0;
  enemy.m_bHidden = friendly.m_bHidden = 1;  // nothing to draw
  EXPECT_EQ(enemy.DrawVanishing(nullptr, false), 1);
  std::vector<int> done;
  // With a frame rate of 3, calls one to three return 0 and the fourth, counting 4 > 3, returns 1.
  for (int f = 0; f < 5; ++f) done.push_back(friendly.DrawVanishing(nullptr, false));
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 1, 1}));  // the count must exceed the frame rate
  EXPECT_EQ(friendly.DrawVanishing(nullptr, true), 1);
  // Five calls were counted; the one passing true reported the end without adding to the count.
  EXPECT_EQ(friendly.m_nVanishFrames, 5);
}
