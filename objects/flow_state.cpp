/*
 * Ties a flow's run-time state to a flow definition by refreshing the pointers it keeps into it.
 */
#include "objects/flow_state.h"

#include "database/flow.h"
#include "database/flow_cmd.h"

iFlowRunner* g_pFlowRunner = nullptr;

void cFlowState::Relink(int index, cFlow* flow) {
  m_nIndex = index;
  m_pFlow = flow;
  if (!flow) return;
  if (m_vCmds.Count() != flow->m_vCmd.Count()) m_vCmds.resize(flow->m_vCmd.size());
  // Only the pointer changes, so a command's progress survives relinking.
  for (int i = 0; i < m_vCmds.Count(); ++i) m_vCmds.At(i).m_pCmd = &flow->m_vCmd.At(i);
  m_vKeySteps.clear();
  for (const cByteVecRec& step : flow->m_vKeyStep) m_vKeySteps.push_back(&step);
}
