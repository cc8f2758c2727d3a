/*
 * Carries out one calculation on a character status, a system status, a common or stage variable,
 * or a flow variable. ExecStatusOp settles the operand first, then picks the destination, and the
 * change helpers hand back the value before and after the operator and its clamp. Statuses with
 * dependent state, such as HP, position or view, have their own branches that keep that state in
 * step. The two flow variables can be operand, destination and, with the report setting on, the
 * place of the result: A takes 1 or 2, B the change.
 */
#include "objects/cmd/status_op.h"

#include "database/flow_cmd.h"
#include "foundation/text.h"
#include "objects/chara/chara.h"
#include "objects/chara/chara_coords.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/status_op_layout.h"
#include "objects/cmd/status_read.h"
#include "objects/cmd/status_table.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/cmd/value_op.h"
#include "objects/flow/compare.h"
#include "objects/world/stage_world.h"
#include "project/progress_globals.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

namespace {

// HP and SP percent modes ("通常の計算", "最大値に対する％で指定", "現在値に対する％で指定").
enum eHpSpMode : int { HPSP_PLAIN = 0, HPSP_OF_MAX = 1, HPSP_OF_CURRENT = 2 };

// The parameters of one operation, read through the bounds-tested access.
struct cOp {
  // Held by reference, so the command must outlive the cOp.
  const cFlowCmd& m_Cmd;
  int P(int i) const { return m_Cmd.m_vParam.At(i); }
};

// Scope 1 gives the stage's variables, or null without a stage; every other scope gives the common
// ones.
cVector<int32_t>* VarVector(int scope) {
  if (scope == 1) return g_pStageWorld ? &g_pStageWorld->m_vStageVars : nullptr;
  return &g_Progress.m_vVars;
}

// Numbered from 1, so 2 gives flowVars[1]. Null covers both a missing array and a number out of
// range.
int32_t* FlowVar(int32_t* flowVars, int which) {
  if (!flowVars || which < 1 || which > 2) return nullptr;
  return &flowVars[which - 1];
}

// The operand; false when its object is an empty slot or its flow variable
// has no flow.
bool Operand(const cOp& op, cChara* self, int32_t* flowVars, int32_t& out) {
  switch (op.P(SOP_OPERAND)) {
    case SOP_OPD_CONST: out = op.P(SOP_CONSTANT); return true;
    case SOP_OPD_RANDOM: out = GetRandRange(op.P(SOP_RAND_A), op.P(SOP_RAND_B)); return true;
    case SOP_OPD_STATUS: {
      const int object = op.P(SOP_OPD_OBJECT);
      if (object == kStatusObjectSystem) {
        out = ReadSysStatus(op.P(SOP_OPD_ITEM));
        return true;
      }
      cChara* c = StatusObjectChara(self, object);
      if (!c) return false;
      out = ReadCharaStatus(*c, self, op.P(SOP_OPD_ITEM), op.P(SOP_OPD_VAR), op.P(SOP_OPD_COORD),
                            op.P(SOP_OPD_YREF));
      return true;
    }
    case SOP_OPD_VARIABLE: {
      cVector<int32_t>* vars = VarVector(op.P(SOP_OPD_VAR_SCOPE));
      if (!vars) return false;
      out = vars->At(op.P(SOP_OPD_VAR));
      return true;
    }
    case SOP_OPD_FLOWVAR: {
      int32_t* v = FlowVar(flowVars, op.P(SOP_OPD_FLOW_VAR));
      if (!v) return false;
      out = *v;
      return true;
    }
    // An unknown operand kind counts as 0 and does not fail, so the operation still runs.
    default: out = 0; return true;
  }
}

// The operand as the percent setting asks: a share of the current value.
int32_t Share(const cOp& op, int32_t current, int32_t operand) {
  // With the percent setting on, a current value of 80 and an operand of 25 give 20; with it off,
  // the operand stays 25.
  return op.P(SOP_PERCENT) ? PercentOf(current, operand) : operand;
}

// The change of a plain value in its range; the value after the operator
// and its clamp.
int32_t Change(const cOp& op, const cValueRef& ref, int32_t operand, int32_t min, int32_t max) {
  // The share is taken from the value before the change. The second read returns what the place
  // really holds afterwards.
  ref.Apply(Share(op, ref.Read(), operand), op.P(SOP_OPERATOR), min, max);
  return ref.Read();
}

void AskDeathCheck() {
  if (g_pStageWorld) g_pStageWorld->m_bDeathCheck = 1;
}

// A character status changed; false when the operation fails. old/now: the
// value before and after the operator and its clamp.
bool ChangeCharaStatus(const cOp& op, cChara& c, cChara* self, int32_t operand, int32_t& old, int32_t& now,
                       bool& moveFailed) {
  const int status = op.P(SOP_DEST_ITEM);
  // Tested before anything is touched, so an invincible character fails the operation unchanged.
  if (op.P(SOP_SKIP_INVINCIBLE) && c.m_Def.m_cInvincible != 0) return false;
  const int code = op.P(SOP_OPERATOR);
  switch (status) {
    case CST_HP:
    case CST_SP: {
      const bool hp = status == CST_HP;
      old = hp ? c.m_nHp : c.m_nSp;
      const int32_t max = hp ? c.m_Def.m_nMaxHp : c.m_Def.m_nMaxSp;
      const int mode = op.P(SOP_HPSP_MODE);
      // With a maximum of 200, a current value of 50 and an operand of 10, the plain mode gives
      // 10, the share of the maximum 20 and the share of the current value 5.
      const int32_t a = mode == HPSP_OF_MAX ? PercentOf(max, operand)
                        : mode == HPSP_OF_CURRENT ? PercentOf(old, operand)
                                                  : operand;
      now = old;
      // Worked out on a copy, since ChangeHp and ChangeSp take a difference. The upper limit here
      // is kStatusLimit and not the character's maximum, so the reported change is the calculated
      // one.
      ApplyValueOp(now, a, code, 0, kStatusLimit);
      const int show = op.P(SOP_SHOW_GAUGE);
      if (hp) {
        c.ChangeHp(now - old, 1, show);
        // The check is asked for only when a character other than the running one drops below 1
        // HP.
        if (&c != self && c.m_nHp < 1) AskDeathCheck();
      } else {
        c.ChangeSp(now - old, show);
      }
      return true;
    }
    case CST_MAX_HP:
    case CST_MAX_SP: {
      const cValueRef ref = CharaStatusRef(c, status, 0);
      old = ref.Read();
      now = Change(op, ref, operand, 0, kStatusLimit);
      if (status == CST_MAX_HP) {
        // Lowering the maximum pulls the current value down: HP 80 under a new maximum of 50
        // becomes 50. A maximum of 0 leaves no HP, hence the death check that follows.
        if (c.m_nHp > now) c.m_nHp = now;
        if (&c != self && c.m_nHp < 1) AskDeathCheck();
      } else if (c.m_nSp > now) {
        c.m_nSp = now;
      }
      return true;
    }
    case CST_X:
    case CST_Y: {
      // The operators and the percent share work on the graphic cell's
      // centre on the screen, whatever the mode; the mode and the reference
      // say only how the result is placed.
      const int mode = op.P(SOP_DEST_COORD);
      const int yRef = op.P(SOP_DEST_YREF);
      old = status == CST_X ? ReadCoordX(c, &c, COORD_SCREEN) : ReadCoordY(c, &c, COORD_SCREEN, COORD_REF_CENTRE);
      now = old;
      ApplyValueOp(now, Share(op, old, operand), code, -kCoordLimit, kCoordLimit);
      const int moved = status == CST_X ? WarpCharaByValue(now, &c, mode) : WarpCharaByValueY(now, &c, mode, yRef);
      // Passed out separately from the return value, because ExecStatusOp treats a failed move
      // differently from other failures.
      moveFailed = moved == 0;
      return !moveFailed;
    }
    case CST_VIEW: {
      if (c.m_nSide != 0) return false;
      const cValueRef ref = CharaStatusRef(c, status, 0);
      old = ref.Read();
      now = Change(op, ref, operand, 0, 40);
      // One step of view is 16 pixels, so the highest value, 40, gives 640. The light mask is
      // rebuilt only after the new size is stored.
      c.m_nViewPx = 16 * now;
      if (g_pStageWorld) g_pStageWorld->RebuildLightMask();
      return true;
    }
    default: {
      // Must come before the range table is indexed with the status.
      if (status < 0 || status >= CHARA_STATUS_COUNT) return false;
      const int index = status == CST_VAR ? op.P(SOP_DEST_VAR) : 0;
      const cValueRef ref = CharaStatusRef(c, status, index);
      const cStatusRange& r = kCharaStatusRanges[status];
      old = ref.Read();
      now = Change(op, ref, operand, r.m_nMin, r.m_nMax);
      // The deceleration is derived from the stop easing just changed; without this line it would
      // keep the old rate.
      if (status == CST_STOP) c.m_dDecel = DecelFromStopEase(c.m_Def.m_sStopEase);
      return true;
    }
  }
}

bool ChangeSysStatus(const cOp& op, int32_t operand, int32_t& old, int32_t& now) {
  const int status = op.P(SOP_DEST_ITEM);
  const cValueRef ref = SysStatusRef(status);
  if (!ref) return false;
  // Unlimited lives are marked by a special value, and calculating with it would turn it into an
  // ordinary count, so the operation fails.
  if (status == SST_LIVES && ref.Read() == kUnlimitedLives) return false;
  const cStatusRange& r = kSysStatusRanges[status];
  old = ref.Read();
  now = Change(op, ref, operand, r.m_nMin, r.m_nMax);
  // Follows the change because it is given only the status number, not the new value.
  ApplyScrollSpeed(status);
  return true;
}

}  // namespace

// Returns 0 for the caller to pass on. With the report setting off, the flow variables keep their
// values.
int StatusOpFail(const cFlowCmd& cmd, int32_t* flowVars) {
  if (flowVars && cmd.m_vParam.At(SOP_REPORT)) {
    flowVars[0] = 2;
    flowVars[1] = 0;
  }
  return 0;
}

int ExecStatusOp(const cFlowCmd& cmd, cChara* chara, int32_t* flowVars) {
  const cOp op{cmd};
  int32_t operand = 0;
  // The operand is settled before the destination is looked at, so a random number is drawn even
  // if the destination then proves missing.
  if (!Operand(op, chara, flowVars, operand)) return StatusOpFail(cmd, flowVars);
  int32_t old = 0, now = 0;
  bool done = false;
  switch (op.P(SOP_DEST)) {
    case SOP_DEST_STATUS: {
      const int object = op.P(SOP_DEST_OBJECT);
      if (object == kStatusObjectSystem) {
        done = ChangeSysStatus(op, operand, old, now);
        break;
      }
      cChara* c = StatusObjectChara(chara, object);
      bool moveFailed = false;
      done = c && ChangeCharaStatus(op, *c, chara, operand, old, now, moveFailed);
      // A move that did not take place: A = 2 whatever the report setting.
      if (moveFailed && flowVars) flowVars[0] = 2;
      break;
    }
    case SOP_DEST_VARIABLE: {
      cVector<int32_t>* vars = VarVector(op.P(SOP_DEST_VAR_SCOPE));
      if (!vars) break;
      const cValueRef ref{&vars->At(op.P(SOP_DEST_VAR)), 4};
      old = ref.Read();
      now = Change(op, ref, operand, -kStatusLimit, kStatusLimit);
      done = true;
      break;
    }
    case SOP_DEST_FLOWVAR: {
      int32_t* v = FlowVar(flowVars, op.P(SOP_DEST_FLOW_VAR));
      if (!v) break;
      const cValueRef ref{v, 4};
      old = ref.Read();
      now = Change(op, ref, operand, -kStatusLimit, kStatusLimit);
      done = true;
      break;
    }
    default: break;
  }
  if (!done) return StatusOpFail(cmd, flowVars);
  if (flowVars && op.P(SOP_REPORT)) {
    // Written last, so the report replaces a destination that is itself a flow variable: adding 5
    // to A when it holds 10 ends with A = 1 and B = 5.
    flowVars[0] = 1;
    // Subtracted as unsigned because the difference of two distant values could overflow int32_t,
    // which is undefined for signed numbers.
    flowVars[1] = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(old));
  }
  return 1;
}

void CmdStatusOp(cChara& chara, cCmdState& cmd) {
  // Without a stage the flow variables are null: character statuses and common variables still
  // work, but a flow variable as operand or destination fails, and nothing is reported.
  if (cmd.m_pCmd) ExecStatusOp(*cmd.m_pCmd, &chara, g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr);
}

int SysCmdStatusOp(cHero& hero, cFlowCmd& cmd) {
  // The outcome is not returned; it reaches the flow only through its variables.
  ExecStatusOp(cmd, &hero, g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr);
  return 0;
}
