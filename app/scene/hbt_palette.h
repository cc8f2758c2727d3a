// The 8-bit blend table and the palette of the player's colour choice.
#pragma once

#include <cstdint>

#include "graphics/dd_alpha.h"
#include "graphics/dd_palette.h"

// The blend table the translucent blits of the 8-bit display read.
extern uint8_t g_HbtTable[kHbtSize];

// The colour choices of the player's options: 0..23, one blend table each.
inline constexpr int kHbtColourChoices = 24;

// The 256 colours shown with colour choice n, made from the palette as loaded:
// up to 11 the twelve 16-colour blocks of entries 16..207 turn by n blocks
// (entry 16 + k goes to 16 + (k + 16n) mod 192); 12 to 23 block n - 12 of the
// range fills every block of it; any other n leaves the palette as it is.
void HbtPaletteOf(int n, const PALETTEENTRY* loaded, PALETTEENTRY* out);

// DirectDraw at 8 bits only (otherwise 1 at once): reads "bmp\hbt\hbtNN.dat"
// (n with at least two digits) into g_HbtTable, reloads the palette bitmap and
// colours it for n (HbtPaletteOf). The result becomes the working palette and
// entries 0..254 of the display's palette. 0 on a missing blend table
// (error box) or palette bitmap (debug log).
int LoadHbtPalette(int n);
