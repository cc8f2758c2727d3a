/*
 * Connects the flow, stage and character commands to their dispatch tables: one pass fills the
 * executor slots that flows use, a second the system worker slots, and the last step sets the warp
 * hook. Each step fills only what is still empty.
 */
#include <utility>

#include "objects/chara/chara.h"
#include "objects/chara/chara_coords.h"
#include "objects/chara/hero.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"

void InstallCharaCommands() {
  const std::pair<eCmdKind, CmdExecutor> executors[] = {
      {CMD_FLOW_OP, CmdFlowOp},       {CMD_STAGE_CLEAR, CmdStageClear},       {CMD_WARP, CmdWarp},
      {CMD_SET_TARGET, CmdTarget},    {CMD_STATUS_OP2, CmdStatusOp2},         {CMD_VANISH, CmdVanish},
      {CMD_GET_ITEM, CmdItemGet},     {CMD_CHANGE_GRAPHIC, CmdGraphic},       {CMD_CHANGE_ANIME_SET, CmdAnimeSet},
      {CMD_RUN_ANIME, CmdAnime}};
  // A slot already taken (a stand-in put there by a test) is left as it is.
  for (const auto& [kind, run] : executors)
    if (!GetCmdExecutor(kind)) SetCmdExecutor(kind, run);
  // CMD_FLOW_OP has an executor but no system worker, so this list is one shorter.
  const std::pair<eCmdKind, SysCmdWorker> workers[] = {
      {CMD_STAGE_CLEAR, SysCmdStageClear},   {CMD_WARP, SysCmdWarp},           {CMD_SET_TARGET, SysCmdTarget},
      {CMD_STATUS_OP2, SysCmdStatusOp2},     {CMD_VANISH, SysCmdVanish},       {CMD_GET_ITEM, SysCmdItemGet},
      {CMD_CHANGE_GRAPHIC, SysCmdGraphic},   {CMD_CHANGE_ANIME_SET, SysCmdAnimeSet}, {CMD_RUN_ANIME, SysCmdAnime}};
  // System kinds are numbered apart: CMD_STAGE_CLEAR is 17 for flows and 2 here.
  for (const auto& [kind, work] : workers)
    if (!GetSysCmdWorker(SysCmdKindOf(kind))) SetSysCmdWorker(SysCmdKindOf(kind), work);
  if (!g_pWarpChara) g_pWarpChara = WarpChara;
}
