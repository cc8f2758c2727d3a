// The status condition (kind 4): a status, a variable or a flow variable
// compared with an operand.
#include "database/cond.h"
#include "foundation/text.h"
#include "objects/chara/chara.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/flow/compare.h"
#include "objects/flow/cond_check.h"
#include "objects/cmd/status_op.h"
#include "objects/cmd/status_read.h"
#include "objects/cmd/status_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

namespace {

constexpr int kSystemSubject = 5;

// One side of the condition: a status of a subject, a variable or a flow
// variable. false when it names nothing (an empty slot, no flow, an unset
// lives count in older games).
struct cSide {
  int m_nSrc, m_nSubject, m_nItem, m_nVarKind, m_nNumber, m_nFlowVar, m_nCoord, m_nCoordFlag;
};

bool ReadSide(const cSide& s, bool statusAllowed, cChara* self, int32_t* flowVars, int32_t& out) {
  switch (s.m_nSrc) {
    case 0: {
      if (!statusAllowed) return false;
      if (s.m_nSubject == kSystemSubject) {
        bool unlimited = false;
        out = ReadSysStatus(s.m_nItem, &unlimited);
        return !(unlimited && g_SystemData.Compat819);
      }
      cChara* c = StatusObjectChara(self, s.m_nSubject);
      if (!c) return false;
      out = ReadCharaStatus(*c, self, s.m_nItem, s.m_nNumber, s.m_nCoord, s.m_nCoordFlag);
      return true;
    }
    case 1: {
      if (s.m_nVarKind == 1) {
        if (!g_pStageWorld) return false;
        out = g_pStageWorld->m_vStageVars.At(s.m_nNumber);
      } else {
        out = g_Progress.m_vVars.At(s.m_nNumber);
      }
      return true;
    }
    case 2: {
      if (!flowVars || s.m_nFlowVar < 1 || s.m_nFlowVar > 2) return false;
      out = flowVars[s.m_nFlowVar - 1];
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool CompareStatusCond(const cCond& cond, cChara* chara, int32_t* flowVars) {
  const cSide left{cond.m_cLeftSrc, cond.m_cSubject, cond.m_cItem, cond.m_cLeftVarKind,
                   cond.m_sNumber,  cond.m_cLeftFlowVar, cond.m_cLeftCoord, cond.m_cLeftCoordFlag};
  int32_t value = 0;
  if (!ReadSide(left, true, chara, flowVars, value)) return false;
  // The right side: 0 constant, 1 random, 2 status, 3 variable, 4 flow variable.
  int32_t operand = 0;
  switch (cond.m_cRightSrc) {
    case 0: operand = cond.m_nValue; break;
    case 1: operand = GetRandRange(cond.m_nRandMin, cond.m_nRandMax); break;
    default: {
      const cSide right{cond.m_cRightSrc - 2, cond.m_cRightSubject, cond.m_cRightItem, cond.m_cRightVarKind,
                        cond.m_sRightNumber,  cond.m_cRightFlowVar, cond.m_cRightCoord, cond.m_cRightCoordFlag};
      if (!ReadSide(right, true, chara, flowVars, operand)) return false;
      break;
    }
  }
  // The operand computed is kept in the condition (the conditions live in
  // the characters' own copies of their definitions); a constant one is
  // already there.
  if (cond.m_nValue != operand) const_cast<cCond&>(cond).m_nValue = operand;
  const bool charaStatus = cond.m_cLeftSrc == 0 && cond.m_cSubject != kSystemSubject;
  const int item = cond.m_cItem;
  if (cond.m_cValueMode != 0) {
    // A share of the maximum for HP and SP; of nothing (0) for the rest.
    int32_t base = 0;
    cChara* c = charaStatus ? StatusObjectChara(chara, cond.m_cSubject) : nullptr;
    if (c && item == CST_HP) base = c->m_Def.m_nMaxHp;
    if (c && item == CST_SP) base = c->m_Def.m_nMaxSp;
    operand = ClampTo(PercentOf(base, operand), -kStatusLimit, kStatusLimit);
  }
  if (charaStatus && item >= 0 && item < CHARA_STATUS_COUNT) {
    const cStatusRange& r = kCharaStatusRanges[item];
    if (r.m_nWidth < 4) operand = ClampTo(operand, r.m_nMin, r.m_nMax);
    if (item == CST_SCORE) operand = ClampTo(operand, 0, kStatusLimit);
  }
  return CompareValue(value, operand, cond.m_cOperator);
}

namespace {

class cStatusCondChecker : public iStatusCondChecker {
 public:
  bool Check(const cCond& cond, cChara* subject, int32_t* flowVars) override {
    return CompareStatusCond(cond, subject, flowVars);
  }
};
cStatusCondChecker g_StatusCondChecker;

}  // namespace

void InstallStatusOp() {
  SetCmdExecutor(CMD_STATUS_OP, CmdStatusOp);
  SetSysCmdWorker(SysCmdKindOf(CMD_STATUS_OP), SysCmdStatusOp);
  g_pStatusCondChecker = &g_StatusCondChecker;
}
