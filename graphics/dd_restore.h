// Restoring a lost display. Direct3D (DDRestoreSurface, window thread): the
// device is reset and every surface recreated, from its bitmap file when it has
// one, else blank and marked contents-lost. DirectDraw (DDRestore, frame step):
// the lost surfaces of the surface table are restored and reloaded, the palette
// set again. Both have the fonts rebuild their glyph caches.
//
// A surface marked contents-lost is redrawn by its owner, which then clears the mark.
#pragma once

#include "graphics/dd_context.h"

// 1 when the device was reset and the surfaces recreated, 0 when it could not be
// reset (still lost, or not lost at all: then nothing is touched).
int DDRestoreSurface();
bool DDRestore();

bool DDIsContentsLost(const DDSURFACEDATA* lpSD);
void DDClearContentsLost(DDSURFACEDATA* lpSD);
