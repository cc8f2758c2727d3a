// The palette, the transparent colour and palette indexes as pixel values.
#pragma once

#include "graphics/dd_context.h"

using PALETTEENTRY = plat::PaletteEntry;
enum : uint8_t { PC_RESERVED = 1, PC_EXPLICIT = 2 };

// The colours as loaded (what palette indexes mean) and the colours shown.
extern PALETTEENTRY BasePalette[256];
extern PALETTEENTRY DisplayPalette[256];

bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFileName);
void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue);
int DDSetTransmitFromFile(const char* lpFileName);
uint32_t PalNumToRGB(uint32_t dwPalNum);
int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD);
