// "フローの操作": start, end, pause, resume, delete or stop for ever the
// running flow, the character's other flows or the flows of an ID of the
// character or of a target.
#include "database/flow.h"
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/cmd_result.h"
#include "objects/flow/cond_check.h"
#include "objects/world/stage_world.h"

namespace {

// The stage's view of the running command, kept across operations that may
// run other flows (a stage-start flow runs its commands when it starts).
struct cCurrentKeeper {
  iStageWorld* world = g_pStageWorld;
  cChara* chara = world ? world->m_pCurChara : nullptr;
  cFlowState* flow = world ? world->m_pCurFlow : nullptr;
  int32_t* vars = world ? world->m_pCurVars : nullptr;
  cCmdState* cmd = world ? world->m_pCurCmd : nullptr;
  ~cCurrentKeeper() {
    if (!world) return;
    world->m_pCurChara = chara;
    world->m_pCurFlow = flow;
    world->m_pCurVars = vars;
    world->m_pCurCmd = cmd;
  }
};

// One operation on the flow at `index` of `owner`. `running` is the flow the
// command runs in. Returns true when the flow was removed from the list.
bool Apply(cChara& owner, int index, int op, bool ownFlows, cFlowState* running) {
  cFlowState& fs = owner.m_vFlowStates.At(index);
  switch (op) {
    case FLOWOP_START:
      fs.Stop(owner);
      owner.RemoveRunsOfFlow(fs.m_nFlowId);
      fs.Start();
      fs.m_bAbortStep = 1;
      if (&fs == running) fs.m_bRestarted = 1;
      return false;
    case FLOWOP_END:
      fs.Stop(owner);
      owner.RemoveRunsOfFlow(fs.m_nFlowId);
      fs.m_bAbortStep = 1;
      return false;
    case FLOWOP_PAUSE:
      fs.Pause();
      owner.PauseRunsOfFlow(fs.m_nFlowId);
      fs.m_bAbortStep = 1;
      return false;
    case FLOWOP_RESUME:
      fs.Resume();
      owner.ResumeRunsOfFlow(fs.m_nFlowId);
      return false;
    case FLOWOP_DELETE:
      // A list being stepped is never changed: its flows are marked and go
      // when its flows have stepped.
      if (ownFlows || owner.m_bFlowsStepping) {
        fs.m_bDeleteMark = 1;
        fs.m_bAbortStep = 1;
        owner.m_bFlowRemovePending = 1;
        return false;
      }
      owner.RemoveFlowAt(index);
      return true;
    case FLOWOP_HALT:
      fs.Interrupt(owner);
      owner.RemoveRunsOfFlow(fs.m_nFlowId);
      fs.m_bAbortStep = 1;
      return false;
    default:
      return false;
  }
}

int IndexOf(const cChara& chara, const cFlowState* fs) {
  for (int i = 0; i < chara.m_vFlowStates.Count(); ++i)
    if (&chara.m_vFlowStates[i] == fs) return i;
  return -1;
}

}  // namespace

int RunFlowOp(cChara& chara, const cFlowCmd& cmd) {
  iStageWorld* world = g_pStageWorld;
  int32_t* vars = world ? world->m_pCurVars : nullptr;
  const cCondList* conds = cmd.m_spCond.get();
  if (conds && conds->m_cSwitch && !CheckCondList(conds->m_vCond, conds->m_cMode, &chara, vars)) return 2;
  const int slot = cmd.m_vParam.At(3);
  cChara* owner = &chara;
  if (slot >= 1 && slot <= kTargetSlots) owner = chara.m_vTargets.At(slot - 1);
  if (!owner) return 2;
  const int op = cmd.m_vParam.At(0);
  cFlowState* running = world ? world->m_pCurFlow : nullptr;
  const cCurrentKeeper keep;
  switch (cmd.m_vParam.At(1)) {
    case FLOWOP_THIS: {
      const int i = IndexOf(chara, running);
      if (i >= 0) Apply(chara, i, op, true, running);
      break;
    }
    case FLOWOP_OTHERS:
      for (int i = 0; i < chara.m_vFlowStates.Count(); ++i)
        if (&chara.m_vFlowStates[i] != running) Apply(chara, i, op, true, running);
      break;
    case FLOWOP_BY_ID: {
      const int id = cmd.m_vParam.At(2);
      for (int i = 0; i < owner->m_vFlowStates.Count();) {
        const cFlow* f = owner->m_vFlowStates[i].m_pFlow;
        if (id != 0 && f && f->m_cId == id && Apply(*owner, i, op, owner == &chara, running)) continue;
        ++i;
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

void CmdFlowOp(cChara& chara, cCmdState& cmd) {
  if (!cmd.m_pCmd) return;
  const int result = RunFlowOp(chara, *cmd.m_pCmd);
  if (cmd.m_pCmd->m_vParam.At(4)) WriteCmdResult(result);
}
