// Screen fades and the palette operations they use.
//
// A fade step is called once per frame; the step is in degrees. Each direction
// keeps an angle per back end (fade-out from 90 down to 0, fade-in from 0 up to
// 90) that persists between fades until one completes. Direct3D darkens the back
// buffer with a black quad of alpha 255 - trunc(255 sin(angle)); DirectDraw mixes
// toward (R, G, B) with factor trunc(256 sin(angle)): the palette at 8 bits, a
// copy of the back buffer saved at the first step at 16/24/32 bits.
#pragma once

#include "graphics/dd_palette.h"

// True when the fade has ended (the step that draws its last picture), false while it runs.
bool DDFadeOut(PALETTEENTRY* lpOutPal, int nFirst, int nLast, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
               double dStep, const PALETTEENTRY* lpSrcPal, uint8_t bFinish);
bool DDFadeIn(PALETTEENTRY* lpOutPal, int nFirst, int nLast, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
              double dStep, const PALETTEENTRY* lpSrcPal, uint8_t bFinish);

// Entries first..last := (colour x (256 - factor) + source x factor) >> 8, flag 1.
void DDTintPalette(PALETTEENTRY* lpOutPal, int nFirst, int nLast, int nFactor, uint8_t bRed, uint8_t bGreen,
                   uint8_t bBlue, const PALETTEENTRY* lpSrcPal);
// Copies the 256 entries, then turns first..last by n places: direction 0 up
// (the last n wrap to first), 1 down (the first n wrap to the end). n is taken
// modulo the size of the range. Nothing at 24 bits per pixel.
void DDRotatePalette(PALETTEENTRY* lpOutPal, int nFirst, int nLast, int nCount, int nDirection,
                     const PALETTEENTRY* lpSrcPal);
// DirectDraw: the entry's raw channels packed into a 16-bit pixel (Direct3D: 0).
uint16_t DDPalToRGB16(PALETTEENTRY pe);

// DirectDraw at 16 and 32 bits: the source (read at the destination's
// coordinates) mixed with the colour by level (0 the colour, 256 the source).
// 0 when a surface could not be locked, else 1.
int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
                 DDSURFACEDATA* lpSrcSD);
