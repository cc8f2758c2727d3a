/*
 * Stores what a command reports in the flow variables the stage currently points to.
 */
#include "objects/cmd/cmd_result.h"

#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {
int32_t* CurrentVars() { return g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr; }
}  // namespace

void WriteCmdResult(int32_t result) {
  int32_t* vars = CurrentVars();
  if (!vars) return;
  vars[0] = result;
  // Without Compat981, B keeps its earlier value.
  if (g_SystemData.Compat981) vars[1] = 0;
}

void WriteCmdResultPair(int32_t a, int32_t b) {
  int32_t* vars = CurrentVars();
  if (!vars) return;
  vars[0] = a;
  vars[1] = b;
}
