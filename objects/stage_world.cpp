/*
 * Looks up the stage's map cells and characters, giving null outside the map or without a match.
 */
#include "objects/stage_world.h"

#include "objects/stage_lists.h"

iStageWorld* g_pStageWorld = nullptr;

const cBlockDef* iStageWorld::BlockAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_ScrollX.m_nMapExtent || row >= m_ScrollY.m_nMapExtent) return nullptr;
  // With shift 4, column 16 would index the next row's first cell.
  if (column >= (1 << m_ScrollX.m_nShift)) return nullptr;
  return BlockCell(column + (row << m_ScrollX.m_nShift));
}

cChara* iStageWorld::Hero() { return g_Heroes.empty() ? nullptr : &g_Heroes.front(); }

cChara* iStageWorld::FindChara(const std::function<bool(cChara&)>& match) {
  for (cNpc& c : g_Npcs)
    if (match(c)) return &c;
  return nullptr;
}
