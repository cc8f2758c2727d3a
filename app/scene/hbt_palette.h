// The 8-bit blend table and the palette of the player's colour choice.
#pragma once

#include <cstdint>

#include "graphics/dd_alpha.h"

// The blend table the translucent blits of the 8-bit display read.
extern uint8_t g_HbtTable[kHbtSize];

// DirectDraw at 8 bits only (otherwise 1 at once): reads "bmp\hbt\hbtNN.dat"
// (n with at least two digits) into g_HbtTable, reloads the palette bitmap and
// colours entries 16..207 for n: up to 11 the twelve 16-colour blocks turn by
// n blocks; 12 to 23 one block of the palette as loaded (block n - 12 of the
// range) fills every block of the range. The result becomes the working palette
// and entries 0..254 of the display's palette. 0 on a missing blend table
// (error box) or palette bitmap (debug log).
int LoadHbtPalette(int n);
