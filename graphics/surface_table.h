// The game's table of fixed surfaces: 72 descriptors and, beside them, 72 bitmap
// descriptors saying how entry i is made, and the lists of entries each part of
// the game (re)loads with DDReloadSurfaces.
#pragma once

#include "graphics/dd_context.h"

inline constexpr int kSurfaceTableSize = 72;

extern DDSURFACEDATA g_Surfaces[kSurfaceTableSize];
extern cBmpDesc g_BmpTable[kSurfaceTableSize];

// Fills the 72 bitmap descriptors.
void InitSurfaceTable(cBmpDesc* lpTable);
// Sets the alias of every shared entry to the entry whose surface it shows.
void SetSurfaceTableAliases(DDSURFACEDATA* lpSurfaces);

// Entry lists by moment.
struct SurfaceEntryList {
  const int* entries;
  int count;
};
SurfaceEntryList StartupSurfaceEntries();     // 1, 51 (after 45, the loading picture, alone)
SurfaceEntryList TitleSurfaceEntries();       // 48, 49, 50, 46
SurfaceEntryList WorldMapSurfaceEntries();    // 55, 53, 54, 50, 46, 68
SurfaceEntryList MenuSurfaceEntries();        // 50, 46
SurfaceEntryList StageSurfaceEntries();       // 2-44, 46, 47, 48, 50, 52, 56-71
SurfaceEntryList BackgroundSurfaceEntries();  // 56-63

// DDReloadSurfaces of a list on the table.
bool LoadSurfaceEntries(DDSURFACEDATA* lpSurfaces, SurfaceEntryList list);
