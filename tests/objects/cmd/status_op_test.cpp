// Status operations on each destination with the percent modes, the
// operands, the failures and the report; the executor and system slots; the
// status condition with percents, narrowed ranges and its write-back.
#include <initializer_list>
#include <set>
#include <utility>

#include "database/cond.h"
#include "expr_fixture.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/flow/compare.h"
#include "objects/flow/cond_check.h"
#include "objects/chara/hero.h"
#include "objects/world/object_services.h"
#include "objects/cmd/status_op.h"
#include "objects/cmd/status_op_layout.h"
#include "objects/cmd/status_table.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/cmd/value_op.h"
#include "tools/builder/project/flow_builder.h"
#include "project/global_records.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

using namespace expr_test;
using objects_test::ScopedSwitch;

namespace {

using cSets = std::initializer_list<std::pair<int, int>>;

// A status operation: the 25 parameters 0 but those given.
cFlowCmd Op(cSets sets) {
  cFlowCmd c;
  c.m_cKind = 22;
  c.m_vParam.assign(SOP_PARAM_COUNT, 0);
  for (const auto& [index, value] : sets) c.m_vParam[index] = value;
  return c;
}

// A status of the character itself (object 0) changed by a constant.
cFlowCmd OnStatus(int item, int op, int constant, cSets more = {}) {
  cFlowCmd c = Op({{SOP_DEST, SOP_DEST_STATUS}, {SOP_DEST_ITEM, item}, {SOP_OPERATOR, op}, {SOP_CONSTANT, constant},
                   {SOP_REPORT, 1}});
  for (const auto& [index, value] : more) c.m_vParam[index] = value;
  return c;
}

}  // namespace

class StatusOp : public ExprWorld {
 protected:
  int Run(const cFlowCmd& cmd) { return ExecStatusOp(cmd, m_pSelf, m_nFlowVars); }
  int32_t ReadBack(int item) { return CharaStatusRef(*m_pSelf, item, 0).Read(); }
  void ExpectReport(int a, int b) {
    EXPECT_EQ(m_nFlowVars[0], a);
    EXPECT_EQ(m_nFlowVars[1], b);
  }
};

TEST_F(StatusOp, HpAndSpWithTheirPercentModes) {
  EXPECT_EQ(Run(OnStatus(CST_HP, VALUE_OP_ADD, 5)), 1);
  EXPECT_EQ(m_pSelf->m_nHp, 35);
  ExpectReport(1, 5);
  // The report gives the change before HP is cut to its maximum.
  EXPECT_EQ(Run(OnStatus(CST_HP, VALUE_OP_MUL, 1000)), 1);
  EXPECT_EQ(m_pSelf->m_nHp, 50);
  ExpectReport(1, 34965);
  struct Case {
    int mode, op, constant, hp, want;
  } cases[] = {
      {0, VALUE_OP_SUB, 10, 30, 20},
      {1, VALUE_OP_SUB, 50, 30, 5},    // 50% of max HP 50 = 25
      {2, VALUE_OP_SUB, 50, 30, 15},   // 50% of 30
      {2, VALUE_OP_SUB, 50, 5, 2},     // 2.5 goes away from zero: 3
      {1, VALUE_OP_SET, 33, 1, 17},    // 16.5: 17
      {0, VALUE_OP_PERCENT, 50, 3, 2}, // the operator's own percent
  };
  for (const Case& k : cases) {
    m_pSelf->m_nHp = k.hp;
    EXPECT_EQ(Run(OnStatus(CST_HP, k.op, k.constant, {{SOP_HPSP_MODE, k.mode}})), 1);
    EXPECT_EQ(m_pSelf->m_nHp, k.want) << k.mode << " " << k.constant << " of " << k.hp;
  }
  // The gauge only when asked.
  m_pSelf->m_nHp = 30;
  m_pSelf->m_HpGauge.Clear();
  Run(OnStatus(CST_HP, VALUE_OP_SUB, 1));
  EXPECT_EQ(m_pSelf->m_HpGauge.m_nShowFrames, 0);
  Run(OnStatus(CST_HP, VALUE_OP_SUB, 1, {{SOP_SHOW_GAUGE, 1}}));
  EXPECT_GT(m_pSelf->m_HpGauge.m_nShowFrames, 0);
  EXPECT_EQ(Run(OnStatus(CST_SP, VALUE_OP_ADD, 100, {{SOP_HPSP_MODE, 1}})), 1);  // 100% of max SP 40
  EXPECT_EQ(m_pSelf->m_nSp, 40);
  // The character's own HP at 0 asks for no death check.
  Run(OnStatus(CST_HP, VALUE_OP_SET, 0));
  EXPECT_EQ(m_pSelf->m_nHp, 0);
  EXPECT_EQ(m_World->m_bDeathCheck, 0);
}

TEST_F(StatusOp, MaximaAndAnotherCharactersDeath) {
  EXPECT_EQ(Run(OnStatus(CST_MAX_HP, VALUE_OP_SET, 10)), 1);
  EXPECT_EQ(m_pSelf->m_Def.m_nMaxHp, 10);
  EXPECT_EQ(m_pSelf->m_nHp, 10);
  EXPECT_EQ(Run(OnStatus(CST_MAX_SP, VALUE_OP_SET, -5)), 1);  // at least 0 here
  EXPECT_EQ(m_pSelf->m_Def.m_nMaxSp, 0);
  EXPECT_EQ(m_pSelf->m_nSp, 0);
  cNpc& t = AddTarget(2, 25);
  EXPECT_EQ(Run(OnStatus(CST_HP, VALUE_OP_SUB, 10, {{SOP_DEST_OBJECT, 2}})), 1);
  EXPECT_EQ(t.m_nHp, 15);
  EXPECT_EQ(m_World->m_bDeathCheck, 0);
  EXPECT_EQ(Run(OnStatus(CST_MAX_HP, VALUE_OP_SET, 0, {{SOP_DEST_OBJECT, 2}})), 1);
  EXPECT_EQ(t.m_nHp, 0);
  EXPECT_EQ(m_World->m_bDeathCheck, 1);
  m_World->m_bDeathCheck = 0;
  t.m_Def.m_nMaxHp = 30;
  t.m_nHp = 5;
  EXPECT_EQ(Run(OnStatus(CST_HP, VALUE_OP_SUB, 9, {{SOP_DEST_OBJECT, 2}})), 1);
  EXPECT_EQ(m_World->m_bDeathCheck, 1);
}

TEST_F(StatusOp, OtherStatusesInTheirWidthsAndRanges) {
  struct Case {
    int item, op, constant;
    int32_t want;
    int percent = 0;
  } cases[] = {
      {CST_Z, VALUE_OP_SET, 9, 7},
      {CST_MARK, VALUE_OP_ADD, 500, 119},
      {CST_CHARA_ID, VALUE_OP_SET, 42, 42},
      {CST_IMPACT, VALUE_OP_SET, 20, 20},
      {CST_IMPACT, VALUE_OP_MUL, 20, 20},    // 400 wraps in 8 bits: an overflow, max
      {CST_RESIST, VALUE_OP_SET, -3, 0},
      {CST_DEFENCE, VALUE_OP_SET, 1234567, 999999},
      {CST_POWER, VALUE_OP_SET, 200, 200},
      {CST_POWER, VALUE_OP_SET, 50, 100, 1},  // 50% of the current 200
      {CST_SCORE, VALUE_OP_SUB, 2000000, -999999},
      {CST_STOP, VALUE_OP_SET, 50, 50},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Run(OnStatus(k.item, k.op, k.constant, {{SOP_PERCENT, k.percent}})), 1);
    EXPECT_EQ(ReadBack(k.item), k.want) << k.item;
  }
  EXPECT_DOUBLE_EQ(m_pSelf->m_dDecel, DecelFromStopEase(50));
  // A character variable by its index.
  EXPECT_EQ(Run(OnStatus(CST_VAR, VALUE_OP_SET, -7, {{SOP_DEST_VAR, 3}})), 1);
  EXPECT_EQ(m_pSelf->m_vVars[3], -7);
}

TEST_F(StatusOp, ViewRangeOnTheHerosSideOnly) {
  m_pSelf->m_nSide = 1;
  EXPECT_EQ(Run(OnStatus(CST_VIEW, VALUE_OP_SET, 5)), 0);
  ExpectReport(2, 0);
  EXPECT_EQ(m_World->m_nLightMaskBuilds, 0);
  m_pSelf->m_nSide = 0;
  EXPECT_EQ(Run(OnStatus(CST_VIEW, VALUE_OP_SET, 55)), 1);
  EXPECT_EQ(m_pSelf->m_Def.m_cSightRange, 40);
  EXPECT_EQ(m_pSelf->m_nViewPx, 640);
  EXPECT_EQ(m_World->m_nLightMaskBuilds, 1);
}

TEST_F(StatusOp, CoordinatesMoveThroughTheWarp) {
  m_pSelf->m_rcScreen = {100, 200, 131, 231};
  m_pSelf->m_nGfxW = 32;
  m_pSelf->m_nGfxH = 32;
  // Screen mode: the current value is the screen centre.
  EXPECT_EQ(Run(OnStatus(CST_X, VALUE_OP_ADD, 10, {{SOP_DEST_COORD, 2}})), 1);
  ASSERT_EQ(g_warps.size(), 1u);
  EXPECT_EQ(g_warps[0].m_nFromStatusOp, 1);
  EXPECT_EQ(g_warps[0].m_Move.m_cDestMode, 5);
  EXPECT_EQ(g_warps[0].m_Move.m_cCoord, 2);
  EXPECT_EQ(g_warps[0].m_Move.m_cUseX, 1);
  EXPECT_EQ(g_warps[0].m_Move.m_cUseY, 0);
  EXPECT_EQ(g_warps[0].m_Move.m_cXYUnit, 1);
  EXPECT_EQ(g_warps[0].m_Move.m_sX, 126);
  EXPECT_EQ(g_warps[0].m_Move.m_sXOfs, 0);
  ExpectReport(1, 10);
  // Relative mode too: the screen centre (216, whatever the reference) + 10 is
  // the move.
  Run(OnStatus(CST_Y, VALUE_OP_ADD, 10, {{SOP_DEST_COORD, 0}, {SOP_DEST_YREF, 1}}));
  EXPECT_EQ(g_warps[1].m_Move.m_sY, 226);
  EXPECT_EQ(g_warps[1].m_Move.m_cRefPoint, 1);
  EXPECT_EQ(g_warps[1].m_Move.m_cUseX, 0);
  // The older placement: both in the pixel part, 16 less outside relative mode.
  {
    ScopedSwitch old(g_SystemData.Compat895, 1);
    Run(OnStatus(CST_X, VALUE_OP_SET, 300, {{SOP_DEST_COORD, 1}}));
    EXPECT_EQ(g_warps[2].m_Move.m_sX, 0);
    EXPECT_EQ(g_warps[2].m_Move.m_sXOfs, 284);
    Run(OnStatus(CST_Y, VALUE_OP_SET, 300, {{SOP_DEST_COORD, 0}, {SOP_DEST_YREF, 2}}));
    EXPECT_EQ(g_warps[3].m_Move.m_sYOfs, 300);
    EXPECT_EQ(g_warps[3].m_Move.m_cRefPoint, 0);  // the default reference
    EXPECT_EQ(g_warps[3].m_Move.m_cXYUnit, 0);
  }
  // Values are held in [-16384, 16384].
  Run(OnStatus(CST_X, VALUE_OP_SET, 99999, {{SOP_DEST_COORD, 2}}));
  EXPECT_EQ(g_warps[4].m_Move.m_sX, 16384);
  // A move that fails: A = 2, with the report setting B = 0 too, and without
  // it A = 2 alone.
  g_nWarpResult = 0;
  EXPECT_EQ(Run(OnStatus(CST_X, VALUE_OP_SET, 5)), 0);
  ExpectReport(2, 0);
  m_nFlowVars[1] = 9;
  cFlowCmd quiet = OnStatus(CST_X, VALUE_OP_SET, 5);
  quiet.m_vParam[SOP_REPORT] = 0;
  m_nFlowVars[0] = 0;
  EXPECT_EQ(Run(quiet), 0);
  ExpectReport(2, 9);
  // Without the warp command's executor every move fails.
  g_pWarpChara = nullptr;
  EXPECT_EQ(Run(OnStatus(CST_X, VALUE_OP_SET, 5)), 0);
}

TEST_F(StatusOp, SystemValuesVariablesAndFlowVariables) {
  auto Sys = [](int item, int op, int constant) {
    return OnStatus(item, op, constant, {{SOP_DEST_OBJECT, kStatusObjectSystem}});
  };
  EXPECT_EQ(Run(Sys(SST_TIME, VALUE_OP_SET, 1234)), 1);
  EXPECT_EQ(m_World->m_nStageTime, 999);
  const int32_t savedOn = g_PlayStage.m_bAutoScrollY, savedY = g_PlayStage.m_nAutoScrollY;
  g_PlayStage.m_bAutoScrollY = 1;
  EXPECT_EQ(Run(Sys(SST_SCROLL_Y, VALUE_OP_SET, -700)), 1);
  EXPECT_EQ(g_PlayStage.m_nAutoScrollY, -480);
  EXPECT_EQ(m_World->m_ScrollY.SpeedValue(), -480);
  EXPECT_EQ(m_World->m_ScrollY.m_bAuto, 1);
  g_PlayStage.m_bAutoScrollY = savedOn;
  g_PlayStage.m_nAutoScrollY = savedY;
  g_Progress.m_nScore = 10;
  EXPECT_EQ(Run(Sys(SST_SCORE, VALUE_OP_SUB, 50)), 1);
  EXPECT_EQ(g_Progress.m_nScore, 0);
  ExpectReport(1, -10);
  g_Progress.m_nLives = 5;
  EXPECT_EQ(Run(Sys(SST_LIVES, VALUE_OP_ADD, 200)), 1);
  EXPECT_EQ(g_Progress.m_nLives, 99);
  g_Progress.m_nLives = kUnlimitedLives;
  EXPECT_EQ(Run(Sys(SST_LIVES, VALUE_OP_SET, 3)), 0);
  EXPECT_EQ(g_Progress.m_nLives, kUnlimitedLives);
  ExpectReport(2, 0);
  // Variables, the percent share of the current value.
  EXPECT_EQ(Run(Op({{SOP_DEST, SOP_DEST_VARIABLE}, {SOP_DEST_VAR, 3}, {SOP_CONSTANT, 2000000}})), 1);
  EXPECT_EQ(g_Progress.m_vVars[3], 999999);
  EXPECT_EQ(Run(Op({{SOP_DEST, SOP_DEST_VARIABLE}, {SOP_DEST_VAR_SCOPE, 1}, {SOP_DEST_VAR, 999},
                    {SOP_OPERATOR, VALUE_OP_SUB}, {SOP_CONSTANT, 4}})),
            1);
  EXPECT_EQ(m_World->m_vStageVars[999], -4);
  m_nFlowVars[1] = 40;
  EXPECT_EQ(Run(Op({{SOP_DEST, SOP_DEST_FLOWVAR}, {SOP_DEST_FLOW_VAR, 2}, {SOP_OPERATOR, VALUE_OP_ADD},
                    {SOP_CONSTANT, 50}, {SOP_PERCENT, 1}})),
            1);
  EXPECT_EQ(m_nFlowVars[1], 60);
  // A flow variable without a running flow fails.
  EXPECT_EQ(ExecStatusOp(Op({{SOP_DEST, SOP_DEST_FLOWVAR}, {SOP_DEST_FLOW_VAR, 1}}), m_pSelf, nullptr), 0);
}

TEST_F(StatusOp, OperandsOfEveryKind) {
  auto SetC1 = [](cSets operand) {
    cFlowCmd c = Op({{SOP_DEST, SOP_DEST_VARIABLE}, {SOP_DEST_VAR, 1}, {SOP_REPORT, 1}});
    for (const auto& [index, value] : operand) c.m_vParam[index] = value;
    return c;
  };
  std::set<int> drawn;
  for (int i = 0; i < 100; ++i) {
    Run(SetC1({{SOP_OPERAND, SOP_OPD_RANDOM}, {SOP_RAND_A, 5}, {SOP_RAND_B, 2}}));
    drawn.insert(g_Progress.m_vVars[1]);
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5}));
  g_Progress.m_vVars[7] = 77;
  Run(SetC1({{SOP_OPERAND, SOP_OPD_VARIABLE}, {SOP_OPD_VAR, 7}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 77);
  m_World->m_vStageVars[8] = -8;
  Run(SetC1({{SOP_OPERAND, SOP_OPD_VARIABLE}, {SOP_OPD_VAR_SCOPE, 1}, {SOP_OPD_VAR, 8}}));
  EXPECT_EQ(g_Progress.m_vVars[1], -8);
  m_nFlowVars[1] = 12;
  Run(SetC1({{SOP_OPERAND, SOP_OPD_FLOWVAR}, {SOP_OPD_FLOW_VAR, 2}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 12);
  g_Progress.m_nLives = kUnlimitedLives;
  Run(SetC1({{SOP_OPERAND, SOP_OPD_STATUS}, {SOP_OPD_OBJECT, kStatusObjectSystem}, {SOP_OPD_ITEM, SST_LIVES}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 100);
  // A status of a target: its screen x, or relative to the character.
  cNpc& t = AddTarget(4, 25);
  t.m_rcScreen = {150, 100, 181, 131};
  t.m_nGfxW = 32;
  m_pSelf->m_rcScreen = {100, 200, 131, 231};
  m_pSelf->m_nGfxW = 32;
  Run(SetC1({{SOP_OPERAND, SOP_OPD_STATUS}, {SOP_OPD_OBJECT, 4}, {SOP_OPD_ITEM, CST_X}, {SOP_OPD_COORD, 2}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 166);
  Run(SetC1({{SOP_OPERAND, SOP_OPD_STATUS}, {SOP_OPD_OBJECT, 4}, {SOP_OPD_ITEM, CST_X}, {SOP_OPD_COORD, 0}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 50);
  Run(SetC1({{SOP_OPERAND, SOP_OPD_STATUS}, {SOP_OPD_OBJECT, 4}, {SOP_OPD_ITEM, CST_HP}}));
  EXPECT_EQ(g_Progress.m_vVars[1], 25);
  // An empty slot as the operand's object, or the flow variables asked
  // without a flow: failure, nothing changed.
  g_Progress.m_vVars[1] = 3;
  EXPECT_EQ(Run(SetC1({{SOP_OPERAND, SOP_OPD_STATUS}, {SOP_OPD_OBJECT, 2}, {SOP_OPD_ITEM, CST_HP}})), 0);
  ExpectReport(2, 0);
  EXPECT_EQ(ExecStatusOp(SetC1({{SOP_OPERAND, SOP_OPD_FLOWVAR}, {SOP_OPD_FLOW_VAR, 1}}), m_pSelf, nullptr), 0);
  EXPECT_EQ(g_Progress.m_vVars[1], 3);
}

TEST_F(StatusOp, FailuresChangeNothingAndReportOnlyWhenAsked) {
  // An empty destination slot; an invincible character with the skip setting.
  m_nFlowVars[0] = 7;
  m_nFlowVars[1] = 7;
  EXPECT_EQ(Run(OnStatus(CST_HP, VALUE_OP_SET, 1, {{SOP_DEST_OBJECT, 3}})), 0);
  ExpectReport(2, 0);
  m_pSelf->m_Def.m_cInvincible = 1;
  cFlowCmd skip = OnStatus(CST_HP, VALUE_OP_SET, 1, {{SOP_SKIP_INVINCIBLE, 1}, {SOP_REPORT, 0}});
  m_nFlowVars[0] = 7;
  m_nFlowVars[1] = 7;
  EXPECT_EQ(Run(skip), 0);
  ExpectReport(7, 7);
  EXPECT_EQ(m_pSelf->m_nHp, 30);
  // Without the skip the operation reaches an invincible character.
  skip.m_vParam[SOP_SKIP_INVINCIBLE] = 0;
  EXPECT_EQ(Run(skip), 1);
  EXPECT_EQ(m_pSelf->m_nHp, 1);
}

TEST_F(StatusOp, ExecutorAndSystemSlotUseTheCurrentFlowVariables) {
  InstallObjectServices();
  ASSERT_NE(GetCmdExecutor(22), nullptr);
  ASSERT_NE(GetSysCmdWorker(7), nullptr);
  cFlowCmd cmd = OnStatus(CST_HP, VALUE_OP_SUB, 4);
  cCmdState state;
  state.m_pCmd = &cmd;
  GetCmdExecutor(22)(*m_pSelf, state);
  EXPECT_EQ(m_pSelf->m_nHp, 26);
  ExpectReport(1, -4);
  cHero& hero = objects_test::AddCellHero(*m_World, builder::HeroDef(), 1, 1);
  hero.m_Def.m_nMaxHp = 20;
  hero.m_nHp = 9;
  int32_t itemVars[2] = {0, 0};
  m_World->m_pCurVars = itemVars;
  cmd.m_cSystem = 1;
  cmd.m_cKind = 7;
  EXPECT_EQ(GetSysCmdWorker(7)(hero, cmd), 0);
  EXPECT_EQ(hero.m_nHp, 5);
  EXPECT_EQ(itemVars[0], 1);
  EXPECT_EQ(itemVars[1], -4);
  cmd.m_vParam[SOP_DEST_OBJECT] = 1;  // an empty slot: still 0 to the list
  EXPECT_EQ(GetSysCmdWorker(7)(hero, cmd), 0);
  EXPECT_EQ(itemVars[0], 2);
}

namespace {

// A status condition: the left side a status of a subject, compared with a
// constant.
cCond StatusCond(int subject, int item, int op, int value) {
  cCond c;
  c.m_cKind = COND_STATUS;
  c.m_cSubject = static_cast<int8_t>(subject);
  c.m_cItem = static_cast<int8_t>(item);
  c.m_cOperator = static_cast<int8_t>(op);
  c.m_nValue = value;
  return c;
}

}  // namespace

TEST_F(StatusOp, StatusConditionsWithPercentsAndNarrowedRanges) {
  cChara* self = m_pSelf;
  int32_t* fv = m_nFlowVars;
  struct Case {
    cCond cond;
    bool want;
  };
  m_pSelf->m_Def.m_cZ = 7;
  m_pSelf->m_Def.m_sMark = 119;
  m_pSelf->m_Def.m_cBodyImpact = -20;
  m_pSelf->m_Def.m_nScore = 0;
  cCond hpHalf = StatusCond(0, CST_HP, CMP_AT_LEAST, 50);
  hpHalf.m_cValueMode = 1;  // 50% of max HP 50: 25
  cCond spShare = StatusCond(0, CST_SP, CMP_EQUAL, 50);
  spShare.m_cValueMode = 2;  // of max SP as well: 20
  cCond defShare = StatusCond(0, CST_DEFENCE, CMP_EQUAL, 50);
  defShare.m_cValueMode = 1;  // a share of nothing: 0
  Case cases[] = {
      {hpHalf, true},                                                // 30 >= 25
      {spShare, true},                                               // 20 == 20
      {defShare, true},                                              // 0 == 0
      {StatusCond(0, CST_Z, CMP_EQUAL, 100), true},                  // 100 held to 7
      {StatusCond(0, CST_MARK, CMP_AT_LEAST, 500), true},            // 500 held to 119
      {StatusCond(0, CST_IMPACT, CMP_EQUAL, -300), true},            // held to -20
      {StatusCond(0, CST_HP, CMP_EQUAL, 1000030), false},            // 32 bits: not held
      {StatusCond(0, CST_SCORE, CMP_EQUAL, -5), true},               // held to [0, 999999]
      {StatusCond(0, CST_HP, CMP_MULTIPLE, 7), false},
      {StatusCond(0, CST_HP, CMP_MULTIPLE, 0), true},
      {StatusCond(0, CST_HP, CMP_NOT_MULTIPLE, 0), false},
      {StatusCond(2, CST_HP, CMP_AT_LEAST, 0), false},               // an empty slot
  };
  for (Case& k : cases) EXPECT_EQ(CompareStatusCond(k.cond, self, fv), k.want) << int(k.cond.m_cItem);
  hpHalf.m_nValue = 50;
  m_pSelf->m_nHp = 24;
  EXPECT_FALSE(CompareStatusCond(hpHalf, self, fv));
  EXPECT_EQ(hpHalf.m_nValue, 50);  // the constant stays as stored
}

TEST_F(StatusOp, StatusConditionSidesAndTheirWriteBack) {
  int32_t* fv = m_nFlowVars;
  // The lives of an unlimited game: 100, or false under the older switch.
  g_Progress.m_nLives = kUnlimitedLives;
  cCond lives = StatusCond(kStatusObjectSystem, SST_LIVES, CMP_EQUAL, 100);
  EXPECT_TRUE(CompareStatusCond(lives, m_pSelf, fv));
  {
    ScopedSwitch old(g_SystemData.Compat819, 1);
    lives.m_nValue = 0;
    EXPECT_FALSE(CompareStatusCond(lives, m_pSelf, fv));
  }
  // A flow variable on the left, a target's HP on the right; the operand
  // computed is written into the value.
  cNpc& t = AddTarget(1, 25);
  m_nFlowVars[1] = 25;
  cCond c;
  c.m_cKind = COND_STATUS;
  c.m_cLeftSrc = 2;
  c.m_cLeftFlowVar = 2;
  c.m_cRightSrc = 2;
  c.m_cRightSubject = 1;
  c.m_cRightItem = CST_HP;
  c.m_cOperator = CMP_EQUAL;
  EXPECT_TRUE(CompareStatusCond(c, m_pSelf, fv));
  EXPECT_EQ(c.m_nValue, 25);
  t.m_nHp = 24;
  EXPECT_FALSE(CompareStatusCond(c, m_pSelf, fv));
  EXPECT_EQ(c.m_nValue, 24);
  EXPECT_FALSE(CompareStatusCond(c, m_pSelf, nullptr));  // no flow
  // A stage variable against a common one; a random right side in its bounds.
  m_World->m_vStageVars[4] = 9;
  g_Progress.m_vVars[6] = 9;
  cCond vars;
  vars.m_cKind = COND_STATUS;
  vars.m_cLeftSrc = 1;
  vars.m_cLeftVarKind = 1;
  vars.m_sNumber = 4;
  vars.m_cRightSrc = 3;
  vars.m_sRightNumber = 6;
  EXPECT_TRUE(CompareStatusCond(vars, m_pSelf, fv));
  vars.m_cRightSrc = 1;
  vars.m_nRandMin = 12;
  vars.m_nRandMax = 10;
  vars.m_cOperator = CMP_LESS;
  EXPECT_TRUE(CompareStatusCond(vars, m_pSelf, fv));
  EXPECT_GE(vars.m_nValue, 10);
  EXPECT_LE(vars.m_nValue, 12);
  // Coordinates in the condition's modes, the flag choosing the bottom.
  t.m_rcScreen = {150, 100, 181, 140};
  t.m_nGfxW = 32;
  t.m_nGfxH = 32;
  cCond y = StatusCond(1, CST_Y, CMP_EQUAL, 116);
  y.m_cLeftCoord = 2;
  EXPECT_TRUE(CompareStatusCond(y, m_pSelf, fv));
  y.m_cLeftCoordFlag = 1;
  y.m_nValue = 125;
  EXPECT_TRUE(CompareStatusCond(y, m_pSelf, fv));
  // The condition lists reach it once the services are installed.
  InstallObjectServices();
  cCond hp = StatusCond(0, CST_HP, CMP_EQUAL, 30);
  EXPECT_TRUE(CheckCond(hp, m_pSelf, fv));
  hp.m_nValue = 31;
  EXPECT_FALSE(CheckCond(hp, m_pSelf, fv));
}

// A character's flow reaches both executors through the flow stepping: a
// status operation reporting into the flow's variables, then a code command
// reading them.
TEST_F(StatusOp, FlowsRunBothCommands) {
  cFlowCmd op = OnStatus(CST_VAR, VALUE_OP_ADD, 3, {{SOP_DEST_VAR, 2}});
  op.m_cParallel = 1;  // the code command starts at once
  cFlowCmd code = builder::Code("C9 = C9 + my.v2 * 10 + fA");
  cCharaDef def = objects_test::Walker();
  def.m_cFlying = 1;
  def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {op, code}));
  objects_test::AddCellHero(*m_World, builder::HeroDef(), 0, 8);
  cNpc& ch = objects_test::AddAwake(*m_World, def, 5, 2);
  m_World->StepFrame();
  EXPECT_EQ(ch.m_vVars[2], 3);
  EXPECT_EQ(g_Progress.m_vVars[9], 31);  // v2 = 3, A = 1 (the report)
}
