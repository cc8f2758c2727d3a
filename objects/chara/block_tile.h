// A block definition drawn as a tile: the 32x32 cell of its graphic, then its
// mark when the mark is shown.
#pragma once

struct DDSURFACEDATA;
class cBlockDef;

// Draws the block's 32x32 graphic at (x, y) with the transparent colour, then
// its mark when the mark is shown. Nothing without a target.
void DrawBlockTile(const cBlockDef& block, DDSURFACEDATA* target, int x, int y);
