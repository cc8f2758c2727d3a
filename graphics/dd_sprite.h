// The sprite batch: under Direct3D the textured-quad blits of DDBltCore between
// DDSpriteBegin and DDSpriteEnd are recorded, optionally sorted so that draws of
// one image come together and registered layers come last, and drawn run by run.
// Batches nest (at most 100 open); records go to the innermost one. Under
// DirectDraw every operation does nothing and blits draw at once.
#pragma once

#include "graphics/dd_context.h"

void DDSpriteBegin(int bLayers);
void DDSpriteEnd();
void DDSpriteSuspend();
void DDSpriteResume();
void DDSpriteAddLayer(DDSURFACEDATA* lpSD);
void DDSpriteAddLayerEx(DDSURFACEDATA* lpSD, int nSrcX, int nSrcY);

// Called by DDBltCore with the resolved surfaces and the clipped rectangles of a
// textured-quad blit: true when the current batch recorded it (nothing to draw now).
bool DDSpriteRecord(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                    int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nMode);

// Open batches (tests and the shut-down).
int DDSpriteDepth();
// Closes every open batch without drawing.
void DDSpriteReleaseAll();
