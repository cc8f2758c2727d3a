// The copy of a blit between two locked surfaces (a destination that is not a
// render target, or a source in system memory), stretched by nearest pixel:
// row i of the destination rectangle reads source row
//   sy + i * sh / h - (sh < 0 ? 1 : 0)     (C++ division, toward zero)
// and column j likewise; a destination pixel outside the destination or a
// source pixel outside the source is left alone. With a colour key, source
// pixels whose alpha is 0 (16 bits: both 0xA000 bits clear) are skipped.
// Repacking turns X1R5G5B5 source pixels into R5G6B5 ones (green doubled).
// Pixels are copied as raw values of the source's size, written in the
// destination's size (cut or widened with zeros).
#pragma once

#include <cstdint>

struct LockedPixels {
  uint8_t* bits;
  int pitch;  // bytes
  int bytes;  // per pixel
  int width, height;
};

struct LockedCopyArgs {
  int x, y, w, h;      // destination rectangle
  int sx, sy, sw, sh;  // source rectangle
  bool colorKey;
  bool repack;
};

// Row by row: the source columns of the rectangle are found once, and the rows
// are copied by kernels chosen by the pixel sizes. The source and destination
// must not share memory.
void LockedCopy(const LockedPixels& dst, const LockedPixels& src, const LockedCopyArgs& a);

// The plain form the rows must match: every pixel found and copied on its own.
void LockedCopyPerPixel(const LockedPixels& dst, const LockedPixels& src, const LockedCopyArgs& a);
