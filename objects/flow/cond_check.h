// Condition evaluation: the condition lists of flows, characters, blocks and
// items, one condition by its kind. The stage scene forwards its own checks
// here.
#pragma once

#include <cstdint>

#include "database/cond.h"

class cChara;
class cFlowState;

// A flow's conditions: true when it has none, when they latch and have held,
// or when the list holds (which latches them).
bool CheckFlowConds(cFlowState& flow, cChara* chara);
// Mode 0: every condition holds (an empty list too); mode 1: one holds;
// other modes never hold.
bool CheckCondList(const cCondVector& conds, int mode, cChara* subject, int32_t* flowVars);
bool CheckCond(const cCond& cond, cChara* subject, int32_t* flowVars);

// The status condition (kind 4) is answered by the status operations; until
// they are installed it never holds.
class iStatusCondChecker {
 public:
  virtual ~iStatusCondChecker() = default;
  virtual bool Check(const cCond& cond, cChara* subject, int32_t* flowVars) = 0;
};
extern iStatusCondChecker* g_pStatusCondChecker;
