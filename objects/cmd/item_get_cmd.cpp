// "アイテムの取得": hero 1 gets an item of the stage's or the common palette
// as if it had taken it: the item's commands run for the hero.
#include "database/flow_cmd.h"
#include "database/item_def.h"
#include "objects/chara/item.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/world/stage_lists.h"
#include "objects/world/stage_world.h"

namespace {
// Palette parameter -> the palette kind GetItemDef reads (1 common, 2 stage).
constexpr int kStagePalette = 0;
constexpr int kCommonPalette = 1;
}  // namespace

int GetItemByCommand(const cFlowCmd& cmd) {
  const int palette = cmd.m_vParam.At(0);
  if (palette != kStagePalette && palette != kCommonPalette) return 0;
  const cItemDef* def = GetItemDef(palette == kCommonPalette ? 1 : 2, cmd.m_vParam.At(1));
  if (!def || g_Heroes.empty()) return 0;
  cItemDef copy = *def;
  cItem item;
  item.Setup(0, copy, 0);
  item.m_bActive = 1;
  const int result = g_Heroes.front().RunSysCommands(item);
  // A request made before (a clear earlier in the frame) is not taken back.
  if (g_pStageWorld && result != 0) g_pStageWorld->m_bEndRequest = result;
  return result;
}

void CmdItemGet(cChara&, cCmdState& cmd) {
  if (cmd.m_pCmd) GetItemByCommand(*cmd.m_pCmd);
}

int SysCmdItemGet(cHero&, cFlowCmd& cmd) {
  GetItemByCommand(cmd);
  return 0;
}
