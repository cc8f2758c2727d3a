// The executors of flow commands, one slot per command kind (eCmdKind). The
// slots are filled by InstallObjectServices through the installer of each
// command family; an empty slot does nothing, as do the slots of the empty
// command, the wait and the loop (loops are expanded before flows are built).
// A system command of kind k (objects/cmd/sys_cmd_table.h) runs the worker of
// the same file as character kind k + SYS_CMD_KIND_OFFSET.
//
// The files are in objects/cmd/ unless a folder is named.
//
//   kind                                    executor                 file (installer)
//   CMD_NONE, CMD_WAIT, CMD_LOOP            none
//   CMD_LINE_MOVE .. CMD_JUMP (2-10)        CmdStraightMove ..       move_cmds.cpp
//                                           CmdJump
//   CMD_SHOT .. CMD_SUMMON_ITEM (11-15)     CmdShot .. CmdSummonItem attack_cmds.cpp
//   CMD_FLOW_OP (16)                        CmdFlowOp                flow_op_cmd.cpp (chara_cmds_install.cpp)
//   CMD_STAGE_CLEAR (17)                    CmdStageClear            stage_clear_cmd.cpp (chara_cmds_install.cpp)
//   CMD_GAME_WAIT, CMD_MESSAGE (18-19)      CmdGameWait, CmdMessage  message_cmds.cpp
//   CMD_WARP (20)                           CmdWarp                  warp_cmd.cpp (chara_cmds_install.cpp)
//   CMD_SET_TARGET (21)                     CmdTarget                target_cmd.cpp (chara_cmds_install.cpp)
//   CMD_STATUS_OP (22)                      CmdStatusOp              status_op.cpp (flow/status_cond.cpp)
//   CMD_STATUS_OP2 (23)                     CmdStatusOp2             status2_cmd.cpp (chara_cmds_install.cpp)
//   CMD_VANISH (24)                         CmdVanish                vanish_cmd.cpp (chara_cmds_install.cpp)
//   CMD_GET_ITEM (25)                       CmdItemGet               item_get_cmd.cpp (chara_cmds_install.cpp)
//   CMD_CHANGE_GRAPHIC .. CMD_RUN_ANIME     CmdGraphic, CmdAnimeSet, graphic_cmds.cpp (chara_cmds_install.cpp)
//   (26-28)                                 CmdAnime
//   CMD_RUN_EFFECT .. CMD_BGM (29-36)       CmdEffect .. CmdBgm      effect_cmds.cpp
//   CMD_CODE (37)                           CmdCode                  code_cmd.cpp
//   CMD_ARRANGE (38)                        CmdArrange               param_binding.cpp
#pragma once

#include "database/cmd_kinds.h"

class cChara;
class cCmdState;

// Stage-start flows run their chained commands from this kind on.
inline constexpr int kFirstStageStartCmdKind = CMD_FLOW_OP;

using CmdExecutor = void (*)(cChara& chara, cCmdState& cmd);

// The executor in a slot (null when empty or outside 0..39).
CmdExecutor GetCmdExecutor(int kind);
// Puts an executor into a slot and returns what it held; slots outside
// 0..39 are left alone.
CmdExecutor SetCmdExecutor(int kind, CmdExecutor executor);
