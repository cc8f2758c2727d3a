/*
 * Filters g_Npcs into one member vector, so a rebuilding Get changes the list behind a reference
 * returned earlier.
 */
#include "stage/block_chara_index.h"

#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"

const std::vector<cNpc*>& cBlockCharaIndex::Get(bool keep) {
  if (keep && m_bKnown && m_nListSize == g_Npcs.size()) return m_vCharas;
  m_vCharas.clear();
  for (cNpc& c : g_Npcs)
    if (c.m_Def.m_cBlockChara) m_vCharas.push_back(&c);
  m_nListSize = g_Npcs.size();
  m_bKnown = true;
  return m_vCharas;
}
