#include <utility>

#include "objects/chara.h"
#include "objects/chara_cmds.h"
#include "objects/chara_coords.h"
#include "objects/cmd_exec.h"
#include "objects/hero.h"
#include "objects/sys_cmd_table.h"

void InstallCharaCommands() {
  // Command kinds; the system kind of each is the kind - 15.
  const std::pair<int, CmdExecutor> executors[] = {
      {16, CmdFlowOp},  {17, CmdStageClear}, {20, CmdWarp},    {21, CmdTarget},  {23, CmdStatusOp2},
      {24, CmdVanish},  {25, CmdItemGet},    {26, CmdGraphic}, {27, CmdAnimeSet}, {28, CmdAnime}};
  // A slot already taken (a stand-in put there by a test) is left as it is.
  for (const auto& [kind, run] : executors)
    if (!GetCmdExecutor(kind)) SetCmdExecutor(kind, run);
  const std::pair<int, SysCmdWorker> workers[] = {
      {2, SysCmdStageClear}, {5, SysCmdWarp},   {6, SysCmdTarget},     {8, SysCmdStatusOp2}, {9, SysCmdVanish},
      {10, SysCmdItemGet},   {11, SysCmdGraphic}, {12, SysCmdAnimeSet}, {13, SysCmdAnime}};
  for (const auto& [kind, work] : workers)
    if (!GetSysCmdWorker(kind)) SetSysCmdWorker(kind, work);
  if (!g_pWarpChara) g_pWarpChara = WarpChara;
}
