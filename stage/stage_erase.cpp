// Taking characters off the stage without breaking the walks that run over
// the character and faction lists (flows, hits and defeats erase characters
// from inside those walks).
#include "objects/npc.h"
#include "objects/stage_lists.h"
#include "stage/stage.h"

void cStage::RemoveNpc(cNpc& chara) {
  if (m_nNpcWalks > 0) {
    chara.m_bErased = 1;
    return;
  }
  for (auto it = g_Npcs.begin(); it != g_Npcs.end(); ++it)
    if (&*it == &chara) {
      EraseNpc(it);
      return;
    }
}

void cStage::SweepRemovedNpcs() {
  for (auto it = g_Npcs.begin(); it != g_Npcs.end();) it = it->m_bErased ? EraseNpc(it) : std::next(it);
}
