/*
 * Connects the lower layers to the game objects by filling their function pointers and running
 * each group's installer. Nothing is undone afterwards, and every test world calls it again, so
 * each installer must bear being repeated.
 */
#include "objects/world/object_services.h"

#include "app/startup/start_state.h"
#include "database/flow_services.h"
#include "objects/cmd/attack_cmds.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/cmd_params.h"
#include "objects/cmd/code_cmd.h"
#include "objects/cmd/effect_cmds.h"
#include "objects/cmd/message_cmds.h"
#include "objects/cmd/move_cmds.h"
#include "objects/cmd/param_binding.h"
#include "objects/cmd/status_op.h"
#include "objects/cmd/sys_cmds.h"
#include "objects/fx/chara_effect_draw.h"

// The key-sequence matcher (key_match.cpp).
int MatchFlowKeySteps(const cFlow& flow, cChara& chara);

void InstallObjectServices() {
  g_FlowServices.MatchKeySteps = MatchFlowKeySteps;
  // Only hands the function over; the table is not built here, which is why cTestWorld builds it
  // itself when empty.
  g_StartupServices.InitCmdParamTable = InitCmdParamTable;
  InstallParamBindings();
  InstallSysCmds();
  InstallMoveCommands();
  InstallCodeCommand();
  InstallStatusOp();
  InstallAttackCommands();
  InstallCharaCommands();
  InstallMessageCommands();
  InstallCharaEffectPlayer();
  InstallEffectCommands();
}
