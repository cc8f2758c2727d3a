#include "objects/stage_world.h"

iStageWorld* g_pStageWorld = nullptr;

const cBlockDef* iStageWorld::BlockAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_ScrollX.m_nMapExtent || row >= m_ScrollY.m_nMapExtent) return nullptr;
  if (column >= (1 << m_ScrollX.m_nShift)) return nullptr;
  return BlockCell(column + (row << m_ScrollX.m_nShift));
}
