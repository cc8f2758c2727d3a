/*
 * Copies a rectangle of raw pixels between two locked surfaces, with optional stretching, colour
 * key and 16-bit repacking. LockedCopy works out the source column of each destination column
 * once, narrows the columns to the run inside both surfaces, picks a row kernel and runs it on
 * each visible row. The kernels for 2- and 4-byte pixels are templates, so the key and repack
 * choices cost nothing per pixel; other sizes go through plat::ReadPixel and plat::WritePixel.
 * LockedCopyPerPixel applies the same mapping with no preparation.
 */
#include "graphics/dd_locked_copy.h"

#include <cstring>
#include <vector>

#include "platform/video/pixel_format.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "raw pixels are read as little-endian words");

namespace {

bool IsTransparent16(uint32_t p) { return (p & 0xA000) == 0; }
// The top bit is dropped and green doubled, so white 0x7FFF becomes 0xFFDF: green reaches 62, not
// 63.
uint32_t Repack(uint32_t p) { return (p >> 10 & 31) << 11 | ((p >> 5 & 31) * 2) << 5 | (p & 31); }

// Source position of destination index i along one axis.
int SourceIndex(int s, int i, int sLen, int len, bool scaled) {
  if (!scaled) return s + i;
  // The product is 64-bit so that large sizes do not overflow. A negative length mirrors: s = 4,
  // sLen = -4, len = 4 reads 3, 2, 1, 0, and the extra -1 makes it start inside the rectangle.
  return s + int(int64_t(i) * sLen / len) - (sLen < 0 ? 1 : 0);
}

// memcpy is used because a row pointer need not be aligned for a 16- or 32-bit read.
template <int N>
uint32_t Load(const uint8_t* p) {
  if constexpr (N == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}
template <int N>
void Store(uint8_t* p, uint32_t v) {
  if constexpr (N == 2) {
    const uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
  } else {
    std::memcpy(p, &v, 4);
  }
}

// n pixels of one row; cols: source column of each (null: consecutive from s).
template <int NS, int ND, bool Key, bool Pack>
void CopyRow(uint8_t* d, const uint8_t* s, const int* cols, int n) {
  // Equal sizes with consecutive columns and no per-pixel work reduce to one block copy, which is
  // why the surfaces must not overlap.
  if constexpr (NS == ND && !Key && !Pack) {
    if (!cols) {
      std::memcpy(d, s, size_t(n) * NS);
      return;
    }
  }
  for (int j = 0; j < n; ++j) {
    uint32_t p = Load<NS>(s + size_t(cols ? cols[j] : j) * NS);
    if constexpr (Key) {
      if (NS == 2 ? IsTransparent16(p) : (p >> 24) == 0) continue;
    }
    if constexpr (Pack) p = Repack(p);
    Store<ND>(d + size_t(j) * ND, p);
  }
}

// Any other pixel sizes.
void CopyRowAnySize(uint8_t* d, int nd, const uint8_t* s, int ns, const int* cols, int n, bool key, bool pack) {
  for (int j = 0; j < n; ++j) {
    uint32_t p = plat::ReadPixel(s + (cols ? cols[j] : j) * ns, ns);
    if (key && (ns == 2 ? IsTransparent16(p) : (p >> 24) == 0)) continue;
    if (pack) p = Repack(p);
    plat::WritePixel(d + j * nd, nd, p);
  }
}

using RowFn = void (*)(uint8_t*, const uint8_t*, const int*, int);

// Turns the run-time flags into template arguments.
template <int NS, int ND>
RowFn PickKeyPack(bool key, bool pack) {
  if (key) return pack ? CopyRow<NS, ND, true, true> : CopyRow<NS, ND, true, false>;
  return pack ? CopyRow<NS, ND, false, true> : CopyRow<NS, ND, false, false>;
}

// Null means no kernel for these sizes, 3-byte pixels for instance, and LockedCopy then uses
// CopyRowAnySize.
RowFn PickRow(int ns, int nd, bool key, bool pack) {
  if (ns == 4 && nd == 4) return PickKeyPack<4, 4>(key, pack);
  if (ns == 2 && nd == 2) return PickKeyPack<2, 2>(key, pack);
  if (ns == 2 && nd == 4) return PickKeyPack<2, 4>(key, pack);
  if (ns == 4 && nd == 2) return PickKeyPack<4, 2>(key, pack);
  return nullptr;
}

}  // namespace

void LockedCopy(const LockedPixels& dst, const LockedPixels& src, const LockedCopyArgs& a) {
  if (a.w <= 0 || a.h <= 0) return;
  const bool scaledX = a.sw != a.w, scaledY = a.sh != a.h;
  // Destination columns [j0, j1) are those inside both surfaces: the source
  // column never decreases (or never increases) with j, so they are one run.
  thread_local std::vector<int> cols;
  // The buffer is kept between calls and may hold old values, so only indexes inside the run found
  // below may be read.
  cols.resize(size_t(a.w));
  // The run starts out empty and grows with each column that passes: x = -2 and w = 5 on wide
  // enough surfaces give j0 = 2, j1 = 5.
  int j0 = a.w, j1 = 0;
  for (int j = 0; j < a.w; ++j) {
    const int dx = a.x + j, sxp = SourceIndex(a.sx, j, a.sw, a.w, scaledX);
    if (dx < 0 || dx >= dst.width || sxp < 0 || sxp >= src.width) continue;
    cols[size_t(j)] = sxp;
    if (j < j0) j0 = j;
    j1 = j + 1;
  }
  if (j0 >= j1) return;
  const int n = j1 - j0;
  const int* colsRun = scaledX ? cols.data() + j0 : nullptr;
  const RowFn row = PickRow(src.bytes, dst.bytes, a.colorKey, a.repack);
  for (int i = 0; i < a.h; ++i) {
    const int dy = a.y + i, syp = SourceIndex(a.sy, i, a.sh, a.h, scaledY);
    if (dy < 0 || dy >= dst.height || syp < 0 || syp >= src.height) continue;
    uint8_t* d = dst.bits + size_t(dy) * size_t(dst.pitch) + size_t(a.x + j0) * size_t(dst.bytes);
    const uint8_t* s = src.bits + size_t(syp) * size_t(src.pitch);
    // Unscaled rows have no column table, so the source pointer itself moves to the first visible
    // column.
    if (!colsRun) s += size_t(cols[size_t(j0)]) * size_t(src.bytes);
    if (row)
      row(d, s, colsRun, n);
    else
      CopyRowAnySize(d, dst.bytes, s, src.bytes, colsRun, n, a.colorKey, a.repack);
  }
}

void LockedCopyPerPixel(const LockedPixels& dst, const LockedPixels& src, const LockedCopyArgs& a) {
  // One flag for both axes agrees with the two in LockedCopy: where sw equals w, the formula gives
  // j * w / w = j with no correction.
  const bool scaled = a.sw != a.w || a.sh != a.h;
  for (int i = 0; i < a.h; ++i) {
    const int dy = a.y + i;
    int syp = a.sy + i;
    if (scaled) syp = a.sy + int(int64_t(i) * a.sh / a.h) - (a.sh < 0 ? 1 : 0);
    if (dy < 0 || dy >= dst.height || syp < 0 || syp >= src.height) continue;
    for (int j = 0; j < a.w; ++j) {
      const int dx = a.x + j;
      int sxp = a.sx + j;
      if (scaled) sxp = a.sx + int(int64_t(j) * a.sw / a.w) - (a.sw < 0 ? 1 : 0);
      if (dx < 0 || dx >= dst.width || sxp < 0 || sxp >= src.width) continue;
      uint32_t p = plat::ReadPixel(src.bits + syp * src.pitch + sxp * src.bytes, src.bytes);
      if (a.colorKey && (src.bytes == 2 ? IsTransparent16(p) : (p >> 24) == 0)) continue;
      if (a.repack) p = Repack(p);
      plat::WritePixel(dst.bits + dy * dst.pitch + dx * dst.bytes, dst.bytes, p);
    }
  }
}
