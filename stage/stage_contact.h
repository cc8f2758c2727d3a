// Small helpers of the block-map contact shared by the probes and the sides.
#pragma once

#include "stage/stage.h"

class cStageObj;
class iStageWorld;

namespace stage_contact {

// The contact value of a cell of the play's block map for a passing group (0
// outside the map). Inline: the block probes of every character ask it.
inline int CellValue(int cell, int group) {
  if (cell < 0 || cell >= g_BlockMap.Count()) return 0;
  return g_BlockMap[static_cast<size_t>(cell)].m_Block.IsActive(group);
}
// The cell index of a pixel inside the map.
int CellAt(const iStageWorld& world, int x, int y);
// The block map's size in pixels.
int MapWidth(const iStageWorld& world);
int MapHeight(const iStageWorld& world);
// A flyer of mode 0 passes through blocks: no block contact at all.
bool PassesBlocks(const cStageObj& obj);
// A flyer of mode 2 dies on any solid contact.
bool DiesOnBlocks(const cStageObj& obj);

}  // namespace stage_contact
