// Taking characters off the stage without breaking the walks that run over
// the character and faction lists (flows, hits and defeats erase characters
// from inside those walks).
#include <algorithm>
#include <vector>

#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"

void cStage::RemoveNpc(cNpc& chara) {
  if (m_nNpcWalks > 0) {
    if (!chara.m_bErased) ++m_nNpcsMarked;
    chara.m_bErased = 1;
    return;
  }
  for (auto it = g_Npcs.begin(); it != g_Npcs.end(); ++it)
    if (&*it == &chara) {
      EraseNpc(it);
      return;
    }
}

// Every marked character goes as EraseNpc takes one, all in one pass over
// each list (a walk may have marked many: one search of the lists for each
// would cost the square of the crowd).
void cStage::SweepRemovedNpcs() {
  if (m_nNpcsMarked == 0) return;
  m_nNpcsMarked = 0;
  std::vector<cChara*> gone;
  for (cNpc& c : g_Npcs)
    if (c.m_bErased) gone.push_back(&c);
  if (gone.empty()) return;
  m_BlockCharas.Forget();
  std::sort(gone.begin(), gone.end());
  UnlinkCharas(gone);
  auto isGone = [&gone](const cChara* c) { return std::binary_search(gone.begin(), gone.end(), c); };
  // Whoever rode one of them stands on nothing now.
  for (cHero& h : g_Heroes)
    if (h.m_pRide && isGone(h.m_pRide)) h.m_pRide = nullptr;
  for (cNpc& o : g_Npcs)
    if (o.m_pRide && isGone(o.m_pRide)) o.m_pRide = nullptr;
  for (cCharaPtrList& l : m_vFactionCharas) l.remove_if(isGone);
  g_Npcs.remove_if([](const cNpc& c) { return c.m_bErased != 0; });
}
