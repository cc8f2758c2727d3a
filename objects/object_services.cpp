/*
 * Fills the service tables through which database and startup code reach the object code, then
 * runs the installers of the bindings, command groups and effect player. InstallObjectServices
 * does this in one fixed order.
 */
#include "objects/object_services.h"

#include "app/startup/start_state.h"
#include "database/flow_services.h"
#include "objects/attack_cmds.h"
#include "objects/chara_cmds.h"
#include "objects/chara_effect_draw.h"
#include "objects/cmd_params.h"
#include "objects/code_cmd.h"
#include "objects/effect_cmds.h"
#include "objects/message_cmds.h"
#include "objects/move_cmds.h"
#include "objects/param_binding.h"
#include "objects/status_op.h"
#include "objects/sys_cmds.h"

// The key-sequence matcher (key_match.cpp).
int MatchFlowKeySteps(const cFlow& flow, cChara& chara);

void InstallObjectServices() {
  // These two hooks are plain assignments, so a repeated call stores the same pointers again.
  g_FlowServices.MatchKeySteps = MatchFlowKeySteps;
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
