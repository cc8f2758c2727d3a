/*
 * Replaces loop commands with copies of the commands that follow them. ExpandLoops calls
 * ExpandOneLoop until none is left; an outer body is copied with its inner loops, which later
 * calls expand one by one.
 */
#include "objects/flow/loop_expand.h"

#include "database/sys_cmd_kinds.h"
#include "graphics/err_box.h"

namespace {

bool IsLoop(const cFlowCmd& c) {
  return c.m_cSystem == 0 ? c.m_cKind == CMD_LOOP : c.m_cKind == SysCmdKindOf(CMD_LOOP);
}

int Param(const cFlowCmd& c, int i) { return i < c.m_vParam.Count() ? c.m_vParam[i] : 0; }

}  // namespace

bool ExpandOneLoop(cVector<cFlowCmd>& cmds) {
  int at = -1;
  for (int i = 0; i < cmds.Count(); ++i)
    if (IsLoop(cmds[i])) {
      at = i;
      break;
    }
  if (at < 0) return false;
  const int64_t count = Param(cmds[at], 0);
  int64_t length = Param(cmds[at], 1);
  const int64_t following = cmds.Count() - at - 1;
  if (length > following) length = following;
  if (length > 0 && count > 1) {
    const int64_t grown = static_cast<int64_t>(cmds.size()) + length * (count - 1);
    if (grown > kMaxExpandedCommands) {
      MemoryErrQuit();
    } else {
      cmds.reserve(static_cast<size_t>(grown));
      const std::vector<cFlowCmd> body(cmds.begin() + at + 1, cmds.begin() + at + 1 + length);
      // Loop (count 3, length 2), A, B, C becomes A, B, A, B, A, B, C. The body is a separate copy
      // because inserting moves the originals. A count of 1 or less leaves it there once.
      for (int64_t k = 1; k < count; ++k) cmds.insert(cmds.begin() + at + 1, body.begin(), body.end());
    }
  }
  cmds.erase(cmds.begin() + at);
  return true;
}

void ExpandLoops(cVector<cFlowCmd>& cmds) {
  while (ExpandOneLoop(cmds)) {
  }
}
