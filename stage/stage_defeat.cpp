// Removal of the defeated: hero 0 whose HP ran out, characters that vanished
// and characters whose HP ran out.
#include "app/scene/frame_requests.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "stage/stage.h"

namespace {

constexpr int kSoundHeroDown = 8;
constexpr int kSoundDefeat = 9;
constexpr int kClearState = 4;

}  // namespace

int cStage::RemoveDefeated() {
  if (!g_Heroes.empty() && g_Heroes.front().m_nHp <= 0) {
    PlaySysSound(kSoundHeroDown);
    if (g_Heroes.front().Die() == 1) {
      StartClear();
      m_nState = kClearState;
    }
    return 1;
  }
  // Removals inside this walk (and any walk around it) are marked and swept
  // when the outermost walk ends.
  cNpcWalk walk(*this);
  for (cNpc& c : g_Npcs) {
    if (c.m_bErased) continue;
    if (c.m_bVanish) {
      RemoveNpc(c);
      continue;
    }
    if (c.m_nHp > 0) continue;
    const int r = m_fnDefeatDouble ? m_fnDefeatDouble(c) : OnNpcDefeated(c, g_Npcs);
    if (g_SystemData.m_bKeepDefeated) {
      // Kept with m_bDead until it vanishes; defeated again on every pass
      // while its HP stays out.
      if (r == 1) {
        RemoveNpc(c);
        return 1;
      }
      PlaySysSound(kSoundDefeat);
      if (r == 2) return 1;
    } else {
      RemoveNpc(c);
      if (r != 0) return 1;
    }
  }
  return 0;
}
