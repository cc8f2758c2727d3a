/*
 * Counts enabled menu entries and turns a shown position into a vector index.
 */
#include "database/cmd.h"

#include "graphics/err_box.h"

void cCmd::Declare(int version) {
  (void)version;
  AddMember32(&m_nEnable);
  AddStrMembers(&m_strCaption);
}

int cCmd::GetCmdNum(int n, const cVector<cCmd>& cmds) {
  int shown = 0;
  for (int i = 0; i < cmds.Count(); ++i) {
    if (cmds[i].m_nEnable == 0) continue;
    // With enable flags 1, 0, 1, n = 1 skips the middle entry and returns 2.
    if (shown == n) return i;
    ++shown;
  }
  DebugErrBoxF("cCmd::GetCmdNum 番号が不正です！");
  return 0;
}

int GetCmdCount(const cVector<cCmd>& cmds) {
  int count = 0;
  for (const cCmd& cmd : cmds)
    if (cmd.m_nEnable != 0) ++count;
  return count;
}
