/*
 * Holds one executor per command kind and dispatches a character's flow commands through that
 * table, with the index checked against its bounds.
 */
#include "objects/cmd/cmd_exec.h"

#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/flow/flow_state.h"

namespace {

CmdExecutor g_Executors[CMD_KIND_COUNT] = {};

}  // namespace

CmdExecutor GetCmdExecutor(int kind) { return kind >= 0 && kind < CMD_KIND_COUNT ? g_Executors[kind] : nullptr; }

CmdExecutor SetCmdExecutor(int kind, CmdExecutor executor) {
  if (kind < 0 || kind >= CMD_KIND_COUNT) return nullptr;
  CmdExecutor old = g_Executors[kind];
  g_Executors[kind] = executor;
  return old;
}

void cChara::ExecCommand(cCmdState& cmd) {
  // System commands number their kinds differently: system kind 2 is the stage clear, but slot 2
  // here belongs to a move.
  if (!cmd.m_pCmd || cmd.m_pCmd->m_cSystem != 0) return;
  // A kind outside the table does nothing.
  if (CmdExecutor run = GetCmdExecutor(cmd.m_pCmd->m_cKind)) run(*this, cmd);
}
