// What the large effects (translucent, tinted, circle, lens and rotated blits)
// share: the redirection of their surfaces, the choice between a textured quad
// and per-pixel work on locked surfaces, the quad itself, pixel packing and the
// transparency of source pixels.
#pragma once

#include <cstdint>

#include "graphics/dd_context.h"
#include "graphics/dd_surface.h"

namespace dd_effect {

// The surface a descriptor stands for (alias, then the virtual back buffer).
DDSURFACEDATA* Resolve(DDSURFACEDATA* lpSD);

// Direct3D, destination a render target and a source texture outside system memory.
bool UseQuad(const DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc);

// Writes the quad into the source's own vertex buffer: destination corners
// (x, y) .. (x + w, y + h) minus half a pixel, texture corners the source
// rectangle over the texture size; order top-left, bottom-left, top-right,
// bottom-right. False when the source has no vertex buffer.
bool WriteQuad(DDSURFACEDATA* lpSrc, int x, int y, int w, int h, uint32_t dwColor, int sx, int sy, int sw, int sh);
// Opens the scene and makes the destination the render target (false: nothing drawn).
bool BeginQuad(DDSURFACEDATA* lpDst);
// Sets stage 0 (colour and alpha operations with their arguments).
void SetStage0(uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp, uint32_t alphaArg1,
               uint32_t alphaArg2);
// Binds the source's texture (null: none), draws the quad of the vertex buffer of
// lpVertices and sets the render target back to the back buffer.
void DrawQuad(DDSURFACEDATA* lpVertices, DDSURFACEDATA* lpTexture);

// Channels of a 16-bit pixel.
struct Rgb {
  int32_t r, g, b;
};
inline Rgb Unpack(uint32_t p, const DDPIXELSHIFTS& f) {
  return {int32_t(p >> f.nRShift) & f.nRMax, int32_t(p >> f.nGShift) & f.nGMax, int32_t(p >> f.nBShift) & f.nBMax};
}
inline uint32_t Pack(Rgb c, const DDPIXELSHIFTS& f) {
  return uint32_t(c.r & f.nRMax) << f.nRShift | uint32_t(c.g & f.nGMax) << f.nGShift |
         uint32_t(c.b & f.nBMax) << f.nBShift;
}
// The alpha bit of the surface format (bit 0 of its alpha maximum).
inline uint32_t AlphaBit() { return uint32_t(pfSurface.nAMax & 1) << pfSurface.nAShift; }

// Direct3D: the destination pixel is in the screen format (the full-screen R5G6B5 back buffer).
bool ScreenFormat(const DDSURFACEDATA* lpDst);

// Direct3D transparency of a source pixel: 16 bits both bits 0xA000 clear, 32 bits alpha 0.
inline bool TransparentD3D(uint32_t p, int bytes) { return bytes == 2 ? (p & 0xA000) == 0 : (p >> 24) == 0; }

// Pixel position inside a surface's logical size.
inline bool Inside(const DDSURFACEDATA* sd, int x, int y) {
  return x >= 0 && y >= 0 && x < sd->nWidth && y < sd->nHeight;
}

// The pixels of a rectangle, row by row, each clipped on its own against both
// surfaces: fn(destination pixel address, source pixel value).
template <class Fn>
void ForEachPixel(const cSurfaceLock& ld, const cSurfaceLock& ls, int x, int y, int w, int h, int sx, int sy,
                  Fn fn) {
  const DDSURFACEDATA* dst = ld.m_lpSD;
  const DDSURFACEDATA* src = ls.m_lpSD;
  const int nd = ld.m_nBytes, ns = ls.m_nBytes;
  for (int i = 0; i < h; ++i) {
    const int dy = y + i, syy = sy + i;
    if (dy < 0 || dy >= dst->nHeight || syy < 0 || syy >= src->nHeight) continue;
    uint8_t* drow = ld.Row(dy);
    const uint8_t* srow = ls.Row(syy);
    for (int j = 0; j < w; ++j) {
      const int dx = x + j, sxx = sx + j;
      if (dx < 0 || dx >= dst->nWidth || sxx < 0 || sxx >= src->nWidth) continue;
      fn(drow + dx * nd, plat::ReadPixel(srow + sxx * ns, ns));
    }
  }
}

}  // namespace dd_effect
