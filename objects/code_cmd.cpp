/*
 * Runs a flow command's text as an expression on behalf of the character executing it, and
 * registers that under CMD_CODE both as a flow executor and as a system command worker.
 */
#include "objects/code_cmd.h"

#include "database/flow_cmd.h"
#include "objects/cmd_exec.h"
#include "objects/expression.h"
#include "objects/flow_state.h"
#include "objects/hero.h"
#include "objects/sys_cmd_table.h"

int RunCodeByCommand(cChara& chara, const cFlowCmd& cmd) { return ExecExpression(cmd.m_strText, &chara); }

void CmdCode(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) RunCodeByCommand(chara, *cmd.m_pCmd);
}

int SysCmdCode(cHero& hero, cFlowCmd& cmd) {
  RunCodeByCommand(hero, cmd);
  return 0;
}

void InstallCodeCommand() {
  SetCmdExecutor(CMD_CODE, CmdCode);
  SetSysCmdWorker(SysCmdKindOf(CMD_CODE), SysCmdCode);
}
