// "消滅": characters or shots of a faction, or the character's descendants
// and their shots, are made to vanish.
#include <vector>

#include "database/flow_cmd.h"
#include "objects/cmd/attack_cmds.h"
#include "objects/chara/chara.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_result.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_world.h"

namespace {

enum eVanishWhat : int {
  VANISH_CHARAS = 0,              // "キャラ"
  VANISH_SHOTS = 1,               // "ショット"
  VANISH_CHILDREN = 2,            // "子以下のキャラ"
  VANISH_CHILD_SHOTS = 3,         // "子のショット"
  VANISH_ALL_BELOW = 4,           // "子以下のキャラと子以下のショット"
  VANISH_CHILDREN_THEIR_SHOTS = 5 // "子以下のキャラと孫以下のショット"
};
constexpr int kRangeOnScreen = 0;  // "画面内"
constexpr int kMaxDepth = 1000;

// A character of the enemies' side vanishes; one of the hero's side loses
// its HP. Another than the running character makes the frame look for the
// dead.
void Vanish(cChara& c, const cChara& self) {
  if (c.m_nSide == 1) c.m_bVanish = 1;
  if (c.m_nSide == 0) c.m_nHp = 0;
  if (&c != &self && g_pStageWorld) g_pStageWorld->m_bDeathCheck = 1;
}

// Out of the faction's and the stage's shot lists, or marked while the stage
// walks its shots.
void RemoveShot(cShot& shot) {
  iStageWorld* world = g_pStageWorld;
  if (!world) return;
  if (world->m_bWalkingShots) {
    shot.m_bRemoveMark = 1;
    return;
  }
  world->RemoveShot(shot);
}

bool InRange(const cStageObj& o, int range) { return o.m_bActive && (range != kRangeOnScreen || o.m_bOnScreen); }

void VanishBelow(cChara& c, int depth, bool withShots, const cChara& self) {
  if (depth > kMaxDepth) return;
  std::vector<cChara*> children;
  for (const cCharaLink& l : c.m_vLinks)
    if (l.m_nSlot == kChildSlot && l.m_pChara && l.m_pChara->m_bActive) children.push_back(l.m_pChara);
  for (cChara* child : children) {
    if (withShots) VanishChildShots(*child);
    VanishBelow(*child, depth + 1, withShots, self);
    Vanish(*child, self);
  }
}

}  // namespace

void VanishChildShots(cChara& chara) {
  std::vector<cShot*> shots;
  for (const cShotLink& l : chara.m_vShotLinks)
    if (l.m_nKind == kShotLinkOwner)
      if (auto* s = dynamic_cast<cShot*>(l.m_pObj); s && s->m_bActive && !s->m_bRemoveMark) shots.push_back(s);
  for (cShot* s : shots) {
    s->Unlink();
    RemoveShot(*s);
  }
}

void VanishChildren(cChara& chara, int depth, bool withShots) { VanishBelow(chara, depth, withShots, chara); }

void VanishByCommand(cChara& chara, const cFlowCmd& cmd) {
  iStageWorld* world = g_pStageWorld;
  const bool report = cmd.m_vParam.At(3) != 0;
  const int charasBefore = report ? CountLiveCharas() : 0;
  const int shotsBefore = report ? CountLiveShots() : 0;
  const int range = cmd.m_vParam.At(2);
  switch (cmd.m_vParam.At(0)) {
    case VANISH_CHARAS:
      if (!world) break;
      for (cChara* c : world->m_vFactionCharas.At(cmd.m_vParam.At(1)))
        if (c && InRange(*c, range)) Vanish(*c, chara);
      break;
    case VANISH_SHOTS: {
      if (!world) break;
      std::vector<cShot*> shots;
      for (cShot* s : world->m_vFactionShots.At(cmd.m_vParam.At(1)))
        if (s && !s->m_bRemoveMark && InRange(*s, range)) shots.push_back(s);
      for (cShot* s : shots) RemoveShot(*s);
      break;
    }
    case VANISH_CHILDREN: VanishChildren(chara, 0, false); break;
    case VANISH_CHILD_SHOTS: VanishChildShots(chara); break;
    case VANISH_ALL_BELOW:
      VanishChildShots(chara);
      VanishChildren(chara, 0, true);
      break;
    case VANISH_CHILDREN_THEIR_SHOTS: VanishChildren(chara, 0, true); break;
    default: break;
  }
  if (report) WriteCmdResultPair(charasBefore - CountLiveCharas(), shotsBefore - CountLiveShots());
}

void CmdVanish(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) VanishByCommand(chara, *cmd.m_pCmd);
}

int SysCmdVanish(cHero& hero, cFlowCmd& cmd) {
  VanishByCommand(hero, cmd);
  return 0;
}
