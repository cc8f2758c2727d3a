#include "objects/cmd/sys_cmds.h"

#include <utility>

#include "database/flow_cmd.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/cmd/param_binding.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/flow/flow_build.h"
#include "objects/world/stage_lists.h"

namespace {

class cPendingFlowChanges : public iPendingFlowChanges {
 public:
  void ApplyPending(cChara& chara) override {
    for (cHero& hero : g_Heroes) {
      if (&hero != &chara) continue;
      if (hero.m_vSysCmds.empty()) return;
      cVector<cFlowCmd> pending = std::move(hero.m_vSysCmds);
      hero.m_vSysCmds.clear();
      for (cFlowCmd& cmd : pending) ChangeFlow(hero, cmd, 1);
      return;
    }
  }
};
cPendingFlowChanges g_PendingFlowChanges;

}  // namespace

int SysCmdNothing(cHero&, cFlowCmd&) { return 0; }

int SysCmdChangeFlow(cHero& hero, cFlowCmd& cmd) {
  ChangeFlow(hero, cmd, 0);
  return 0;
}

void ChangeFlow(cHero& hero, cFlowCmd& cmd, int applyNow) {
  // Hero 1 as the current character waits; so does any hero whose flows are
  // being stepped, even while a trigger its command fired has cleared the
  // current character: its flow lists must not move under the step.
  const bool current = g_pStageWorld && g_pStageWorld->m_pCurChara == &hero;
  const bool heroOne = !g_Heroes.empty() && &g_Heroes.front() == &hero;
  if (!applyNow && ((heroOne && current) || hero.m_bFlowsStepping)) {
    hero.m_vSysCmds.push_back(cmd);
    return;
  }
  const int flowId = cmd.m_vParam.At(1);
  switch (cmd.m_vParam.At(0)) {
    case CHANGE_FLOW_ADD:
      BuildFlowState(hero, cmd.m_vFlow, 1, -1);
      break;
    case CHANGE_FLOW_CHANGE: {
      const int first = hero.RemoveFlowsById(flowId);
      BuildFlowState(hero, cmd.m_vFlow, 1, first);
      break;
    }
    case CHANGE_FLOW_DELETE:
      hero.RemoveFlowsById(flowId);
      break;
    default:
      break;
  }
}

int cHero::RunSysCommands(cItem& item) {
  iStageWorld* world = g_pStageWorld;
  // The item's values stand for the flow variables only while its list runs:
  // the item may be a temporary one.
  int32_t* const outerVars = world ? world->m_pCurVars : nullptr;
  if (world) {
    world->m_bListMsg = 0;
    world->m_pCurVars = item.m_nVars;
  }
  int result = 0;
  cCmdVector& cmds = item.m_Def.m_vCmd;
  for (int i = 0; i < cmds.Count(); ++i) {
    cFlowCmd& cmd = cmds.At(i);
    if (cmd.m_cKind != SysCmdKindOf(CMD_ARRANGE)) {
      ApplyHeroBindings(cmd, *this);
      m_lSysBindings.clear();
    }
    const SysCmdWorker worker = GetSysCmdWorker(cmd.m_cKind);
    const int r = worker ? worker(*this, cmd) : 0;
    if (m_nHp <= 0) {
      result = 2;
      break;
    }
    if (r != 0) {
      result = r;
      break;
    }
  }
  if (result == 0 && m_nHp <= 0) result = 2;
  if (world) world->m_pCurVars = outerVars;
  return result;
}

void InstallSysCmds() {
  SetSysCmdWorker(SYS_CMD_NONE, SysCmdNothing);
  SetSysCmdWorker(SYS_CMD_CHANGE_FLOW, SysCmdChangeFlow);
  SetSysCmdWorker(SysCmdKindOf(CMD_ARRANGE), SysCmdArrange);
  SetSysCmdWorker(SysCmdKindOf(CMD_LOOP), SysCmdNothing);
  g_pPendingFlowChanges = &g_PendingFlowChanges;
}
