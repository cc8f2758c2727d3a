// The two windows the menus draw with the shell's font table: the list of story
// slots and a box of numbered system texts, one a line.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_context.h"
#include "project/save_data.h"

// A 320-wide window of rows x 16 at (x, y): for each row that names an entry of
// the list from first, the slot number and, when used, its save time (or, for
// a file that cannot be read, "壊れています" / "damaged"); a line of colour 240
// between two rows.
void DrawSaveSlots(DDSURFACEDATA* lpSD, int nX, int nY, const cVector<cSaveSlot>& list, int nFirst, int nRows);
// System texts first .. first + count - 1 as one box at (x, y) on the back
// buffer with the second font, 16 pixels per character and per line; marker
// leaves one character's room for the cursor before each text. Count 0 draws
// nothing.
void DrawTextWindow(int nX, int nY, int nFirst, int nCount, int bMarker);
