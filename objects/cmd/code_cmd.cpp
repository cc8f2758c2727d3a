/*
 * Runs a command's text as an expression, with the character or the item-taking hero as its
 * subject.
 */
#include "objects/cmd/code_cmd.h"

#include "database/flow_cmd.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/expr/expression.h"
#include "objects/flow/flow_state.h"

int RunCodeByCommand(cChara& chara, const cFlowCmd& cmd) { return ExecExpression(cmd.m_strText, &chara); }

void CmdCode(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) RunCodeByCommand(chara, *cmd.m_pCmd);
}

int SysCmdCode(cHero& hero, cFlowCmd& cmd) {
  RunCodeByCommand(hero, cmd);
  return 0;
}

void InstallCodeCommand() {
  // Both slots are overwritten, whatever they held, unlike in InstallCharaCommands.
  SetCmdExecutor(CMD_CODE, CmdCode);
  SetSysCmdWorker(SysCmdKindOf(CMD_CODE), SysCmdCode);
}
