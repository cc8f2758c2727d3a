// Translucent blits, a translucent colour over a surface, and the 8-bit blend
// tables: table[i * 256 + j] is the palette index showing the half-and-half mix
// of colours i and j (65,536 bytes, the file "bmp\hbt\hbtNN.dat").
#pragma once

#include "graphics/dd_context.h"

inline constexpr int kHbtSize = 65536;

// alpha: transparency of the source, 0 opaque to 255 invisible (the textured
// quad; the locked way always gives the half-and-half mix). nMode 1 skips the
// source's transparent pixels. lpHbt is read only in 8-bit mode.
bool DDBltAlpha(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                int nSrcY, int nMode, const uint8_t* lpHbt, int nAlpha);
bool DDBltHalf(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nMode, const uint8_t* lpHbt);
// Direct3D: the colour laid over the whole destination with opacity (255 - nAlpha) / 255.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, uint8_t bRed,
                  uint8_t bGreen, uint8_t bBlue);
// Reads a blend table (DirectDraw; Direct3D needs none and returns true). False
// when the file cannot be opened or holds fewer than 65,536 bytes.
bool DDLoadHbt(uint8_t* lpHbt, const char* lpFileName);
