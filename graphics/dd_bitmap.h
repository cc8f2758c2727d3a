// Copying bitmap files into surfaces, mirrored cells and palette-index maps.
#pragma once

#include "graphics/dd_context.h"

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFileName, int nBpp, int bPalIndexMap, int nMirrorWidth,
                int nMirrorHeight);
bool DDMirrorCells(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpSourceSD, int nMirrorWidth, int nMirrorHeight);
bool DDBuildPaletteIndexMap(DDSURFACEDATA* lpSD);
bool DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp);
int DDProbeBitmap(int* lpOut, const char* lpFileName, int nMaxWidth, int nMaxHeight);
// The palette-index map of a surface (null when it has none).
const uint8_t* DDGetPaletteIndexMap(const DDSURFACEDATA* lpSD);
