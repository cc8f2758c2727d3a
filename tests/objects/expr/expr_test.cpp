// The expression language: tokenizing, prefixes, precedence, the older
// operator rule, assignments with their ranges and extra effects, every
// message, the fatal paths and the refused texts; MidStr by its rules.
#include <climits>
#include <set>

#include "expr_fixture.h"
#include "foundation/mid_str.h"
#include "objects/cmd/code_cmd.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/expr/expression.h"
#include "objects/chara/hero.h"
#include "objects/world/object_services.h"
#include "objects/cmd/sys_cmd_table.h"
#include "project/global_records.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

using namespace expr_test;
using objects_test::ScopedSwitch;

namespace {

// The value of a text as the code command would see it (no error expected).
int ValueOf(const std::string& text, cChara* chara) {
  ExecExpression("", chara);  // clears the error flag
  const int v = ExpandExpression(text, chara);
  // A non-fatal check, because the ASSERT macros need a function that returns void; the text tells
  // which case failed.
  EXPECT_FALSE(ExprFailed()) << text;
  return v;
}

}  // namespace

// Operators of equal rank run from left to right: 10 - 2 - 3 is 5 and not 11, 100 / 10 / 5 is 2
// and not 50. Arithmetic wraps at 32 bits, so 65536 * 65536 = 2^32 gives 0. Division cuts toward
// zero and a remainder takes the sign of the left operand.
TEST_F(ExprWorld, ValuesByPrecedenceWrappingAndAtoi) {
  g_Progress.m_vVars[12] = 7;
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"3 + 4 * 2", 11},
      {"(3 + 4) * 2", 14},
      {"7 / 2", 3},
      {"-7 % 2", -1},
      {"7 % -2", 1},
      {"-7 / 2", -3},
      {"1 + 2 + 3", 6},
      {"10 - 2 - 3", 5},
      {"100 / 10 / 5", 2},
      {"((2))", 2},
      {"2 * (3 + (4 - 1))", 12},
      {"2 * 1.5", 10},            // "1." is dropped after a token
      {"C12", 7},
      {"C12x", 7},                // the number of a variable is read by atoi
      {"Cx", 0},
      {"12ab", 12},
      {"abc", 0},
      {"-C12", 0},                // a number, not a negated variable
      {"foo(3)", 0},              // an unlisted function reads as a number
      {"2*(3+4)", 2},             // one word: "2*(3+4)" reads as 2
      {"", 0},
      {"()", 0},
      {"  5  ", 5},
      {"2147483647 + 1", INT_MIN},
      {"-2147483648 - 1", INT_MAX},
      {"65536 * 65536", 0},
      {"-2147483648 / -1", INT_MIN},
      {"-2147483648 % -1", 0},
      {"99999999999", INT_MAX},   // atoi saturates
      {"-99999999999", INT_MIN},
      {"my.C12 + 1", 8},
  };
  for (const Case& k : cases) EXPECT_EQ(ValueOf(k.text, m_pSelf), k.want) << k.text;
  // Texts that make little sense, such as "Cx" or "()", still count as 0 without a message.
  EXPECT_TRUE(g_boxes.empty());
}

// ExecExpression returns 1 when the text ran without an error, which does not mean that something
// was stored: "C1=5" also returns 1. Values beyond 999999 in either direction are cut to that
// limit on storing.
TEST_F(ExprWorld, AssignmentsStoreTheClampedValue) {
  EXPECT_EQ(ExecExpression("C1 = 3 + 4 * 2", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[1], 11);
  EXPECT_EQ(ExecExpression("C2 = 5000000", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[2], 999999);
  EXPECT_EQ(ExecExpression("C2 = -5000000", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[2], -999999);
  // No blanks: one word, read and not assigned.
  EXPECT_EQ(ExecExpression("C1=5", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[1], 11);
  // The result of an assignment takes part in what follows.
  EXPECT_EQ(ValueOf("C3 = 4 + 1", m_pSelf), 5);
  // Reads back the 5 that the line before stored in C3 and puts 5 * 2 = 10 into a stage variable;
  // the C variables are in the progress record, the S variables in the world.
  EXPECT_EQ(ExecExpression("S7 = C3 * 2", m_pSelf), 1);
  EXPECT_EQ(m_World->m_vStageVars[7], 10);
  EXPECT_EQ(ExecExpression("fA = 3", m_pSelf), 1);
  EXPECT_EQ(ExecExpression("rB = fA + 1", m_pSelf), 1);
  EXPECT_EQ(m_nFlowVars[0], 3);
  EXPECT_EQ(m_nFlowVars[1], 4);
  // "f" and "r" name the same slots: fA was assigned, and rA reads its 3.
  EXPECT_EQ(ValueOf("rA", m_pSelf), 3);
  // Without a running flow the flow variables fail without a message.
  m_World->m_pCurVars = nullptr;
  // Returns 0 like an error with a message does, so only the empty box list tells the two apart.
  EXPECT_EQ(ExecExpression("fA = 1", m_pSelf), 0);
  EXPECT_TRUE(g_boxes.empty());
}

// With the switch on, a result replaces the left operand and the operator, but the right operand
// stays in the list. In 1 + 2 + 3 the left-over 2 therefore stands next to the second "+", which
// adds 2 + 3. The value of the text is what the last operation gave, not the first word of the
// list.
TEST_F(ExprWorld, OlderOperatorRuleLeavesTheRightOperand) {
  ScopedSwitch old(g_SystemData.Compat752, 1);
  EXPECT_EQ(ValueOf("1 + 2 + 3", m_pSelf), 5);  // [3 2 + 3] -> [3 5 3]
  EXPECT_EQ(ValueOf("2 * 3", m_pSelf), 6);       // one operation is still right
  EXPECT_EQ(ValueOf("2 * 3 * 4", m_pSelf), 12);  // [6 3 * 4] -> [6 12 4]
  EXPECT_EQ(ValueOf("10 - 4 - 1", m_pSelf), 3);  // [6 4 - 1] -> [6 3 1]
  // C1 = 3 + 4 * 2: [C1 = 3 + 8 2] -> [C1 = 11 8 2] -> [11 11 8 2].
  EXPECT_EQ(ExecExpression("C1 = 3 + 4 * 2", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[1], 11);
  // A chain: [C1 = C2 = 5] -> C1 takes C2 (0), then [0 C2 = 5] stores 5 in C2.
  g_Progress.m_vVars[1] = 9;
  EXPECT_EQ(ExecExpression("C1 = C2 = 5", m_pSelf), 1);
  // C1 held 9 before, so 0 proves that it was overwritten with the old value of C2, not skipped.
  EXPECT_EQ(g_Progress.m_vVars[1], 0);
  EXPECT_EQ(g_Progress.m_vVars[2], 5);
  EXPECT_TRUE(g_boxes.empty());
}

// Each text must return 0 and raise exactly one message. Groups are replaced by their values
// before the operators outside them run, which is why the division message for 5 % (2 - 2) quotes
// "5 % 0". A leading "1." is taken as an object prefix and refused, unlike the "1." after a token
// in "2 * 1.5".
TEST_F(ExprWorld, EachMessageFailsTheExpression) {
  struct Case {
    const char* text;
    const char* box;
  } cases[] = {
      {"C1 = (1 + 2", "\")\"が見つかりません！"},
      {"C1 = rand(1, (2)", "\")\"が見つかりません！"},
      {"C1 = rand(1)", "関数 rand の引数が不正です！"},
      {"C1 = rand()", "関数 rand の引数が不正です！"},
      {"C1 = rand(1, 2, 3)", "関数 rand の引数が不正です！"},
      {"1.5", "オブジェクト \"1.\" が認識できません！"},
      {"C1 = tg.x.hp", "オブジェクト \"x.\" が認識できません！"},
      {"C1 = 5 / 0", "0除算が行われました！(C1 = 5 / 0)"},
      {"C1 = 5 % (2 - 2)", "0除算が行われました！(C1 = 5 % 0)"},
      {"5 = 6", "代入先が不正です！"},
      {"C1 = 5 = 6", "代入先が不正です！"},
  };
  for (const Case& k : cases) {
    g_boxes.clear();
    g_Progress.m_vVars[1] = -1;
    EXPECT_EQ(ExecExpression(k.text, m_pSelf), 0) << k.text;
    // Fatal on purpose, since the next check reads the first element.
    ASSERT_EQ(g_boxes.size(), 1u) << k.text;
    EXPECT_EQ(g_boxes[0], k.box);
  }
  // A chain stores its first assignment, then fails; a division by 0 stores
  // nothing.
  g_Progress.m_vVars[1] = -1;
  ExecExpression("C1 = 5 = 6", m_pSelf);
  // The first assignment leaves its value 5 as the left side of the second "=", and a number
  // cannot be assigned to; what was stored is not undone.
  EXPECT_EQ(g_Progress.m_vVars[1], 5);
  g_Progress.m_vVars[1] = -1;
  ExecExpression("C1 = 5 / 0", m_pSelf);
  EXPECT_EQ(g_Progress.m_vVars[1], -1);
  // A failing group still lets the rest run with 0 in its place.
  g_boxes.clear();
  // The failed group counts as 0, so 0 + 4 is stored, yet the error is remembered and the whole
  // text returns 0.
  EXPECT_EQ(ExecExpression("C2 = (1 / 0) + 4", m_pSelf), 0);
  EXPECT_EQ(g_Progress.m_vVars[2], 4);
  EXPECT_FALSE(QuitAsked());
}

// Both ends are included and may be given in either order. If the draws are even, the chance that
// 200 of them miss one of the five values is about 5 * 0.8^200, far too small to matter.
TEST_F(ExprWorld, RandDrawsBetweenItsArgumentsInEitherOrder) {
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(ExecExpression("C1 = rand(5, 1)", m_pSelf), 1);
    seen.insert(g_Progress.m_vVars[1]);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  // Equal bounds leave one possible value, so nested groups and calls can be checked exactly: 3 +
  // 2 = 5 here, and 10 - 4 = 6 below.
  EXPECT_EQ(ValueOf("rand(3, 3) + rand((1 + 1), 2)", m_pSelf), 5);
  EXPECT_EQ(ValueOf("10 - rand(rand(4, 4), 4)", m_pSelf), 6);
}

// The order matters: HP is first filled to its maximum of 50, so that lowering the maximum to 10
// visibly pulls it down as well. The maximum never goes below 1 here, even when 0 is assigned.
TEST_F(ExprWorld, StatusKeywordsKeepTheirRangesAndEffects) {
  EXPECT_EQ(ExecExpression("hp = 99999", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_nHp, 50);  // max HP
  EXPECT_EQ(ExecExpression("mhp = 10", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_Def.m_nMaxHp, 10);
  EXPECT_EQ(m_pSelf->m_nHp, 10);
  EXPECT_EQ(ExecExpression("mhp = 0", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_Def.m_nMaxHp, 1);  // at least 1 here
  EXPECT_EQ(ExecExpression("msp = 5", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_nSp, 5);
  // Most values lie outside the keyword's range and must read back as its nearest limit; the rest
  // must come back unchanged. The second text does the reading in an expression of its own.
  struct Case {
    const char* text;
    const char* read;
    int want;
  } cases[] = {
      {"z = 9", "z", 7},          {"mark = 500", "mark", 119}, {"imp = -30", "imp", -20},
      {"impd = 25", "impd", 20},  {"stop = 300", "stop", 200}, {"cid = 300", "cid", 99},
      {"def = -4", "def", 0},     {"power = -2000000", "power", -999999},
      {"getsc = 77", "getsc", 77}, {"v8 = 12", "v8", 12},      {"v1 = -3", "my.v1", -3},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ExecExpression(k.text, m_pSelf), 1) << k.text;
    EXPECT_EQ(ValueOf(k.read, m_pSelf), k.want) << k.text;
  }
  // Looks at the fields themselves, since a keyword that wrote and read the same wrong field would
  // pass the table.
  EXPECT_EQ(m_pSelf->m_Def.m_cZ, 7);
  EXPECT_EQ(m_pSelf->m_Def.m_sStopEase, 200);
  EXPECT_EQ(m_pSelf->m_vVars[8], 12);
  EXPECT_EQ(m_pSelf->m_vVars[1], -3);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ExprWorld, TargetsHeroAndSystemPrefixes) {
  // An absent target, "sys" with a character keyword and "pl" without a hero
  // fail without a message.
  for (const char* text : {"tg.hp = 0", "tg3.hp", "sys.hp", "pl.hp", "C1 = pl.sp"}) {
    // Has to run while there are neither targets nor a hero, because both are added further down.
    EXPECT_EQ(ExecExpression(text, m_pSelf), 0) << text;
  }
  EXPECT_TRUE(g_boxes.empty());
  cNpc& t1 = AddTarget(1, 25);
  cNpc& t3 = AddTarget(3, 17);
  // "tg" without a number means slot 1, so the sum is 25 + 25 + 17 = 67.
  EXPECT_EQ(ValueOf("tg1.hp + tg.hp + tg3.hp", m_pSelf), 67);
  EXPECT_EQ(ValueOf("sys.C5 + my.hp", m_pSelf), 30);  // "sys" before a variable names it
  // Reading a target's HP must not ask for the death check; only the assignment that follows does.
  EXPECT_EQ(m_World->m_bDeathCheck, 0);
  EXPECT_EQ(ExecExpression("tg.hp = 0", m_pSelf), 1);
  EXPECT_EQ(t1.m_nHp, 0);
  EXPECT_EQ(m_World->m_bDeathCheck, 1);
  // The character's own HP at 0 asks for no check.
  m_World->m_bDeathCheck = 0;
  EXPECT_EQ(ExecExpression("hp = 0", m_pSelf), 1);
  EXPECT_EQ(m_World->m_bDeathCheck, 0);
  // The prefix applies to the next word only.
  EXPECT_EQ(ExecExpression("tg3.v2 = hp + 4", m_pSelf), 1);
  // The unprefixed hp is the character's own, which is 0 by now, so 0 + 4 is stored. Had "tg3."
  // carried over, it would be 17 + 4 = 21.
  EXPECT_EQ(t3.m_vVars[2], 4);
  cHero& hero = objects_test::AddCellHero(*m_World, builder::HeroDef(), 1, 1);
  hero.m_nHp = 3;
  EXPECT_EQ(ValueOf("pl.hp * 2", m_pSelf), 6);
}

// The range is cut to 40 on either side, but only side 0 causes a rebuild of the light mask. The
// second value checks the view distance as well: 6 * 16 = 96 dots.
TEST_F(ExprWorld, SightRebuildsTheLightOfTheHerosSideOnly) {
  m_pSelf->m_nSide = 1;
  EXPECT_EQ(ExecExpression("sight = 50", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_Def.m_cSightRange, 40);
  EXPECT_EQ(m_World->m_nLightMaskBuilds, 0);
  m_pSelf->m_nSide = 0;
  EXPECT_EQ(ExecExpression("sight = 6", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_nViewPx, 96);
  EXPECT_EQ(m_World->m_nLightMaskBuilds, 1);
}

TEST_F(ExprWorld, SystemValues) {
  g_Progress.m_nLives = kUnlimitedLives;
  // Unlimited lives read as 100, or as 0 under Compat819. An assignment then succeeds without
  // changing them, so a script cannot end the unlimited state this way.
  EXPECT_EQ(ValueOf("life", m_pSelf), 100);
  EXPECT_EQ(ExecExpression("life = 3", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_nLives, kUnlimitedLives);
  {
    ScopedSwitch old(g_SystemData.Compat819, 1);
    EXPECT_EQ(ValueOf("sys.life", m_pSelf), 0);
  }
  g_Progress.m_nLives = 4;
  EXPECT_EQ(ExecExpression("life = life + 200", m_pSelf), 1);
  // 4 + 200 = 204 is cut to 99.
  EXPECT_EQ(g_Progress.m_nLives, 99);
  EXPECT_EQ(ExecExpression("score = -5", m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_nScore, 0);
  EXPECT_EQ(ExecExpression("time = 1234", m_pSelf), 1);
  EXPECT_EQ(m_World->m_nStageTime, 999);
  // g_PlayStage is global and outlives this test's world, so its scroll values are kept here and
  // put back at the end.
  const int32_t savedOn = g_PlayStage.m_bAutoScrollX, savedX = g_PlayStage.m_nAutoScrollX;
  g_PlayStage.m_bAutoScrollX = 1;
  EXPECT_EQ(ExecExpression("scrlx = 600", m_pSelf), 1);
  // 600 is cut to 480, and the cut value has to reach both the stage record and the scroller that
  // is running.
  EXPECT_EQ(g_PlayStage.m_nAutoScrollX, 480);
  EXPECT_EQ(m_World->m_ScrollX.SpeedValue(), 480);
  EXPECT_EQ(m_World->m_ScrollX.m_bAuto, 1);
  EXPECT_EQ(ValueOf("sys.scrlx + my.scrlx", m_pSelf), 960);  // the same under every prefix
  g_PlayStage.m_bAutoScrollX = savedOn;
  g_PlayStage.m_nAutoScrollX = savedX;
}

// The expected numbers follow from the rectangles below: the x of a centre is the left edge plus
// half the 32-dot graphic, 150 + 16 = 166. Stage coordinates add the scroll position cut to whole
// dots and take off the margin, so x is 400 + 166 - 10 * 32 = 246.
TEST_F(ExprWorld, CoordinatesReadInThreeModesAndMoveThroughTheWarp) {
  cChara& s = *m_pSelf;
  s.m_rcScreen = {100, 200, 131, 231};  // centre (116, 216), bottom 231
  s.m_nGfxW = 32;
  s.m_nGfxH = 32;
  cNpc& t = AddTarget(1);
  // The rectangle is taller than the graphic: the centre y of 116 is the top plus 16, not the
  // middle of 100 to 140. That keeps the centre apart from the bottom reference of 125.
  t.m_rcScreen = {150, 100, 181, 140};  // centre (166, 116), bottom - 15 = 125
  t.m_nGfxW = 32;
  t.m_nGfxH = 32;
  m_World->m_ScrollX.m_dPos = 400.7;
  m_World->m_ScrollY.m_dPos = 352.2;
  ASSERT_EQ(m_World->m_ScrollX.m_nMargin, 10);
  // Walkers: y at the bottom - 15 (the expression's reference point 2).
  EXPECT_EQ(ValueOf("tg.x_scr", m_pSelf), 166);
  EXPECT_EQ(ValueOf("tg.x_rel", m_pSelf), 50);
  EXPECT_EQ(ValueOf("tg.x_abs", m_pSelf), 400 + 166 - 320);
  EXPECT_EQ(ValueOf("tg.y_scr", m_pSelf), 125);
  // The character's own 216 is both its top 200 + 16 and its bottom 231 - 15, so the same number
  // serves here and under Compat896.
  EXPECT_EQ(ValueOf("tg.y_rel", m_pSelf), 125 - 216);
  EXPECT_EQ(ValueOf("tg.y_abs", m_pSelf), 352 + 125 - 320);
  {
    ScopedSwitch old(g_SystemData.Compat896, 1);  // centres
    EXPECT_EQ(ValueOf("tg.y_scr", m_pSelf), 116);
    EXPECT_EQ(ValueOf("tg.y_rel", m_pSelf), 116 - 216);
  }
  t.m_Def.m_cFlying = 1;  // a flyer: its centre
  EXPECT_EQ(ValueOf("tg.y_scr", m_pSelf), 116);
  t.m_Def.m_cFlying = 0;
  // Assigning moves through the warp executor.
  EXPECT_EQ(ExecExpression("tg.x_abs = 20000", m_pSelf), 1);
  // The warps are recorded in g_warps, and the list keeps growing through the test, so the later
  // counts include this one.
  ASSERT_EQ(g_warps.size(), 1u);
  EXPECT_EQ(g_warps[0].m_pChara, &t);
  EXPECT_EQ(g_warps[0].m_Move.m_cCoord, 1);
  // 20000 is cut to 16384 before it goes into the move, and the y axis stays off so that assigning
  // x leaves y alone.
  EXPECT_EQ(g_warps[0].m_Move.m_sX, 16384);
  EXPECT_EQ(g_warps[0].m_Move.m_cUseY, 0);
  EXPECT_EQ(ExecExpression("y_scr = 40", m_pSelf), 1);
  ASSERT_EQ(g_warps.size(), 2u);
  EXPECT_EQ(g_warps[1].m_pChara, m_pSelf);
  EXPECT_EQ(g_warps[1].m_Move.m_cRefPoint, 2);
  EXPECT_EQ(g_warps[1].m_Move.m_sY, 40);
  {
    ScopedSwitch old(g_SystemData.Compat896, 1);
    EXPECT_EQ(ExecExpression("y_rel = 8", m_pSelf), 1);
    EXPECT_EQ(g_warps.back().m_Move.m_cRefPoint, 0);
  }
  // No warp executor yet: the move fails, the expression does not.
  g_pWarpChara = nullptr;
  EXPECT_EQ(ExecExpression("x_scr = 5", m_pSelf), 1);
  // Still the three from x_abs, y_scr and y_rel.
  EXPECT_EQ(g_warps.size(), 3u);
}

// A gauge starts only if the text succeeds and the current value changes without its maximum
// changing in the same text. The sign of the delta follows the direction of the change.
TEST_F(ExprWorld, GaugeStartsWhenHpChangesAloneAndNotOnFailure) {
  EXPECT_EQ(ExecExpression("hp = hp - 10", m_pSelf), 1);
  EXPECT_GT(m_pSelf->m_HpGauge.m_nShowFrames, 0);
  EXPECT_LT(m_pSelf->m_HpGauge.m_dDelta, 0);
  EXPECT_EQ(m_pSelf->m_SpGauge.m_nShowFrames, 0);
  // Needed because the gauge started above is still showing and would hide what the next text
  // does.
  m_pSelf->m_HpGauge.Clear();
  // The group runs first and sets HP to 5, then adds 0 * 5 to the maximum, so one text changes
  // both HP and its maximum.
  EXPECT_EQ(ExecExpression("mhp = 100 + 0 * (hp = 5)", m_pSelf), 1);
  EXPECT_EQ(m_pSelf->m_nHp, 5);
  EXPECT_EQ(m_pSelf->m_HpGauge.m_nShowFrames, 0);
  EXPECT_EQ(ExecExpression("sp = sp + 10 + 1 / 0", m_pSelf), 0);
  EXPECT_EQ(m_pSelf->m_SpGauge.m_nShowFrames, 0);
  EXPECT_EQ(ExecExpression("sp = 30", m_pSelf), 1);
  EXPECT_GT(m_pSelf->m_SpGauge.m_dDelta, 0);
}

// These errors ask the program to quit and write to the report instead of raising a message. The
// first three kinds lack an operand; the others name variables outside their tables.
TEST_F(ExprWorld, FatalPathsStopTheEvaluation) {
  for (const char* text : {"+ 1", "C1 = 2 -", "=", "C100 = 1", "C-1", "S1000"}) {
    bQuit = 0;
    g_Progress.m_vVars[0] = 0;
    EXPECT_EQ(ExecExpression(text, m_pSelf), 0) << text;
    EXPECT_TRUE(QuitAsked()) << text;
    // An index that fell back to slot 0 would show here, as "C100 = 1" would leave a 1.
    EXPECT_EQ(g_Progress.m_vVars[0], 0) << text;
  }
  EXPECT_NE(Report().find("err V["), std::string::npos);
  EXPECT_TRUE(g_boxes.empty());
}

// Three limits are checked: 5119 characters at the start, the same length while groups are being
// replaced, and 256 levels of nesting. Going past one returns 0 and leaves a line in the report,
// with neither a message nor a request to quit.
TEST_F(ExprWorld, OverlongAndDeepTextsAreRefused) {
  std::string longText = "C1 = 1";
  // Blanks add length without adding words, so this text is exactly at the limit and still runs;
  // one more blank is refused.
  longText.resize(5119, ' ');
  EXPECT_EQ(ExecExpression(longText, m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[1], 1);
  longText.push_back(' ');
  EXPECT_EQ(ExecExpression(longText, m_pSelf), 0);
  // A text that grows past the limit while groups are replaced.
  g_Progress.m_vVars[1] = -999999;
  std::string growing;
  for (int i = 0; i < 1000; ++i) growing += "(C1) ";
  // The text starts at 5000 characters and is accepted. Each "(C1)" of 4 characters then becomes
  // "-999999" with 7, so it outgrows the limit partway through.
  ASSERT_LE(growing.size(), 5119u);
  EXPECT_EQ(ExecExpression(growing, m_pSelf), 0);
  const std::string deep256 = "C2 = " + std::string(256, '(') + "7" + std::string(256, ')');
  EXPECT_EQ(ExecExpression(deep256, m_pSelf), 1);
  EXPECT_EQ(g_Progress.m_vVars[2], 7);
  const std::string deep257 = "C2 = " + std::string(257, '(') + "8" + std::string(257, ')');
  // Refused as a whole: C2 keeps the 7 from the text with 256 levels, as the last check on it
  // confirms.
  EXPECT_EQ(ExecExpression(deep257, m_pSelf), 0);
  // Calls count as levels like plain parentheses do, so 300 nested ones are too deep although the
  // text is well below the length limit.
  const std::string deepCalls = "C2 = " + [] {
    std::string s = "1";
    for (int i = 0; i < 300; ++i) s = "rand(" + s + ", 1)";
    return s;
  }();
  EXPECT_EQ(ExecExpression(deepCalls, m_pSelf), 0);
  EXPECT_EQ(g_Progress.m_vVars[2], 7);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(QuitAsked());
  const std::string report = Report();
  EXPECT_NE(report.find("式が長すぎます"), std::string::npos);
  EXPECT_NE(report.find("入れ子が深すぎます"), std::string::npos);
}

TEST_F(ExprWorld, CodeCommandInBothTables) {
  InstallObjectServices();
  cFlowCmd cmd;
  cmd.m_cKind = 37;
  cmd.m_strText = "C4 = 6 * 7";
  cCmdState state;
  state.m_pCmd = &cmd;
  // Stops the test before a call through an empty slot; the lookups rely on InstallObjectServices
  // having run.
  ASSERT_NE(GetCmdExecutor(37), nullptr);
  GetCmdExecutor(37)(*m_pSelf, state);
  EXPECT_EQ(g_Progress.m_vVars[4], 42);
  EXPECT_EQ(RunCodeByCommand(*m_pSelf, cmd), 1);
  cmd.m_strText = "C4 = 1 / 0";
  EXPECT_EQ(RunCodeByCommand(*m_pSelf, cmd), 0);
  // The system worker goes on with the list either way.
  cHero& hero = objects_test::AddCellHero(*m_World, builder::HeroDef(), 1, 1);
  cmd.m_cSystem = 1;
  cmd.m_cKind = 22;
  ASSERT_NE(GetSysCmdWorker(22), nullptr);
  // The text is still the failing division, which RunCodeByCommand reported as 0 for failure. Here
  // 0 means that an item's list continues, so the two results must not be mixed up.
  EXPECT_EQ(GetSysCmdWorker(22)(hero, cmd), 0);
  cmd.m_strText = "C4 = 5";
  EXPECT_EQ(GetSysCmdWorker(22)(hero, cmd), 0);
  EXPECT_EQ(g_Progress.m_vVars[4], 5);
}

// A negative start is added to the length and the copy begins at 0. If the sum is below 0, as with
// -2 and 1, the whole text comes back; if it is exactly 0, nothing does.
TEST(MidStr, Rules) {
  struct Case {
    const char* text;
    int start, length;
    const char* want;
  } cases[] = {
      {"abcdef", 1, 3, "bcd"}, {"abcdef", 2, -1, "cdef"}, {"abcdef", -2, 4, "ab"},  // 4 - 2 from 0
      {"abcdef", -2, 1, "abcdef"},                                                 // below 0: to the end
      {"abcdef", -1, -1, "abcdef"}, {"abcdef", -3, 3, ""},                          // shortened to 0
      {"abcdef", 6, 2, ""},    {"abcdef", 9, -1, ""},    {"abcdef", 0, 0, ""},
      {"abcdef", 4, 10, "ef"}, {"", 0, -1, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(MidStr(k.text, k.start, k.length), k.want) << k.text << k.start << k.length;
  const std::string big(6000, 'x');
  EXPECT_EQ(MidStr(big, 0, -1).size(), 5119u);
  // The cap applies to the position in the source and not only to the length of the result: from
  // 5118 just one character is left before 5119, though 10 were asked for and the source has them.
  EXPECT_EQ(MidStr(big, 5118, 10), "x");
}
