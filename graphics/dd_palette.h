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
// The transparent colour a project starts with: without a colour of its own the
// top-left pixel of the palette file. With one, in 16-bit modes the palette
// file's pixel stays the transparent value and the project's colour becomes what
// loading turns transparent (the texture key under Direct3D, the transparent
// bytes of 24-bit and 32-bit bitmap files under DirectDraw); in other modes the
// project's colour is the transparent colour. 0 when the palette file cannot be read.
int DDSetProjectTransmit(const char* lpPaletteFile, bool bOwnColour, uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue);
uint32_t PalNumToRGB(uint32_t dwPalNum);
int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD);
