// The rotated blit: a source rectangle turned by a whole number of degrees
// (clockwise on screen) about a pivot given relative to the rectangle; the pivot
// lands on (x, y). No scaling, nearest pixel.
#pragma once

#include "graphics/dd_context.h"

inline constexpr double kDegreeToRadian = 0.017453292519943278;

// nMode 1 skips source pixels equal to the transparent colour (locked ways).
// False when a surface could not be locked.
bool DDRotateBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nPivotX, int nPivotY,
                 int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode);
