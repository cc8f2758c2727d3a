// The kinds of system commands (commands an item runs for the hero): index =
// the command's kind. For kinds 2 to 24 a system kind k is the character
// command kind k + 15 with the same name and parameters; kind 1 "フローの変更"
// (operation from SysFlowChangeNames, letter from SysFlowLetterNames) has no
// character twin.
#pragma once

#include <array>

#include "database/cmd_kind.h"
#include "database/cmd_kinds.h"

inline constexpr int SYS_CMD_KIND_COUNT = 25;
// System kind k runs what character kind k + SYS_CMD_KIND_OFFSET runs.
inline constexpr int SYS_CMD_KIND_OFFSET = 15;
// The empty system command, and the one system kind without a character
// twin: "フローの変更".
inline constexpr int SYS_CMD_NONE = 0;
inline constexpr int SYS_CMD_CHANGE_FLOW = 1;
// Built from CmdKindTable through SysCmdKindToCharaKind (database/cmd_kinds.cpp).
extern const std::array<cCmdKind, SYS_CMD_KIND_COUNT> SysCmdKindTable;

// The character command kind of a system kind (2..24), or 0 for a kind
// without a twin.
constexpr int SysCmdKindToCharaKind(int sysKind) {
  return sysKind > SYS_CMD_CHANGE_FLOW && sysKind < SYS_CMD_KIND_COUNT ? sysKind + SYS_CMD_KIND_OFFSET : 0;
}

// The system kind of a character kind from CMD_STAGE_CLEAR on.
constexpr int SysCmdKindOf(eCmdKind kind) { return kind - SYS_CMD_KIND_OFFSET; }
static_assert(SysCmdKindOf(CMD_STAGE_CLEAR) == SYS_CMD_CHANGE_FLOW + 1 && SysCmdKindOf(CMD_LOOP) + 1 == SYS_CMD_KIND_COUNT);
