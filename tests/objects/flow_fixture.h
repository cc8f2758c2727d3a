// Helpers of the flow tests: commands of any kind, test executors put into
// empty slots for one scope, and a world with a hero and one character.
#pragma once

#include <map>
#include <vector>

#include "objects/cmd/cmd_exec.h"
#include "objects/flow/flow_build.h"
#include "objects_fixture.h"
#include "tools/builder/project/flow_builder.h"

namespace flow_test {

// A command of a kind, time in tenths, no-wait flag.
inline cFlowCmd Cmd(int kind, int tenths, int noWait = 0) {
  cFlowCmd c;
  c.m_cKind = static_cast<int8_t>(kind);
  c.m_sTime = static_cast<int16_t>(tenths);
  c.m_cParallel = static_cast<int8_t>(noWait);
  c.m_vParam.assign(25, 0);
  return c;
}

// Executions per kind, and the sub-step counter of each.
struct ExecLog {
  std::map<int, int> count;
  std::map<int, std::vector<int>> at;
};
inline ExecLog& Log() {
  static ExecLog log;
  return log;
}

inline void CountExec(cChara&, cCmdState& cmd) {
  const int kind = cmd.m_pCmd->m_cKind;
  ++Log().count[kind];
  Log().at[kind].push_back(g_pStageWorld ? g_pStageWorld->m_nSubStepCount : 0);
}
inline void AbortExec(cChara& c, cCmdState& cmd) {
  CountExec(c, cmd);
  g_pStageWorld->m_pCurFlow->m_bAbortStep = 1;
}
// Keeps its command running: it never ends by itself.
inline void LastingExec(cChara& c, cCmdState& cmd) {
  CountExec(c, cmd);
  cmd.m_nLeft = 5;
}

// Puts an executor into a slot while it lives.
class ScopedExecutor {
 public:
  ScopedExecutor(int kind, CmdExecutor run) : m_nKind(kind), m_pOld(SetCmdExecutor(kind, run)) {}
  ~ScopedExecutor() { SetCmdExecutor(m_nKind, m_pOld); }

 private:
  int m_nKind;
  CmdExecutor m_pOld;
};

// Counting executors in the slots the tests use (all empty until their
// command families are installed), and the log emptied.
class CountingSlots {
 public:
  CountingSlots()
      : a(2, CountExec), b(3, CountExec), c(4, CountExec), d(5, CountExec), e(16, CountExec), f(17, CountExec),
        g(11, AbortExec), h(12, LastingExec) {
    Log() = ExecLog{};
  }

 private:
  ScopedExecutor a, b, c, d, e, f, g, h;
};

inline cCharaDef WithFlows(cCharaDef def, std::vector<cFlow> flows) {
  for (cFlow& f : flows) def.m_vFlow.push_back(f);
  return def;
}

inline cFlow FlowOf(int trigger, std::vector<cFlowCmd> cmds) {
  return builder::MakeFlow(static_cast<builder::eTrigger>(trigger), std::move(cmds));
}

}  // namespace flow_test
