// The status operation ("ステータスの操作", command kind 22 and system kind 7):
// one value of a character, of the game, a variable or a flow variable
// changed by an operator and an operand; and the status condition that
// compares such a value with an operand.
#pragma once

#include <cstdint>

class cChara;
class cCmdState;
class cCond;
class cFlowCmd;
class cHero;

// Runs the operation for the character with the current flow variables (A,
// B; may be null). 1 when the value was changed, 0 when the operation failed
// (with the report setting on, A = 2 and B = 0).
int ExecStatusOp(const cFlowCmd& cmd, cChara* chara, int32_t* flowVars);
// The failure: with the report setting on, A = 2 and B = 0. Returns 0.
int StatusOpFail(const cFlowCmd& cmd, int32_t* flowVars);

// The executor (kind 22) and the system worker (system kind 7, going on with
// the item's list).
void CmdStatusOp(cChara& chara, cCmdState& cmd);
int SysCmdStatusOp(cHero& hero, cFlowCmd& cmd);

// A status condition (kind 4) of the character with the flow variables. The
// operand computed is written into the condition's value.
bool CompareStatusCond(const cCond& cond, cChara* chara, int32_t* flowVars);

// Fills the status operation's executor and system slots and the status
// condition's checker.
void InstallStatusOp();
