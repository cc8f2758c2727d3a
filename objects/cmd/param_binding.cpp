/*
 * Turns queued bindings into changed command parameters. CmdArrange only appends a command's
 * parameter vector to a list, the current flow's or, for a system command, the first hero's.
 * ApplyFlowBindings and ApplyHeroBindings later walk such a list in order, and ApplyBinding reads
 * the parameter, combines it with the variable, clamps the result, checks it and writes it back.
 * Variables are therefore read when a binding is applied, not when it is queued, and several
 * bindings of one parameter build on each other's results. InstallParamBindings must run first, as
 * it sets g_pFlowBindings.
 */
#include "objects/cmd/param_binding.h"

#include "database/ed_shot_labels.h"
#include "database/flow_cmd.h"
#include "database/sys_cmd_kinds.h"
#include "graphics/err_box.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_params.h"
#include "objects/cmd/param_access.h"
#include "objects/cmd/param_refcheck.h"
#include "objects/cmd/value_op.h"
#include "objects/world/stage_lists.h"
#include "project/progress_globals.h"

namespace {

// The value of a binding's variable; false when it does not exist.
bool ReadBoundVariable(const cVector<int32_t>& binding, const cChara& chara, int32_t& value) {
  const int32_t v = binding.At(BIND_VAR);
  const cVector<int32_t>* vars = nullptr;
  switch (binding.At(BIND_SOURCE)) {
    case BIND_SRC_COMMON: vars = &g_Progress.m_vVars; break;
    case BIND_SRC_STAGE: vars = g_pStageWorld ? &g_pStageWorld->m_vStageVars : nullptr; break;
    case BIND_SRC_CHARA: vars = &chara.m_vVars; break;
    case BIND_SRC_FLOW: {
      const int32_t* flowVars = g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr;
      // Flow variables are a bare array of two without a count, so the number is tested here: 1
      // reads flowVars[0] and 2 reads flowVars[1].
      if (v <= 0 || v > 2 || !flowVars) return false;
      value = flowVars[v - 1];
      DebugErrBoxF("nValNum = %d, nPoint = %d", v, value);
      return true;
    }
    default: return false;
  }
  // The number is used as the index directly and 0 is refused, so a vector with a Count() of 101
  // serves variables 1 to 100.
  if (!vars || v <= 0 || v >= vars->Count()) return false;
  value = (*vars)[v];
  return true;
}

// A formation or trajectory value of the shot settings: the range of the
// settings' formation (trajectory) for that value. `first` is the kind's
// first formation (trajectory) parameter; false when p is none of them.
bool ShotValueRange(const cFlowCmd& cmd, int k, int p, int32_t& min, int32_t& max) {
  int first = -1;
  bool trajectory = false;
  if (k == 11 && p >= 16 && p <= 18) {
    first = 16;
    trajectory = true;
  } else if ((k == 11 || k == 15) && p >= 2 && p <= 4) {
    first = 2;
  } else if (k == 13 && p >= 1 && p <= 3) {
    first = 1;
  } else if (k == 14 && p >= 3 && p <= 5) {
    first = 3;
  }
  if (first < 0 || !cmd.m_spShot) return false;
  const int choice = trajectory ? cmd.m_spShot->m_cTrajectory : cmd.m_spShot->m_cFormation;
  const int choices = trajectory ? 10 : 6;
  // Flat index for the error report alone: formation 7 with its second value gives 7 * 3 + 1 = 22
  // against a limit of 18.
  const int index = choice * 3 + (p - first);
  if (choice < 0 || choice >= choices) {
    ReportBadIndex(false, index, choices * 3, static_cast<int>(sizeof(cFxParam)));
    // An unknown choice still counts as handled, so the caller works with the range 0..0 and does
    // not fall back to the descriptor table.
    min = max = 0;
    return true;
  }
  const cFxParam& d = trajectory ? ShotTrajectoryParams[choice][p - first] : ShotFormationParams[choice][p - first];
  min = d.m_nMin;
  max = d.m_nMax;
  return true;
}

class cFlowBindings : public iFlowBindings {
 public:
  void ApplyAndClear(cChara& chara, cFlowState& flow, cCmdState& cmd) override {
    // The command lives in the character's own copy of its flows, which the
    // bindings change for good.
    if (cmd.m_pCmd) ApplyFlowBindings(const_cast<cFlowCmd&>(*cmd.m_pCmd), chara, flow);
    // Emptied even when no command is present or no binding matched its kind, so a binding never
    // carries over to a later command.
    flow.m_lBindings.clear();
  }
  void Clear(cFlowState& flow) override { flow.m_lBindings.clear(); }
};
cFlowBindings g_FlowBindings;

}  // namespace

void ApplyBinding(cFlowCmd& cmd, const cVector<int32_t>& binding, cChara& chara) {
  // A system command's kind in the numbering of the character commands.
  const int k = cmd.m_cKind + (cmd.m_cSystem ? SYS_CMD_KIND_OFFSET : 0);
  if (binding.At(BIND_KIND) != k || k < 0 || k >= CMD_KIND_COUNT || !kParamGetters[k]) return;
  const int p = binding.At(BIND_PARAM);
  int32_t value = 0;
  if (!kParamGetters[k](cmd, p, value)) return;
  int32_t source = 0;
  if (!ReadBoundVariable(binding, chara, source)) return;
  int32_t min = 0, max = 0;
  if (!ShotValueRange(cmd, k, p, min, max)) {
    const cParamDesc& desc = g_CmdParamTable.At(k).At(p);
    min = desc.m_nMin;
    max = desc.m_nMax;
  }
  ApplyValueOp(value, source, binding.At(BIND_OP), min, max);
  // The check sees the clamped result; when it fails, the parameter keeps its old value.
  if (!BoundValuePassesRefCheck(cmd, k, p, value, chara)) return;
  // Only the getter was tested for null above, so both tables must fill the same kinds.
  kParamSetters[k](cmd, p, value);
}

void ApplyFlowBindings(cFlowCmd& cmd, cChara& chara, cFlowState& flow) {
  for (const cVector<int32_t>& b : flow.m_lBindings) ApplyBinding(cmd, b, chara);
}

void ApplyHeroBindings(cFlowCmd& cmd, cHero& hero) {
  for (const cVector<int32_t>& b : hero.m_lSysBindings) ApplyBinding(cmd, b, hero);
}

void CmdArrange(cChara&, const cFlowCmd& cmd) {
  if (cmd.m_cSystem) {
    if (!g_Heroes.empty()) g_Heroes.front().m_lSysBindings.push_back(cmd.m_vParam);
    return;
  }
  cFlowState* flow = g_pStageWorld ? g_pStageWorld->m_pCurFlow : nullptr;
  if (flow) flow->m_lBindings.push_back(cmd.m_vParam);
}

void CmdArrange(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) CmdArrange(chara, *cmd.m_pCmd);
}

int SysCmdArrange(cHero& hero, cFlowCmd& cmd) {
  CmdArrange(hero, cmd);
  return 0;
}

void InstallParamBindings() {
  // CmdArrange has two overloads; the cast selects the one that takes a cCmdState.
  SetCmdExecutor(CMD_ARRANGE, static_cast<CmdExecutor>(CmdArrange));
  g_pFlowBindings = &g_FlowBindings;
}
