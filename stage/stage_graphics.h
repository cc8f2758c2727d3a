// The stage's own graphics besides the surface table: the extra character
// bitmaps, the sword graphics and the effect graphics, each a surface vector
// with its bitmap descriptors, made from the database lists from entry 1 on.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_surface_data.h"

inline constexpr int kFirstBackgroundSurface = 56;
inline constexpr int kBackgroundSurfaces = 8;
inline constexpr int kShotSheetA = 64;
inline constexpr int kShotSheetB = 65;

// Effect graphics (g_EffectSurfaces, objects/fx/effect_obj.h): two surfaces per
// effect definition (normal and mirrored), effect e at 2 x e.

// Makes `perDef` surfaces per file of `files` (entries from index 1 on; an
// empty name leaves its surfaces empty); the extra surfaces of a file are
// aliases of its first. A file that cannot be loaded is written to the debug
// log with the message (which takes the name) and its surfaces stay empty.
// The number of files loaded.
int LoadSurfaceGroups(cVector<DDSURFACEDATA>& surfaces, cVector<cBmpDesc>& descs, const cVector<const char*>& files,
                      int perDef, const char* failMessage, int cellWidth = 0);

// Releases the three surface vectors and empties them with their descriptors.
void ReleaseStageGraphics();
