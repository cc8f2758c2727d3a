// The code command: one line of the expression language run for the
// character (flows, kind 37) or for the hero who takes an item (system
// kind 22).
#pragma once

class cChara;
class cCmdState;
class cFlowCmd;
class cHero;

// ExecExpression on the command's text: 1 when it ran, 0 when it failed.
int RunCodeByCommand(cChara& chara, const cFlowCmd& cmd);
void CmdCode(cChara& chara, cCmdState& cmd);
// The system worker: goes on with the item's list whatever the expression did.
int SysCmdCode(cHero& hero, cFlowCmd& cmd);
// Fills the code command's executor and system slots.
void InstallCodeCommand();
