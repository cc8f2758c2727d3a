// "ターゲットの設定": fills a target slot with hero 1, the character itself,
// the nearest character, the first of an identity, the parent, a child or
// the content of another slot, filtered; reports whether the slot is filled
// and whether it changed.
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_result.h"
#include "objects/world/stage_world.h"

namespace {

// Values of parameter 1. The choices 8 and 9 have no name but are valid: Choose accepts the whole
// range 7..10 as slots 0..3.
enum eTargetChoice : int {
  TARGET_HERO = 0,
  TARGET_SELF = 1,
  TARGET_NEAREST = 2,
  TARGET_BY_ID = 3,
  TARGET_PARENT = 4,
  TARGET_LAST_CHILD = 5,
  TARGET_CHILD = 6,
  TARGET_SLOT1 = 7,
  TARGET_SLOT4 = 10,
};
// When nothing is found (parameter 15).
constexpr int kNoMatchEmpty = 0;
constexpr int kNoMatchKeep = 1;

// Collects parameters 5 to 14. The excluded ID is the character's own, so parameter 5 keeps it
// from finding itself.
cCharaFilter FilterOf(const cChara& chara, const cFlowCmd& cmd) {
  const auto p = [&cmd](int i) { return cmd.m_vParam.At(i); };
  cCharaFilter f;
  f.m_bExcludeId = p(5) != 0;
  f.m_nExcludeId = chara.m_nId;
  f.m_bSkipInvincible1 = p(6) != 0;
  f.m_bSkipInvincible2 = p(7) != 0;
  f.m_bSkipBlockCharas = p(8) != 0;
  f.m_nDefId = p(9) ? p(10) : -1;
  f.m_bTestVar = p(11) != 0;
  f.m_nVar = p(12);
  f.m_nValue = p(13);
  f.m_nOp = p(14);
  return f;
}

// With parameter 3 off, just the list numbered by parameter 2 is searched. Otherwise each list
// gives at most one winner and a second search among the winners decides, with the same mode and
// filter.
cChara* Nearest(const cChara& chara, const cFlowCmd& cmd, const cCharaFilter& f) {
  iStageWorld* world = g_pStageWorld;
  if (!world) return nullptr;
  const int x = chara.ScreenCentreX(), y = chara.ScreenCentreY();
  const int mode = cmd.m_vParam.At(4);
  if (!cmd.m_vParam.At(3)) return FindNearestChara(x, y, world->m_vFactionCharas.At(cmd.m_vParam.At(2)), mode, f);
  // The winner of each faction list in index order, then the nearest of them.
  cCharaPtrList winners;
  for (const cCharaPtrList& list : world->m_vFactionCharas)
    if (cChara* c = FindNearestChara(x, y, list, mode, f)) winners.push_back(c);
  return winners.empty() ? nullptr : FindNearestChara(x, y, winners, mode, f);
}

// List order decides here, not distance: the first list with a match ends the search.
cChara* FirstById(const cFlowCmd& cmd, const cCharaFilter& f) {
  iStageWorld* world = g_pStageWorld;
  if (!world) return nullptr;
  if (!cmd.m_vParam.At(3)) return FindFirstChara(world->m_vFactionCharas.At(cmd.m_vParam.At(2)), f);
  for (const cCharaPtrList& list : world->m_vFactionCharas)
    if (cChara* c = FindFirstChara(list, f)) return c;
  return nullptr;
}

// Walks the links from the back, skipping those in other slots.
cChara* LastChild(const cChara& chara) {
  for (auto it = chara.m_vLinks.rbegin(); it != chara.m_vLinks.rend(); ++it)
    if (it->m_nSlot == kChildSlot) return it->m_pChara;
  return nullptr;
}

// The filter reaches the nearest, by-ID and child searches; the other choices return their
// character unfiltered.
cChara* Choose(cChara& chara, const cFlowCmd& cmd) {
  const cCharaFilter f = FilterOf(chara, cmd);
  const int choice = cmd.m_vParam.At(1);
  switch (choice) {
    case TARGET_HERO: return g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
    case TARGET_SELF: return &chara;
    case TARGET_NEAREST: return Nearest(chara, cmd, f);
    case TARGET_BY_ID: return FirstById(cmd, f);
    case TARGET_PARENT: return chara.m_pParent;
    case TARGET_LAST_CHILD: return LastChild(chara);
    case TARGET_CHILD:
      return FindChildChara(chara.m_vLinks, kChildSlot, cmd.m_vParam.At(2), cmd.m_vParam.At(3) != 0, f);
    default:
      if (choice >= TARGET_SLOT1 && choice <= TARGET_SLOT4) return chara.m_vTargets.At(choice - TARGET_SLOT1);
      return nullptr;
  }
}

}  // namespace

void SetTargetByCommand(cChara& chara, const cFlowCmd& cmd) {
  const int slot = cmd.m_vParam.At(0);
  if (slot < 0 || slot >= kTargetSlots) {
    // Leaves before the report, so a bad slot writes no result pair.
    chara.m_vTargets.At(slot);  // reports the bad slot
    return;
  }
  // Chosen before the slot is changed, as the source may be a slot too: choice 8 with slot 0
  // copies slot 1 (8 - 7) into slot 0.
  cChara* found = Choose(chara, cmd);
  cChara* const old = chara.m_vTargets.At(slot);
  switch (cmd.m_vParam.At(15)) {
    case kNoMatchEmpty: chara.SetTarget(slot, found, 1); break;
    case kNoMatchKeep: chara.SetTarget(slot, found, 0); break;
    default: break;
  }
  if (!cmd.m_vParam.At(16)) return;
  // Read again because SetTarget may have left the slot as it was. If nothing was found and the
  // slot still holds its old character, the pair is 1 (filled), 2 (unchanged).
  cChara* const now = chara.m_vTargets.At(slot);
  WriteCmdResultPair(now ? 1 : 2, now == old ? 2 : 1);
}

void CmdTarget(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) SetTargetByCommand(chara, *cmd.m_pCmd);
}

// The hero stands in as the character, so choice 1 targets the hero; 0 lets the item's list go on.
int SysCmdTarget(cHero& hero, cFlowCmd& cmd) {
  SetTargetByCommand(hero, cmd);
  return 0;
}
