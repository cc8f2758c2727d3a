// The circle blit (a source area copied inside a circle, row by row or in
// bands) and the lens (a disc of the source seen through a spherical lens).
#pragma once

#include "graphics/dd_blit.h"

// Rows of the disc: half-width trunc(sqrt(r^2 - d^2)) for row offset d, the
// centre row one pixel narrower on each side (2(r - 1) wide).
void DDCircleBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nHalfWidth, int nHalfHeight, int nRadius,
                 int nBandHeight, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode);
// A lens of radius R and depth h centred on (x, y), showing the source around
// (source x, source y). False for a negative radius or depth, a lens too flat to
// draw (trunc(sqrt(h^2 + R^2)) <= h) or a failed lock.
bool DDLens(DDSURFACEDATA* lpDstSD, int nX, int nY, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD, int nSrcX,
            int nSrcY, int bTransparent, int bClear, const DDBLTPARAM* lpParam);
