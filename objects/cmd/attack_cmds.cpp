#include "objects/cmd/attack_cmds.h"

#include <utility>

#include "app/scene/frame_requests.h"
#include "database/database.h"
#include "database/flow_cmd.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/shot/shot_fire.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

namespace {

// The command's sound, unless it asks for an on-screen character that is not.
void PlayCmdSound(const cChara& chara, const cFlowCmd& cmd) {
  if (cmd.m_cSoundCond == 0 || chara.m_bOnScreen) PlaySysSound16(cmd.m_sSound);
}

// The first call and then every tenth of a second: the counter wraps at 6n.
bool DueNow(cCmdState& cmd) {
  const bool due = cmd.m_nRepeat == 0;
  if (++cmd.m_nRepeat >= 6 * steps::Count()) cmd.m_nRepeat = 0;
  return due;
}

// Flow variable A of the running flow gets a count; B becomes 0 with Compat981.
void WriteCount(int count) {
  int32_t* vars = g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr;
  if (!vars) return;
  vars[0] = count;
  if (g_SystemData.Compat981) vars[1] = 0;
}

using Placement = void (*)(cChara& owner, const cEdShot& settings);
using Counter = int (*)();

int CountBlocks() { return g_pStageWorld ? g_pStageWorld->CountTrueBlocks() : 0; }

// A summon command: on its beats the sound and the placement, counted
// before and after when parameter 0 asks for it.
void RunSummon(cChara& chara, cCmdState& cmd, Placement place, Counter count) {
  const cFlowCmd* c = cmd.m_pCmd;
  if (!DueNow(cmd) || !c || !c->m_spShot) return;
  PlayCmdSound(chara, *c);
  const bool report = count && !c->m_vParam.empty() && c->m_vParam[0] != 0;
  const int before = report ? count() : 0;
  place(chara, *c->m_spShot);
  if (report) WriteCount(count() - before);
}

}  // namespace

void CmdShot(cChara& chara, cCmdState& cmd) {
  const cFlowCmd* c = cmd.m_pCmd;
  if (!DueNow(cmd) || !c || !c->m_spShot) return;
  PlayCmdSound(chara, *c);
  FireShots(chara, *c->m_spShot);
}

void CmdSword(cChara& chara, cCmdState& cmd) {
  const cFlowCmd* c = cmd.m_pCmd;
  iStageWorld* world = g_pStageWorld;
  // One sword per command: the counter never wraps here.
  if (cmd.m_nRepeat++ != 0 || !c || !c->m_spShot || !world) return;
  PlayCmdSound(chara, *c);
  cShot made;
  made.Setup(world->m_nNextObjId, &chara, SHOT_CMD_SWORD, *c->m_spShot, ShotSpawn{});
  cShot& sword = world->AddShot(made);
  ++world->m_nNextObjId;
  // A sword is linked to its owner only: it keeps no target.
  sword.m_pTarget = nullptr;
  sword.LinkOwner();
}

void CmdSummonBlock(cChara& chara, cCmdState& cmd) { RunSummon(chara, cmd, PlaceSummonBlock, CountBlocks); }
void CmdSummonChara(cChara& chara, cCmdState& cmd) { RunSummon(chara, cmd, PlaceSummonChara, CountLiveCharas); }
void CmdSummonItem(cChara& chara, cCmdState& cmd) { RunSummon(chara, cmd, PlaceSummonItem, nullptr); }

int CountLiveCharas() {
  iStageWorld* world = g_pStageWorld;
  if (!world) return 0;
  int n = 0;
  for (const cCharaPtrList& list : world->m_vFactionCharas)
    for (cChara* c : list)
      if (c && world->CheckCharaConds(*c) && !c->m_bVanish && c->m_nHp > 0) ++n;
  return n;
}

int CountLiveShots() {
  iStageWorld* world = g_pStageWorld;
  if (!world) return 0;
  int n = 0;
  for (const cShotPtrList& list : world->m_vFactionShots)
    for (const cShot* s : list)
      if (s && !s->m_bRemoveMark) ++n;
  return n;
}

void InstallAttackCommands() {
  const std::pair<int, CmdExecutor> slots[] = {{SHOT_CMD_SHOT, CmdShot},
                                               {SHOT_CMD_SWORD, CmdSword},
                                               {SHOT_CMD_SUMMON_BLOCK, CmdSummonBlock},
                                               {SHOT_CMD_SUMMON_CHARA, CmdSummonChara},
                                               {SHOT_CMD_SUMMON_ITEM, CmdSummonItem}};
  // A slot already taken (a stand-in put there by a test) is left as it is.
  for (const auto& [kind, run] : slots)
    if (!GetCmdExecutor(kind)) SetCmdExecutor(kind, run);
}
