// The tinted blit: an image blended toward one palette colour, replacing the
// destination pixels. The strength of each level differs by way:
//   level            1    2    3    4    above 4     0 or less
//   textured quad    128  80   48   16   0           nothing drawn
//   locked Direct3D  128  64   32   16   0           nothing drawn
//   DirectDraw       `level` halvings toward the colour; 0 nothing, below 0 an untinted copy
// (weights of the image out of 255, the rest going to the colour).
#pragma once

#include "graphics/dd_blit.h"
#include "graphics/dd_palette.h"

bool DDBltTint(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nMode, const PALETTEENTRY* lpPalette, const uint8_t* lpHbt, int nColor, int nLevel,
               const DDBLTPARAM* lpParam);
