// Command-menu entries: a caption and an enable flag. The menus of the game
// are vectors of cCmd; a menu shows only its enabled entries, so the n-th
// shown entry is found with cCmd::GetCmdNum.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"
#include "foundation/record.h"

class cCmd : public cRecord {
 public:
  int32_t m_nEnable = 0;  // non-zero: the entry is shown and can be chosen
  std::string m_strCaption;

  // Disabled, empty caption.
  cCmd() { Reset(); }

  // The position in cmds of the n-th enabled entry (from 0); 0 when there are
  // fewer than n + 1 enabled entries (with an error box while the debug log is on).
  static int GetCmdNum(int n, const cVector<cCmd>& cmds);

 protected:
  void Declare(int version) override;
};

// The number of enabled entries.
int GetCmdCount(const cVector<cCmd>& cmds);
