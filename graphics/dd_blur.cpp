// Blur and mosaic: per-pixel effects on locked surfaces. The source area is read
// into memory first (so a surface may be its own source), then the destination is
// locked and written. Pixels outside the source surface are never read.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/log.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_surface.h"
#include "platform/video/pixel_rows.h"

namespace {

// Channel layout of a pixel format: value = (pixel >> shift) & max.
struct Channels {
  int shift[4] = {};  // red, green, blue, alpha
  uint32_t max[4] = {};
  explicit Channels(plat::PixelFormat format) {
    const plat::ChannelMasks m = plat::MasksOf(format);
    const uint32_t masks[4] = {m.r, m.g, m.b, m.a};
    for (int c = 0; c < 4; ++c) {
      if (!masks[c]) continue;
      shift[c] = __builtin_ctz(masks[c]);
      max[c] = masks[c] >> shift[c];
    }
  }
  uint32_t Get(uint32_t pixel, int c) const { return (pixel >> shift[c]) & max[c]; }
};

// The source area, read once: the part of it from (x0, y0) that was read.
struct SourceArea {
  int x0 = 0, y0 = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> valid;  // inside the source surface (and opaque in mode 1)
  std::vector<uint8_t> inside;
  plat::PixelFormat format = plat::PixelFormat::Unknown;
};

plat::PixelFormat FormatOf(DDSURFACEDATA* sd) {
  const plat::Surface* s = sd ? sd->Pixels() : nullptr;
  return s ? s->Format() : plat::PixelFormat::Unknown;
}

// Opaque: Direct3D by the alpha bits; DirectDraw any pixel but the transparent colour.
bool IsOpaque(uint32_t p, int bytes) {
  if (!lpDTCon) return p != DDSet.dwTransColor;
  return bytes == 2 ? (p & 0xA000) != 0 : (p >> 24) != 0;
}

// The part [*first, *end) of a span of n pixels from `at` that lies on [0, size).
void OnSurface(int at, int n, int size, int* first, int* end) {
  *first = std::clamp(-at, 0, n);
  *end = std::clamp(size - at, *first, n);
}

// w x h pixels of the source from (sx, sy), every step-th pixel of every step-th
// row. With clip only the part on the source surface is read (step 1).
bool ReadSource(DDSURFACEDATA* lpSrcSD, int sx, int sy, int w, int h, int nMode, SourceArea* out, int step = 1,
                bool clip = false) {
  cSurfaceLock lock(lpSrcSD, DDSet.nBpp, true);
  if (!lock.IsLocked()) {
    WriteLogF("DDBlur/DDMosaic: lock of the source failed");
    return false;
  }
  out->format = FormatOf(lock.m_lpSD);
  const int sw = lock.m_lpSD->Pixels() ? lock.m_lpSD->Pixels()->Width() : 0;
  const int sh = lock.m_lpSD->Pixels() ? lock.m_lpSD->Pixels()->Height() : 0;
  if (clip) {
    int x1 = w, y1 = h;
    OnSurface(sx, w, sw, &out->x0, &x1);
    OnSurface(sy, h, sh, &out->y0, &y1);
    sx += out->x0;
    sy += out->y0;
    w = x1 - out->x0;
    h = y1 - out->y0;
  }
  out->width = w;
  out->height = h;
  out->pixels.assign(size_t(w) * h, 0);
  out->valid.assign(size_t(w) * h, 0);
  out->inside.assign(size_t(w) * h, 0);
  for (int j = 0; j < h; ++j) {
    const int y = sy + j * step;
    if (y < 0 || y >= sh) continue;
    for (int i = 0; i < w; ++i) {
      const int x = sx + i * step;
      if (x < 0 || x >= sw) continue;
      const uint32_t p = plat::ReadPixel(lock.Row(y) + x * lock.m_nBytes, lock.m_nBytes);
      const size_t k = size_t(j) * w + i;
      out->pixels[k] = p;
      out->inside[k] = 1;
      out->valid[k] = nMode != 1 || IsOpaque(p, lock.m_nBytes);
    }
  }
  return true;
}

// Writes channel values (in the source's ranges) into the destination area.
class Writer {
 public:
  Writer(cSurfaceLock& lock, plat::PixelFormat srcFormat, const DDCOLOREFFECT* effect)
      : m_lock(lock), m_src(srcFormat), m_dst(FormatOf(lock.m_lpSD)) {
    const plat::Surface* s = lock.m_lpSD->Pixels();
    m_width = s ? s->Width() : 0;
    m_height = s ? s->Height() : 0;
    if (effect && effect->nKind == 7) {
      const uint32_t c8[3] = {effect->dwColor >> 16 & 0xFF, effect->dwColor >> 8 & 0xFF, effect->dwColor & 0xFF};
      for (int c = 0; c < 3; ++c) m_add[c] = c8[c] * m_dst.max[c] / 255;
    }
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void Put(int x, int y, const uint32_t value[3]) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    plat::WritePixel(m_lock.Row(y) + x * m_lock.m_nBytes, m_lock.m_nBytes, Pixel(value));
  }
  // A w x h rectangle from (x, y) in one value, clipped to the destination.
  void Fill(int x, int y, int w, int h, const uint32_t value[3]) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t p = Pixel(value);
    for (int row = y0; row < y1; ++row) {
      uint8_t* d = m_lock.Row(row) + x0 * m_lock.m_nBytes;
      if (m_lock.m_nBytes == 4)
        plat::FillRow32(reinterpret_cast<uint32_t*>(d), x1 - x0, p);
      else if (m_lock.m_nBytes == 2)
        plat::FillRow16(reinterpret_cast<uint16_t*>(d), x1 - x0, uint16_t(p));
      else
        for (int col = x0; col < x1; ++col)
          plat::WritePixel(m_lock.Row(row) + col * m_lock.m_nBytes, m_lock.m_nBytes, p);
    }
  }

 private:
  uint32_t Pixel(const uint32_t value[3]) const {
    uint32_t p = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t v = m_src.max[c] ? value[c] * m_dst.max[c] / m_src.max[c] : 0;
      v += m_add[c];
      if (v > m_dst.max[c]) v = m_dst.max[c];
      p |= v << m_dst.shift[c];
    }
    return p | m_dst.max[3] << m_dst.shift[3];  // opaque
  }

  cSurfaceLock& m_lock;
  Channels m_src, m_dst;
  int m_width = 0, m_height = 0;
  uint32_t m_add[3] = {};
};

bool Supported(plat::PixelFormat f) { return plat::BytesPerPixel(f) == 2 || plat::BytesPerPixel(f) == 4; }

}  // namespace

// Only the part of the area on the source surface holds pixels that count, and
// only the part on the destination is written: the tables cover the one and the
// loop walks the other, so an area far larger than both (a character drawn
// hundreds of times its size) costs no more than the surfaces.
bool DDBlur(DDSURFACEDATA* lpDstSD, int nDstX, int nDstY, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, const DDCOLOREFFECT* lpEffect) {
  if (nRadiusX == 0 || nRadiusY == 0 || nWidth <= 0 || nHeight <= 0) return true;
  const int64_t rx = nRadiusX < 0 ? -int64_t(nRadiusX) : nRadiusX, ry = nRadiusY < 0 ? -int64_t(nRadiusY) : nRadiusY;
  SourceArea src;
  if (!ReadSource(lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, nMode, &src, 1, true)) return false;
  if (!Supported(src.format)) return true;
  const Channels ch(src.format);
  // Summed-area tables of the counted pixels and of their channels, over the
  // part read: area column src.x0 + i, row src.y0 + j.
  const int w = src.width, h = src.height, W = w + 1;
  std::vector<uint64_t> sum[3];
  std::vector<uint32_t> count(size_t(W) * (h + 1), 0);
  for (auto& s : sum) s.assign(size_t(W) * (h + 1), 0);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const size_t k = size_t(j) * w + i;
      const size_t at = size_t(j + 1) * W + i + 1, up = size_t(j) * W + i + 1, left = at - 1, diag = up - 1;
      const uint32_t n = src.valid[k];
      count[at] = count[up] + count[left] - count[diag] + n;
      for (int c = 0; c < 3; ++c)
        sum[c][at] = sum[c][up] + sum[c][left] - sum[c][diag] + (n ? ch.Get(src.pixels[k], c) : 0);
    }
  }
  cSurfaceLock lock(lpDstSD, DDSet.nBpp, true);
  if (!lock.IsLocked()) {
    WriteLogF("DDBlur: lock of the destination failed");
    return false;
  }
  Writer out(lock, src.format, lpEffect);
  // The area's columns and rows that land on the destination.
  int ax0 = 0, ax1 = 0, ay0 = 0, ay1 = 0;
  OnSurface(nDstX, nWidth, out.Width(), &ax0, &ax1);
  OnSurface(nDstY, nHeight, out.Height(), &ay0, &ay1);
  // A window's bounds in the tables: the part of [a - r, a + r) that was read.
  auto bound = [](int64_t v, int first, int n) { return int(std::clamp<int64_t>(v - first, 0, n)); };
  for (int aj = ay0; aj < ay1; ++aj) {
    const int j = aj - src.y0;
    const int y0 = bound(aj - ry, src.y0, h), y1 = bound(aj + ry, src.y0, h);
    for (int ai = ax0; ai < ax1; ++ai) {
      const int i = ai - src.x0;
      // Drawn only where the pixel itself counts, in mode 1.
      if (nMode == 1 && (i < 0 || i >= w || j < 0 || j >= h || !src.valid[size_t(j) * w + i])) continue;
      const int x0 = bound(ai - rx, src.x0, w), x1 = bound(ai + rx, src.x0, w);
      auto box = [&](auto& t) { return t[size_t(y1) * W + x1] - t[size_t(y0) * W + x1] - t[size_t(y1) * W + x0] + t[size_t(y0) * W + x0]; };
      const uint32_t n = box(count);
      if (n == 0) continue;
      uint32_t value[3];
      for (int c = 0; c < 3; ++c) value[c] = uint32_t(box(sum[c]) / n);
      out.Put(nDstX + ai, nDstY + aj, value);
    }
  }
  return true;
}

bool DDMosaic(DDSURFACEDATA* lpDstSD, int nDstX, int nDstY, int nWidth, int nHeight, int nBlock,
              DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, const DDCOLOREFFECT* lpEffect) {
  if (nBlock <= 0 || nWidth <= 0 || nHeight <= 0) return true;
  // Each block shows its first pixel: only those are read (all before any is written).
  SourceArea src;
  const int blocksX = (nWidth - 1) / nBlock + 1, blocksY = (nHeight - 1) / nBlock + 1;
  if (!ReadSource(lpSrcSD, nSrcX, nSrcY, blocksX, blocksY, nMode, &src, nBlock)) return false;
  if (!Supported(src.format)) return true;
  const Channels ch(src.format);
  cSurfaceLock lock(lpDstSD, DDSet.nBpp, true);
  if (!lock.IsLocked()) {
    WriteLogF("DDMosaic: lock of the destination failed");
    return false;
  }
  Writer out(lock, src.format, lpEffect);
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const size_t k = size_t(by) * blocksX + bx;
      if (!src.inside[k] || !src.valid[k]) continue;
      const uint32_t value[3] = {ch.Get(src.pixels[k], 0), ch.Get(src.pixels[k], 1), ch.Get(src.pixels[k], 2)};
      const int x0 = bx * nBlock, y0 = by * nBlock;
      out.Fill(nDstX + x0, nDstY + y0, std::min(nBlock, nWidth - x0), std::min(nBlock, nHeight - y0), value);
    }
  }
  return true;
}
