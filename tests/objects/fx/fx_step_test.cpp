// Character and screen effects over time: the value moved from start to end
// per frame, the play modes with and without the loop flag, counting time when
// start equals end, a running time of 0, and the reversed tables.
#include <gtest/gtest.h>

#include "app/startup/start_state.h"
#include "database/fx_params.h"
#include "fx_fixture.h"
#include "objects/world/object_services.h"

using namespace objects_test;

namespace {

// Frames until Step reports the end (at most `limit`; limit + 1 when it never does).
int FramesToEnd(cCharaEffect& e, int limit = 1000) {
  for (int n = 1; n <= limit; ++n)
    if (e.Step()) return n;
  return limit + 1;
}

TEST(CharaFxStep, ForwardReversedAndBackAndForth) {
  // 破裂, time 5 (30 frames), 0 to 30: one pixel a frame.
  UseEffects({{1, {5, 0, 30, 0, 0}}});
  cCharaEffect e;
  e.Start(1, 0, 0);
  EXPECT_EQ(e.m_dValue, 0);
  EXPECT_DOUBLE_EQ(e.m_dStep, 1.0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(e.Step(), 0);
  EXPECT_DOUBLE_EQ(e.m_dValue, 10);
  EXPECT_EQ(FramesToEnd(e), 21);  // ends on the frame it passes 30 (31 in all)

  e.Start(1, 1, 0);  // 30 down to 0
  EXPECT_EQ(e.m_dValue, 30);
  EXPECT_EQ(e.m_nDirection, 1);
  EXPECT_EQ(FramesToEnd(e), 31);

  e.Start(1, 2, 0);  // 0 up to 30, then 30 down to 0, then the end
  for (int i = 0; i < 31; ++i) ASSERT_EQ(e.Step(), 0);
  EXPECT_EQ(e.m_nDirection, 1);
  EXPECT_EQ(e.m_dValue, 30);
  EXPECT_EQ(FramesToEnd(e), 31);
}

TEST(CharaFxStep, LoopFlagRepeatsEachMode) {
  UseEffects({{1, {5, 0, 30, 0, 0}}});
  for (int mode : {0, 1, 2}) {
    cCharaEffect e;
    e.Start(1, mode, 1);
    const int first = static_cast<int>(e.m_dValue);
    EXPECT_EQ(FramesToEnd(e, 200), 201) << mode;
    // 200 frames = six rounds of 31 frames and 14 more.
    const int direction = mode == 2 ? 6 % 2 : (mode == 1 ? 1 : 0);
    EXPECT_EQ(e.m_nDirection, direction) << mode;
    EXPECT_DOUBLE_EQ(e.m_dValue, direction ? 30 - 14 : 14) << mode << " from " << first;
  }
}

TEST(CharaFxStep, EqualStartAndEndCountTheTime) {
  // 回転A from 90 to 90 for 0.5 s; 点滅 and 半透明 count their time anyway.
  UseEffects({{7, {5, 90, 90, 0, 0}}, {6, {1, 2, 0, 0, 0}}, {14, {1, 9999, 0, 0, 0}}});
  cCharaEffect e;
  e.Start(1, 0, 0);
  EXPECT_TRUE(e.CountsTime());
  EXPECT_EQ(e.m_dValue, 90);
  EXPECT_EQ(FramesToEnd(e), 31);  // elapsed 31/6 > 5
  for (int index : {2, 3}) {
    e.Start(index, 0, 0);
    EXPECT_EQ(FramesToEnd(e), 7) << index;  // 7/6 > 1
  }
}

TEST(CharaFxStep, TimeZeroEndsOnTheFirstStepAtTheStartValue) {
  UseEffects({{1, {0, 0, 32, 0, 0}}, {6, {0, 2, 0, 0, 0}}, {11, {-5, 64, 32, 0, 0}}, {7, {0, 5, 5, 0, 0}}});
  for (int index = 1; index <= 4; ++index) {
    cCharaEffect e;
    e.Start(index, 0, 0);
    EXPECT_TRUE(std::isfinite(e.m_dStep)) << index;
    const double start = e.m_dValue;
    EXPECT_EQ(e.Step(), 1) << index;
    EXPECT_EQ(start, index == 3 ? 64 : (index == 4 ? 5 : 0)) << index;
  }
}

TEST(CharaFxStep, ReversedTableExchangesStartAndEnd) {
  std::vector<FxDef> defs;
  for (int kind = 1; kind <= 16; ++kind) defs.push_back({kind, {10, 3, 7, 4, 2}});
  UseEffects(defs);
  for (int kind = 1; kind <= 16; ++kind) {
    const cCharaEffect& rev = g_CharaEffectTableB.At(kind);
    const bool interval = kind == 6 || kind == 14;
    EXPECT_EQ(rev.m_nParam[1], interval ? 3 : 7) << kind;
    EXPECT_EQ(rev.m_nParam[2], interval ? 7 : 3) << kind;
    EXPECT_EQ(rev.m_nParam[3], 4) << kind;
    EXPECT_EQ(g_CharaEffectTableA.At(kind).m_nParam[1], 3) << kind;
    if (!interval) { EXPECT_EQ(rev.m_dValue, 7) << kind; }
  }
}

TEST(ScrFxStep, ReversedTableByKind) {
  std::vector<FxDef> defs;
  for (int kind = 1; kind <= 13; ++kind) defs.push_back({kind, {10, 1, 2, 3, 4}});
  UseEffects({}, defs);
  struct Row {
    int kind;
    std::array<int, 4> rev;  // parameters 2 to 5 of the reversed entry
  };
  const Row rows[] = {
      {1, {3, 4, 1, 2}}, {2, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}}, {4, {2, 1, 3, 4}},  {5, {2, 1, 3, 4}},
      {6, {2, 1, 3, 4}}, {7, {2, 1, 3, 4}}, {8, {1, 2, 3, 4}}, {9, {2, 1, 3, 4}},  {10, {2, 1, 3, 4}},
      {11, {2, 1, 3, 4}}, {12, {2, 1, 3, 4}}, {13, {2, 1, 3, 4}},
  };
  for (const Row& r : rows)
    for (int p = 0; p < 4; ++p) EXPECT_EQ(g_ScrEffectTableB.At(r.kind).m_nParam[p + 1], r.rev[p]) << r.kind << " " << p;
  // 移動 keeps its start point: the end point once reversed.
  EXPECT_EQ(g_ScrEffectTableA.At(1).m_nPosX, 1);
  EXPECT_EQ(g_ScrEffectTableB.At(1).m_nPosX, 3);
}

TEST(ScrFxStep, StepsByTheCallersValues) {
  // 分割（横） 0 to 640 in 1 s: 640/60 per frame; 振動 counts time; 拡大 100 to 100 counts time.
  UseEffects({}, {{4, {10, 0, 640, 15, 0}}, {2, {1, 4, 4, 0, 0}}, {11, {1, 100, 100, 0, 0}}});
  cScreenEffect e;
  e.Start(1, 0, 0);
  int n = 1;
  while (!e.Step(0, 640, e.m_dStep) && n < 1000) ++n;
  EXPECT_EQ(n, 61);  // trunc(current) passes 640 on frame 61
  e.Start(1, 2, 1);  // back and forth without end
  for (int i = 0; i < 500; ++i) ASSERT_EQ(e.Step(e.m_nStart, e.m_nEnd, e.m_dStep), 0);
  e.Start(2, 0, 0);
  EXPECT_FALSE(e.m_bCountTime);
  n = 1;
  while (!e.Step(0, e.m_nParam[0], e.m_dStep) && n < 1000) ++n;
  EXPECT_EQ(n, 12);  // trunc(11/6) = 1 is still at most 1
  e.Start(3, 0, 0);
  EXPECT_TRUE(e.m_bCountTime);
  n = 1;
  while (!e.Step(100, 100, e.m_dStep) && n < 1000) ++n;
  EXPECT_EQ(n, 7);
}

TEST(FxParams, TablesAndTheOldVersionDefaults) {
  EXPECT_STREQ(g_CharaFxParams[4][4].m_strLabel, "波の粗さ(dot)");
  EXPECT_EQ(g_CharaFxParams[4][4].m_nDefault, 2);
  EXPECT_EQ(g_CharaFxParams[10][3].m_nDefault, 2);
  EXPECT_EQ(g_ScrFxParams[6][4].m_nDefault, 8);
  EXPECT_EQ(g_ScrFxParams[7][4].m_nDefault, 10);
  EXPECT_EQ(g_ScrFxParams[10][3].m_nDefault, 8);
  EXPECT_EQ(g_ScrFxParams[12][4].m_nMin, -240);
  EXPECT_STREQ(g_CharaFxParams[0][0].m_strLabel, "");
  EXPECT_EQ(ClampCharaFxParam(2, 3, 0), 2);    // a band count of 0
  EXPECT_EQ(ClampCharaFxParam(15, 1, -3), 1);  // a mosaic strength below 1
  EXPECT_EQ(ClampCharaFxParam(1, 3, -3), -3);  // a parameter 破裂 does not have
}

TEST(FxParams, StartUpPreparesTheTablesThroughTheObjects) {
  InstallObjectServices();
  EXPECT_EQ(g_StartupServices.pCharaFx, &g_CharaEffectTableA);
  EXPECT_EQ(g_StartupServices.pCharaFxRev, &g_CharaEffectTableB);
  EXPECT_EQ(g_StartupServices.pScreenFx, &g_ScrEffectTableA);
  EXPECT_EQ(g_StartupServices.pScreenFxRev, &g_ScrEffectTableB);
}

}  // namespace
