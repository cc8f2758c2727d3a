// Conditions: the comparison and percentage tables, condition lists and
// their latch, each condition kind with empty slots and negation, and the
// distance bands and circle with their switches.
#include <climits>

#include "app/scene/scene_mgr.h"
#include "database/flow_services.h"
#include "flow_fixture.h"
#include "objects/cmd/status_table.h"
#include "objects/flow/compare.h"
#include "objects/flow/cond_check.h"
#include "objects/flow/distance_range.h"
#include "project/progress_globals.h"
#include "tools/builder/project/flow_builder.h"

using namespace objects_test;
using namespace flow_test;

// The rows pin operators 0 to 7 as equal, not equal, at least, at most, greater, less, divisible
// and not divisible. A zero divisor counts as divisible, so 5 and 0 give true for 6 and false for
// 7. INT_MIN with -1 needs its own rows because a plain remainder overflows there. Operators
// outside the range, 8 and -1, give false even for equal values.
TEST(Compare, ValueTable) {
  struct Case {
    int32_t v, a;
    int op;
    bool want;
  } cases[] = {
      {3, 3, 0, true},    {3, 4, 0, false},   {3, 4, 1, true},     {4, 4, 2, true},  {3, 4, 2, false},
      {4, 4, 3, true},    {5, 4, 3, false},   {5, 4, 4, true},     {4, 4, 4, false}, {3, 4, 5, true},
      {-7, 7, 6, true},   {5, 0, 6, true},    {7, 3, 6, false},    {-9, 3, 6, true}, {5, 0, 7, false},
      {7, 3, 7, true},    {9, -3, 7, false},  {INT_MIN, -1, 6, true}, {INT_MIN, -1, 7, false},
      {INT_MIN, 2, 6, true}, {INT_MIN, INT_MIN, 6, true}, {3, 3, 8, false}, {3, 3, -1, false},
  };
  for (const Case& k : cases) EXPECT_EQ(CompareValue(k.v, k.a, k.op), k.want) << k.v << " " << k.a << " " << k.op;
}

// Halves round away from zero: 5 at 50 percent is 2.5 and gives 3, -5 gives -3, while 14 at 10
// percent is 1.4 and gives 1. Products too large for 32 bits stop at INT_MAX or INT_MIN instead of
// wrapping.
TEST(Compare, PercentTable) {
  struct Case {
    int32_t a, b, want;
  } cases[] = {{200, 50, 100}, {5, 50, 3}, {-5, 50, -3}, {5, -50, -3}, {15, 10, 2}, {14, 10, 1},
               {0, 77, 0},     {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX, INT_MIN}};
  for (const Case& k : cases) EXPECT_EQ(PercentOf(k.a, k.b), k.want) << k.a << " " << k.b;
}

namespace {

cCond VarCond(int kind, int number, int value, int op) { return builder::VarCompares(kind, number, value, op); }

// The value travels in the 16-bit number field and the rest in 8-bit fields, so table values must
// fit those widths. Kind 5 compares the value; the kind 6 rows below pass 0 for it.
cCond StateCond(int kind, int subject, int item, int value, int op) {
  cCond c;
  c.m_cKind = static_cast<int8_t>(kind);
  c.m_cSubject = static_cast<int8_t>(subject);
  c.m_cItem = static_cast<int8_t>(item);
  c.m_sNumber = static_cast<int16_t>(value);
  c.m_cOperator = static_cast<int8_t>(op);
  return c;
}

}  // namespace

TEST(Cond, ListsAndVariableKinds) {
  testkit::cTestWorld world(FloorPlan(1));
  cNpc& ch = AddAwake(world, Walker(), 3, 3);
  cVector<int32_t> saved = g_Progress.m_vVars;
  g_Progress.m_vVars.assign(100, 0);
  g_Progress.m_vVars[7] = 12;
  world.m_vStageVars[999] = -4;
  ch.m_vVars[8] = 6;
  // With the variables set above, these hold as 12 equals 12, -4 is less than -3, and 6 is
  // divisible by 3.
  const cCond common = VarCond(1, 7, 12, 0), stage = VarCond(2, 999, -3, 5), own = VarCond(3, 8, 3, 6);
  // The first is the exact opposite of the character condition above, and the second has an
  // unknown kind, which must answer false.
  const cCond bad = VarCond(3, 8, 3, 7), none = VarCond(9, 0, 0, 0);
  for (const cCond& c : {common, stage, own}) EXPECT_TRUE(CheckCond(c, &ch, nullptr));
  EXPECT_FALSE(CheckCond(bad, &ch, nullptr));
  EXPECT_FALSE(CheckCond(none, &ch, nullptr));
  // The same condition held a moment ago; without a character there is no variable to read, so it
  // is false.
  EXPECT_FALSE(CheckCond(own, nullptr, nullptr));
  // The status condition is answered by the status operations: here the
  // character variable (status 0) by its index.
  EXPECT_TRUE(CheckCond(VarCond(4, 8, 6, 0), &ch, nullptr));
  EXPECT_FALSE(CheckCond(VarCond(4, 8, 5, 0), &ch, nullptr));

  // Mode 0 wants every condition to hold and mode 1 at least one, so an empty list is true in the
  // first and false in the second.
  EXPECT_TRUE(CheckCondList({}, 0, &ch, nullptr));
  EXPECT_FALSE(CheckCondList({}, 1, &ch, nullptr));
  // An unknown mode is false even though its single condition holds.
  EXPECT_FALSE(CheckCondList({common}, 2, &ch, nullptr));
  EXPECT_TRUE(CheckCondList({common, stage}, 0, &ch, nullptr));
  EXPECT_FALSE(CheckCondList({common, bad}, 0, &ch, nullptr));
  EXPECT_TRUE(CheckCondList({bad, common}, 1, &ch, nullptr));
  EXPECT_FALSE(CheckCondList({bad, none}, 1, &ch, nullptr));
  g_Progress.m_vVars = saved;
}

TEST(Cond, FlowConditionsLatchOnce) {
  testkit::cTestWorld world(FloorPlan(1));
  cFlow f = FlowOf(7, {Cmd(1, 0)});
  f.m_vCond.push_back(builder::StageVarIs(1, 1));
  // The two flows differ in the latch setting alone, so any difference between their states below
  // comes from it.
  cFlow g = f;
  g.m_cCondOnce = 1;
  cNpc& ch = AddAwake(world, WithFlows(Walker(), {f, g}), 3, 3);
  // A failed check must not latch: this same state has to turn true once the variable is set.
  EXPECT_FALSE(CheckFlowConds(ch.m_vFlowStates[1], &ch));
  world.m_vStageVars[1] = 1;
  EXPECT_TRUE(CheckFlowConds(ch.m_vFlowStates[0], &ch));
  EXPECT_TRUE(CheckFlowConds(ch.m_vFlowStates[1], &ch));
  world.m_vStageVars[1] = 0;
  // The variable is 0 again. The plain flow follows it back to false, while the latched one keeps
  // the success it had at 1.
  EXPECT_FALSE(CheckFlowConds(ch.m_vFlowStates[0], &ch));
  EXPECT_TRUE(CheckFlowConds(ch.m_vFlowStates[1], &ch));
}

TEST(Cond, StatusTwoReadsFlagsOfSelfTargetsAndTheScroll) {
  testkit::cTestWorld world(FloorPlan(1));
  cNpc& ch = AddAwake(world, Walker(), 3, 3);
  cNpc& t = AddAwake(world, Walker(), 6, 3);
  ch.m_Def.m_cFlying = 2;
  t.m_Def.m_cScale = 3;
  // Index 1 is subject 2 in the table; subjects 1 and 3 stay empty and must answer false.
  ch.SetTarget(1, &t, 1);
  // The speed values of the play stage, whether the axis scrolls or not.
  SetScrollSpeedValue(SST_SCROLL_X, 25);
  SetScrollSpeedValue(SST_SCROLL_Y, -7);
  struct Case {
    int subject, item, value, op;
    bool want;
  } cases[] = {
      {0, 3, 2, 0, true},  {0, 3, 1, 2, true},  {2, 5, 3, 0, true},  {1, 5, 3, 0, false}, {3, 5, 1, 2, false},
      {5, 0, 25, 0, true}, {5, 1, -7, 0, true}, {5, 2, 0, 0, false}, {0, 0, 0, 0, false}, {0, 9, 0, 0, false},
      {0, 3, 2, 9, false},
  };
  // Item 3 reads the flying value and item 5 the scale; subject 5 reads the scroll speeds, item 0
  // across and item 1 down. Unknown items are false rather than read as 0: subject 0 with item 0
  // compares equal to 0 and still fails. The last row has a matching value but an unknown
  // operator.
  for (const Case& k : cases)
    EXPECT_EQ(CheckCond(StateCond(5, k.subject, k.item, k.value, k.op), &ch, nullptr), k.want)
        << k.subject << " " << k.item << " " << k.value;
}

TEST(Cond, StatusThreeWithEmptySlotsAndNegation) {
  testkit::cTestWorld world(FloorPlan(1));
  AddCellHero(world, builder::HeroDef(), 0, 8);
  cNpc& ch = AddAwake(world, Walker(), 3, 3);
  cNpc& t = AddAwake(world, Walker(), 6, 3);
  ch.m_nFacing = 0;
  t.m_nFacing = 1;
  ch.SetTarget(0, &t, 1);
  ch.m_bAirborne = 1;
  t.m_bAirborne = 0;
  t.m_bRising = 0;
  struct Case {
    int subject, item, op;
    bool want;
  } cases[] = {
      {0, 0, 0, true},  {0, 1, 0, false}, {0, 1, 1, true},  {1, 1, 0, true},  {0, 2, 0, false}, {1, 2, 0, true},
      {0, 4, 0, true},  {1, 4, 0, true},  {2, 4, 0, false}, {2, 4, 1, true},  {2, 0, 1, false}, {2, 3, 1, false},
      {0, 7, 0, false}, {0, 7, 1, false}, {1, 0, 5, false},
  };
  // Operator 1 negates the answer, but only where there is one. On the empty slot of subject 2,
  // item 4 (being present) negates to true, while facing stays false either way. Unknown item 7 is
  // likewise false in both forms. Operator 5 is no negation: the target faces right, so a negated
  // item 0 would have been true.
  for (const Case& k : cases)
    EXPECT_EQ(CheckCond(StateCond(6, k.subject, k.item, 0, k.op), &ch, nullptr), k.want)
        << k.subject << " " << k.item << " " << k.op;
  // Riding counts as standing; a flying definition never stands.
  ch.m_pRide = &t;
  EXPECT_TRUE(CheckCond(StateCond(6, 0, 2, 0, 0), &ch, nullptr));
  ch.m_Def.m_cFlying = 1;
  EXPECT_FALSE(CheckCond(StateCond(6, 0, 2, 0, 0), &ch, nullptr));
  ch.m_pRide = nullptr;
  // The slot still points at the target, yet a dead one no longer counts as present.
  t.m_bDead = 1;
  EXPECT_FALSE(CheckCond(StateCond(6, 1, 4, 0, 0), &ch, nullptr));
}

// The subject starts at 100 and is 32 long, so its centre is 116. An extent counts from the body's
// edge: 10 on both sides gives 90 to 142. The last argument matters for a zero extent: with 1 that
// side ends at the body's edge, with 0 at the centre. So 0 and 20 with flag 0 give 116 to 152.
// Length 33 halves to 16, hence 132.
TEST(Distance, RangeAroundCentreAndAxis) {
  int lo, hi;
  RangeAroundCentre(&lo, &hi, 100, 32, 10, 10, 1);
  EXPECT_EQ(lo, 90);
  EXPECT_EQ(hi, 142);
  RangeAroundCentre(&lo, &hi, 100, 32, 0, 20, 0);
  EXPECT_EQ(lo, 116);
  EXPECT_EQ(hi, 152);
  RangeAroundCentre(&lo, &hi, 100, 33, 0, 0, 1);
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 132);
  RangeAroundCentre(&lo, &hi, 100, 32, 0, 0, 0);
  EXPECT_EQ(lo, 116);
  EXPECT_EQ(hi, 116);
}

TEST(Distance, VerticalFarEdgeFollowsTheBodyUnlessOldSwitch) {
  cStageObj other;
  other.m_rcPos = {0, 200, 31, 231};
  other.m_nGfxH = 32;
  // Subject range [100, 150]; other's screen span [152 + 4, 190 - 4] with
  // offset 4; its body reaches the bottom of its cell, so the far end stays
  // at 190 unless Compat733.
  {
    ScopedSwitch sw(g_SystemData.Compat733, 0);
    // The offset alone decides these two: -4 moves the near edge from 152 to 148, inside the range
    // ending at 150, and 4 moves it to 156, outside.
    EXPECT_TRUE(AxisInRange(100, 50, 152, 190, -4, 0, 0, 1, 1, other));
    EXPECT_FALSE(AxisInRange(100, 50, 152, 190, 4, 0, 0, 1, 1, other));
  }
  other.m_rcPos = {0, 200, 31, 220};  // a short body: pulled in
  {
    ScopedSwitch sw(g_SystemData.Compat733, 0);
    // The near edge decides again: 140 becomes 144, inside 150, and 160 becomes 164, outside.
    EXPECT_TRUE(AxisInRange(100, 50, 140, 190, 4, 0, 0, 1, 1, other));
    EXPECT_FALSE(AxisInRange(100, 50, 160, 190, 4, 0, 0, 1, 1, other));
  }
  other.m_rcPos = {0, 200, 31, 231};
  {
    // The far edge matters when the span lies above the range.
    ScopedSwitch sw(g_SystemData.Compat733, 0);
    // The range is now 200 to 250. Left at 202 the far edge still reaches it; pulled in by 4 under
    // the old switch it ends at 198 and misses.
    EXPECT_TRUE(AxisInRange(200, 50, 150, 202, 4, 0, 0, 1, 1, other));
    ScopedSwitch old(g_SystemData.Compat733, 1);
    EXPECT_FALSE(AxisInRange(200, 50, 150, 202, 4, 0, 0, 1, 1, other));
  }
}

TEST(Distance, BandsAndCircleAroundTheSubject) {
  testkit::cTestWorld world(FloorPlan(1));
  cHero& hero = AddCellHero(world, builder::HeroDef(), 10, 5);
  cNpc& ch = AddAwake(world, Walker(), 5, 5);
  // Hero 5 blocks (160 px) to the right: its body box [160 + x, ...].
  ch.m_nFacing = 1;
  struct Case {
    int shape, halfBlocks, extra, op;
    bool want;
  } cases[] = {
      {0, 8, 0, 0, true},   {0, 7, 0, 0, false}, {0, 7, 0, 1, true},  {0, 7, 16, 0, true}, {1, 8, 0, 0, true},
      {2, 8, 0, 0, false},  {2, 8, 0, 1, true},  {3, 1, 0, 0, true},  {6, 10, 0, 0, true}, {6, 9, 15, 0, false},
      {6, 9, 16, 0, true},  {9, 50, 0, 0, false}, {0, 8, 0, 2, false},
  };
  // A half block is 16 pixels. The hero starts 160 pixels from the subject's left edge, so 128
  // past its 32-pixel body: 8 half blocks reach it, 7 do not, and 7 plus 16 extra pixels do. The
  // circle measures between centres and includes its rim: 160 is inside, 9 half blocks plus 15
  // make 159 and fail. Operator 1 negates, while operator 2 and shape 9 are false outright.
  for (const Case& k : cases) {
    cCond c = builder::HeroWithin(k.halfBlocks, static_cast<builder::eDistanceShape>(k.shape));
    c.m_sRightNumber = static_cast<int16_t>(k.extra);
    c.m_cOperator = static_cast<int8_t>(k.op);
    EXPECT_EQ(CheckCond(c, &ch, nullptr), k.want) << k.shape << " " << k.halfBlocks << " " << k.extra;
  }
  // Nothing moved; turning round swaps front and behind, so the hero on the right is now behind.
  ch.m_nFacing = 0;
  EXPECT_FALSE(CheckCond(builder::HeroWithin(8, builder::kInFront), &ch, nullptr));
  EXPECT_TRUE(CheckCond(builder::HeroWithin(8, builder::kBehind), &ch, nullptr));
  // Target slots: empty or a bad subject is false.
  cCond t = builder::HeroWithin(50);
  // Fifty half blocks are 800 pixels, so distance cannot fail here and only the subject decides.
  t.m_cSubject = 2;
  EXPECT_FALSE(CheckCond(t, &ch, nullptr));
  ch.SetTarget(1, &hero, 1);
  EXPECT_TRUE(CheckCond(t, &ch, nullptr));
  t.m_cSubject = 6;
  EXPECT_FALSE(CheckCond(t, &ch, nullptr));
}

TEST(Distance, OtherScreenRectRefreshedUnlessOldSwitchOrOldReplay) {
  testkit::cTestWorld world(FloorPlan(1));
  cHero& hero = AddCellHero(world, builder::HeroDef(), 10, 5);
  cNpc& ch = AddAwake(world, Walker(), 5, 5);
  const cCond near = builder::HeroWithin(8);
  // The hero moved away without its screen rectangle being refreshed.
  hero.m_rcPos.m_dLeft += 400;
  hero.RefreshRectX();
  // False shows that the check refreshed the screen rectangle itself. That uses up the stale
  // state, so the lines below bring the hero back, refresh there, and move it off once more.
  EXPECT_FALSE(CheckCond(near, &ch, nullptr));
  hero.m_rcPos.m_dLeft -= 400;
  hero.RefreshRectX();
  hero.UpdateScreenRect();
  hero.m_rcPos.m_dLeft += 400;
  {
    ScopedSwitch sw(g_SystemData.Compat782, 1);
    // True comes from the old rectangle, still near the subject. It must stay stale for the replay
    // check below as well.
    EXPECT_TRUE(CheckCond(near, &ch, nullptr));
  }
  cFlowServices saved = g_FlowServices;
  const int savedMode = g_SceneMgr.m_nGameMode;
  g_SceneMgr.m_nGameMode = GAME_MODE_REPLAY;
  g_FlowServices.ReplayDataVersion = [] { return 781; };
  EXPECT_TRUE(CheckCond(near, &ch, nullptr));
  g_FlowServices.ReplayDataVersion = [] { return 782; };
  // This check has to come last, since it refreshes the rectangle. Version 782 behaves like normal
  // play, 781 like the old switch.
  EXPECT_FALSE(CheckCond(near, &ch, nullptr));
  g_FlowServices = saved;
  g_SceneMgr.m_nGameMode = savedMode;
}
