// Parameter bindings: an arrange command ("アレンジ") binds a parameter of the
// next command to a variable. When that command starts, its parameter becomes
// (its value) op (the variable), clamped to the parameter's range, unless the
// result names a database or palette entry that does not exist.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

class cChara;
class cCmdState;
class cFlowCmd;
class cFlowState;
class cHero;

// The five elements of a binding.
enum eBinding : int {
  BIND_KIND = 0,     // command kind; a system command's kind + 15
  BIND_PARAM = 1,    // parameter number within the kind
  BIND_OP = 2,       // eValueOp
  BIND_SOURCE = 3,   // eBindSource
  BIND_VAR = 4,      // variable number from 1; flow variable 1 A, 2 B
  BIND_SIZE = 5,
};
enum eBindSource : int {
  BIND_SRC_COMMON = 0,  // "コモン変数"
  BIND_SRC_STAGE = 1,   // "ステージ変数"
  BIND_SRC_CHARA = 2,   // "キャラ変数" of the character running the command
  BIND_SRC_FLOW = 3,    // "フロー変数" of the current flow (or item)
};

// Applies one binding to `cmd` on behalf of `chara`; does nothing when the
// binding is for another kind, the kind has no accessors, the variable does
// not exist or the result fails its reference check.
void ApplyBinding(cFlowCmd& cmd, const cVector<int32_t>& binding, cChara& chara);
// Every binding of the flow's list, in order (the caller empties the list).
void ApplyFlowBindings(cFlowCmd& cmd, cChara& chara, cFlowState& flow);
// Every binding of the hero's system-command list, in order (the caller
// empties the list).
void ApplyHeroBindings(cFlowCmd& cmd, cHero& hero);

// The arrange command: its parameters join the binding list of the stage's
// current flow, or, for a system command, hero 1's list.
void CmdArrange(cChara& chara, const cFlowCmd& cmd);
// Executor of command kind 38.
void CmdArrange(cChara& chara, cCmdState& cmd);
// Worker of system kind 23.
int SysCmdArrange(cHero& hero, cFlowCmd& cmd);

// Puts the arrange executor into its slot and lets flows apply their bindings
// when a command starts (g_pFlowBindings).
void InstallParamBindings();
