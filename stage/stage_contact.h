// Small helpers of the block-map contact shared by the probes and the sides.
#pragma once

class cStageObj;
class iStageWorld;

namespace stage_contact {

// The contact value of a map cell for a passing group (0 outside the map).
int CellValue(const iStageWorld& world, int cell, int group);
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
