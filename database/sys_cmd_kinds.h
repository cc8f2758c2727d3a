// The kinds of system commands (commands an item runs for the hero): index =
// the command's kind. For kinds 2 to 24 a system kind k is the character
// command kind k + 15 with the same name and parameters; kind 1 "フローの変更"
// (operation from SysFlowChangeNames, letter from SysFlowLetterNames) has no
// character twin.
#pragma once

#include <array>

#include "database/cmd_kind.h"

inline constexpr int SYS_CMD_KIND_COUNT = 25;
// Built from CmdKindTable through SysCmdKindToCharaKind (database/cmd_kinds.cpp).
extern const std::array<cCmdKind, SYS_CMD_KIND_COUNT> SysCmdKindTable;

// The character command kind of a system kind (2..24), or 0 for a kind
// without a twin.
constexpr int SysCmdKindToCharaKind(int sysKind) {
  return sysKind >= 2 && sysKind < SYS_CMD_KIND_COUNT ? sysKind + 15 : 0;
}
