// DDCircleBlt and DDLens.
#include "graphics/dd_circle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/dd_effect.h"
#include "graphics/dd_sprite.h"

using namespace dd_effect;

namespace {

// Half-width of a row at offset d from the centre of a disc of radius r.
int HalfWidth(int r, int d) {
  const double q = double(r) * r - double(d) * d;
  const int w = q > 0 ? int(std::sqrt(q)) : 0;
  return w == r ? r - 1 : w;
}

struct CircleArea {
  DDSURFACEDATA *dst, *src;
  int x, y, srcX, srcY, left, right, mode;

  // One strip of half-width w, rows d .. d + height - 1 from the centre.
  void Strip(int w, int d, int height) const {
    int start = srcX - w, width = 2 * w, dx = x - w;
    if (start < left) {
      const int cut = left - start;
      start = left;
      width -= cut;
      dx += cut;
    }
    if (start + width >= right) width = right - start;
    if (width <= 0) return;
    if (lpDTCon)
      DDBltCore(dst, dx, y + d, width, height, src, start, srcY + d, width, height, mode);
    else
      DDBlt(dst, dx, y + d, width, height, src, start, srcY + d, mode);
  }
};

}  // namespace

void DDCircleBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nHalfWidth, int nHalfHeight, int nRadius,
                 int nBandHeight, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode) {
  if (nRadius <= 0 || nBandHeight <= 0 || !lpDstSD || !lpSrcSD) return;
  DDSURFACEDATA* dst = DDResolveAlias(lpDstSD);
  DDSURFACEDATA* src = DDResolveAlias(lpSrcSD);
  const CircleArea area{dst, src, nX, nY, nSrcX, nSrcY, std::max(0, nSrcX - nHalfWidth),
                        std::min(nSrcX + nHalfWidth, src->nWidth), nMode};
  const int r = nRadius, b = nBandHeight, hh = nHalfHeight;
  DDSpriteBegin(0);
  if (b == 1) {
    for (int d = r - 1; d >= -r; --d) {
      if (d >= hh) continue;
      if (d < -hh) break;
      area.Strip(HalfWidth(r, d), d, 1);
    }
  } else {
    for (int d = r - b; d >= -r; d -= b) {
      if (d >= hh) continue;
      if (d + b <= -hh) break;
      if (d + b > hh) d = hh - b;
      if (d < -hh) d = -hh;
      area.Strip(HalfWidth(r, d + (b >> 1)), d, b);
    }
  }
  DDSpriteEnd();
}

namespace {

// The source offsets of the lens: pixel (i, j) from the centre reads (j h / z, i h / z)
// rounded as int(q + 0.5), z = sqrt(K^2 - i^2 - j^2). z depends on |i| and |j| alone,
// and (-a) h / z is -(a h / z) exactly, so one square root and two divisions serve
// the four pixels (+-i, +-j): the table holds both roundings of both quotients for
// each (|i|, |j|) the drawing needs.
class LensOffsets {
 public:
  struct Entry {
    int xPos, xNeg, yPos, yNeg;  // offsets for j > 0, j < 0, i > 0, i < 0
  };
  // Entries for |i| <= maxI, |j| <= maxJ inside the disc of radius r.
  LensOffsets(int maxI, int maxJ, int r, int h, double dk) : m_cols(maxJ + 1), m_entries(Storage()) {
    m_entries.resize(size_t(maxI + 1) * size_t(m_cols));
    for (int a = 0; a <= maxI; ++a)
      for (int b = 0; b <= maxJ; ++b) {
        if (int64_t(a) * a + int64_t(b) * b > int64_t(r) * r) break;
        Entry& e = m_entries[size_t(a) * size_t(m_cols) + size_t(b)];
        const double z = std::sqrt(dk - double(a) * a - double(b) * b);
        if (z == 0) {
          e = {b, -b, a, -a};
          continue;
        }
        const double qx = b * h / z, qy = a * h / z;
        e = {int(qx + 0.5), int(-qx + 0.5), int(qy + 0.5), int(-qy + 0.5)};
      }
  }
  // Offset (ox, oy) of pixel (i, j).
  void At(int i, int j, int* ox, int* oy) const {
    const Entry& e = m_entries[size_t(i < 0 ? -i : i) * size_t(m_cols) + size_t(j < 0 ? -j : j)];
    *ox = j < 0 ? e.xNeg : e.xPos;
    *oy = i < 0 ? e.yNeg : e.yPos;
  }

 private:
  // Kept from one frame to the next: a screen-sized table is megabytes.
  static std::vector<Entry>& Storage() {
    thread_local std::vector<Entry> entries;
    return entries;
  }
  int m_cols;
  std::vector<Entry>& m_entries;
};

}  // namespace

bool DDLens(DDSURFACEDATA* lpDstSD, int nX, int nY, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD, int nSrcX,
            int nSrcY, int bTransparent, int bClear, const DDBLTPARAM* lpParam) {
  const int R = nRadius, h = nDepth;
  if (h < 0 || R < 0) return false;
  const int K = int(std::sqrt(double(h) * h + double(R) * R));
  if (K <= h) return false;
  DDSURFACEDATA* dst = Resolve(lpDstSD);
  DDSURFACEDATA* src = Resolve(lpSrcSD);
  if (!dst || !src) return false;
  cSurfaceLock ld(dst, DDSet.nBpp, true);
  if (!ld.IsLocked()) return false;
  cSurfaceLock ls(src, DDSet.nBpp, true);
  if (!ls.IsLocked()) return false;
  const int bytes = ld.m_nBytes;
  if (ls.m_nBytes != bytes) return true;
  const bool add = lpParam && lpParam->nColorOp == plat::D3DTOP_ADD;
  const uint32_t v = lpParam ? lpParam->dwColor : 0;
  const DDPIXELSHIFTS& f = pfSurface;
  const Rgb add16{int(v >> 16 & 0xFF) * f.nRMax / 255, int(v >> 8 & 0xFF) * f.nGMax / 255,
                  int(v & 0xFF) * f.nBMax / 255};
  const bool screen = bytes == 2 && ScreenFormat(dst);
  const bool clear = lpDTCon && bytes == 4 && bClear;
  const double dk = double(K) * K;

  // Rows and columns of the disc inside the destination.
  const int i0 = std::max(-R, -nY), i1 = std::min(R, dst->nHeight - 1 - nY);
  const int j0 = std::max(-R, -nX), j1 = std::min(R, dst->nWidth - 1 - nX);
  if (i0 > i1 || j0 > j1) return true;
  const LensOffsets offsets(std::max(-i0, i1), std::max(-j0, j1), R, h, dk);
  if (lpDTCon && bytes == 4 && !add) {
    // The common case in one loop: the same pixels read and written in the same order.
    const int64_t r2 = int64_t(R) * R;
    for (int i = i0; i <= i1; ++i) {
      uint32_t* row = reinterpret_cast<uint32_t*>(ld.Row(nY + i)) + nX;
      const int64_t room = r2 - int64_t(i) * i;
      for (int j = j0; j <= j1; ++j) {
        uint32_t out = 0;
        bool write = clear;
        if (int64_t(j) * j <= room) {
          int ox, oy;
          offsets.At(i, j, &ox, &oy);
          const int sx = nSrcX + ox, sy = nSrcY + oy;
          if (Inside(src, sx, sy)) {
            const uint32_t s = reinterpret_cast<const uint32_t*>(ls.Row(sy))[sx];
            if ((s >> 24) != 0) out = s, write = true;
          }
        }
        if (write) row[j] = out;
      }
    }
    return true;
  }
  for (int i = i0; i <= i1; ++i) {
    const int dy = nY + i;
    for (int j = j0; j <= j1; ++j) {
      const int dx = nX + j;
      uint8_t* d = ld.Row(dy) + dx * bytes;
      const bool inLens = int64_t(i) * i + int64_t(j) * j <= int64_t(R) * R;
      if (!inLens) {
        if (clear) plat::WritePixel(d, 4, 0);
        continue;
      }
      int ox, oy;
      offsets.At(i, j, &ox, &oy);
      const int sx = nSrcX + ox, sy = nSrcY + oy;
      if (!Inside(src, sx, sy)) {
        if (clear) plat::WritePixel(d, 4, 0);
        continue;
      }
      uint32_t s = plat::ReadPixel(ls.Row(sy) + sx * bytes, bytes);
      if (!lpDTCon) {
        if (s != DDSet.dwTransColor) plat::WritePixel(d, bytes, s);
      } else if (bytes == 2) {
        if (bTransparent == 1 && TransparentD3D(s, 2)) continue;
        if (add) {
          const Rgb p = Unpack(s, f);
          s = Pack({std::min(f.nRMax, p.r + add16.r), std::min(f.nGMax, p.g + add16.g),
                    std::min(f.nBMax, p.b + add16.b)},
                   f) |
              AlphaBit();
        }
        if (screen) {
          const Rgb p = Unpack(s, f);
          s = Pack({p.r, p.g * 2, p.b}, pfScreen);
        }
        plat::WritePixel(d, 2, s);
      } else if (bytes == 4) {
        if ((s >> 24) == 0) {
          if (clear) plat::WritePixel(d, 4, 0);
          continue;
        }
        if (add) {
          d[2] = uint8_t(std::min<uint32_t>(255, (s >> 16 & 0xFF) + (v >> 16 & 0xFF)));
          d[1] = uint8_t(std::min<uint32_t>(255, (s >> 8 & 0xFF) + (v >> 8 & 0xFF)));
          d[0] = uint8_t(std::min<uint32_t>(255, (s & 0xFF) + (v & 0xFF)));
        } else {
          plat::WritePixel(d, 4, s);
        }
      }
    }
  }
  return true;
}
