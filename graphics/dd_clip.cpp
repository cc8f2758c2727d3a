// Clipping of blit rectangles and mirrored cells of alias descriptors.
#include <algorithm>

#include "graphics/dd_blit.h"

void DDMirrorSourceRect(DDSURFACEDATA* lpSrcSD, int* lpSrcX, int* lpSrcY, int* lpSrcWidth, int* lpSrcHeight) {
  if (!lpDTCon || !lpSrcSD || !lpSrcSD->lpAlias) return;
  auto mirror = [](int cell, int* pos, int* size) {
    if (cell <= 0) return;
    if (*size == cell) {
      *pos += *size;
      *size = -*size;
    } else if (*size < cell && *size > 0) {
      *pos = *pos + cell - 2 * (*pos % cell);
      *size = -*size;
    }
  };
  mirror(lpSrcSD->nMirrorWidth, lpSrcX, lpSrcWidth);
  mirror(lpSrcSD->nMirrorHeight, lpSrcY, lpSrcHeight);
}

namespace {

// Clips [pos, pos + size) (size may be negative: a mirrored span from pos + size up
// to pos) to [0, limit); returns the part cut from the low end.
int ClipSource(int* pos, int* size, int limit) {
  const bool mirrored = *size < 0;
  int lo = mirrored ? *pos + *size : *pos, hi = mirrored ? *pos : *pos + *size;
  const int cut = std::max(0, -lo);
  lo = std::max(lo, 0);
  hi = std::min(hi, limit);
  if (hi < lo) hi = lo;
  *pos = mirrored ? hi : lo;
  *size = mirrored ? lo - hi : hi - lo;
  return cut;
}

}  // namespace

bool DDClipBlt(DDSURFACEDATA* lpDstSD, int* x, int* y, int* w, int* h, DDSURFACEDATA* lpSrcSD, int* sx, int* sy,
               int* sw, int* sh) {
  if (*w <= 0 || *h <= 0 || *sw == 0 || *sh == 0 || !lpDstSD || !lpSrcSD) return false;
  const int dstW = lpDstSD->nWidth, dstH = lpDstSD->nHeight;
  const int srcW = lpSrcSD->nWidth, srcH = lpSrcSD->nHeight;
  if (*sw == *w && *sh == *h) {
    // A source start below 0 moves the destination with it.
    if (*sx < 0) *x -= *sx, *sw += *sx, *sx = 0;
    if (*sy < 0) *y -= *sy, *sh += *sy, *sy = 0;
    *sw = std::min(*sw, srcW - *sx);
    *sh = std::min(*sh, srcH - *sy);
    if (*x < 0) *sx -= *x, *sw += *x, *x = 0;
    if (*y < 0) *sy -= *y, *sh += *y, *y = 0;
    if (*x + *sw > dstW) *sw = dstW - *x;
    if (*y + *sh > dstH) *sh = dstH - *y;
    *w = *sw;
    *h = *sh;
    return *sw > 0 && *sh > 0;
  }
  const int oldSw = *sw, oldSh = *sh;
  const bool mirrorX = oldSw < 0, mirrorY = oldSh < 0;
  const int cutX = ClipSource(sx, sw, srcW), cutY = ClipSource(sy, sh, srcH);
  if (*sw == 0 || *sh == 0) return false;
  // The destination keeps the part of it that the remaining source covers.
  if (!mirrorX) *x += int(int64_t(cutX) * *w / oldSw);
  if (!mirrorY) *y += int(int64_t(cutY) * *h / oldSh);
  *w = int(int64_t(*w) * *sw / oldSw);
  *h = int(int64_t(*h) * *sh / oldSh);
  if (!lpDTCon) {
    if (*x < 0) {
      const int cut = int(int64_t(-*x) * *sw / *w);
      *sx += cut, *sw -= cut, *w += *x, *x = 0;
    }
    if (*x + *w > dstW && *w > 0) {
      const int over = *x + *w - dstW;
      *sw -= int(int64_t(over) * *sw / *w), *w -= over;
    }
    if (*y < 0) {
      const int cut = int(int64_t(-*y) * *sh / *h);
      *sy += cut, *sh -= cut, *h += *y, *y = 0;
    }
    if (*y + *h > dstH && *h > 0) {
      const int over = *y + *h - dstH;
      *sh -= int(int64_t(over) * *sh / *h), *h -= over;
    }
    if (*sw <= 0 || *sh <= 0) return false;
  }
  return (*sw < 0) == mirrorX && (*sh < 0) == mirrorY && *w > 0 && *h > 0;
}
