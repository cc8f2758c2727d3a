/*
 * Copies, stretches and fills rectangles of pixels on surfaces of one format. Each entry point
 * checks its arguments before it writes, so a refused call leaves the destination as it was. A
 * stretch first works out which source column and row feed each destination pixel, then a loop
 * picked by bytes per pixel reads through those tables. A blit between rectangles of equal size
 * goes to the unscaled path instead.
 */
#include "platform/video/ddraw_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/video/pixel_rows.h"
#include "platform/video/pixel_work.h"

namespace plat {

namespace {

// Right and bottom are exclusive, so a rectangle reaching exactly Width() and Height() passes; an
// empty or inverted one fails.
bool Inside(const Surface& s, const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.right <= s.Width() && r.bottom <= s.Height() &&
         r.left < r.right && r.top < r.bottom;
}

template <typename T>
void StretchRows(Surface& dst, const Rect& dr, const Surface& src,
                 const std::vector<int>& cols, const std::vector<int>& rows, bool key) {
  const T k = T(src.ColorKey());
  const int w = dr.Width();
  const DrawRows out = dst.RowsFor(dr);
  for (int i = 0; i < dr.Height(); ++i) {
    const T* s = reinterpret_cast<const T*>(src.Row(rows[i]));
    T* d = reinterpret_cast<T*>(out.Row(dr.top + i)) + dr.left;
    // Keyed blits can't do this: the row above keeps its own background where key pixels were
    // skipped, and copying it would smear that background down.
    if (!key && i > 0 && rows[i] == rows[i - 1]) {  // a repeated source row: copy the row just made
      std::memcpy(d, reinterpret_cast<const T*>(out.Row(dr.top + i - 1)) + dr.left, size_t(w) * sizeof(T));
    } else if (key) {
      for (int j = 0; j < w; ++j) {
        T v = s[cols[j]];
        if (v != k) d[j] = v;
      }
    } else {
      for (int j = 0; j < w; ++j) d[j] = s[cols[j]];
    }
  }
}

// The overloads let CopyRows<T> pick the row routine of its pixel width at compile time.
void KeyRow(uint8_t* d, const uint8_t* s, int n, uint8_t k) { KeyRow8(d, s, n, k); }
void KeyRow(uint16_t* d, const uint16_t* s, int n, uint16_t k) { KeyRow16(d, s, n, k); }
void KeyRow(uint32_t* d, const uint32_t* s, int n, uint32_t k) { KeyRow32(d, s, n, k); }

template <typename T>
void CopyRows(Surface& dst, int x, int y, const Surface& src, const Rect& sr, bool key) {
  const T k = T(src.ColorKey());
  const int w = sr.Width();
  const DrawRows out = dst.RowsFor(Rect{x, y, x + w, y + sr.Height()});
  // Whole unpadded rows of two surfaces of one width: one run.
  const int rowBytes = w * int(sizeof(T));
  // A keyed copy can't take this path, since it must leave the destination alone under key pixels.
  // Nor can a padded surface, where one row's pixels don't directly follow the last.
  if (!key && x == 0 && sr.left == 0 && rowBytes == dst.Pitch() && rowBytes == src.Pitch()) {
    std::memmove(out.Row(y), src.Row(sr.top), size_t(rowBytes) * sr.Height());
    return;
  }
  for (int i = 0; i < sr.Height(); ++i) {
    const T* s = reinterpret_cast<const T*>(src.Row(sr.top + i)) + sr.left;
    T* d = reinterpret_cast<T*>(out.Row(y + i)) + x;
    if (key)
      KeyRow(d, s, w, k);
    else
      std::memmove(d, s, size_t(w) * sizeof(T));
  }
}

// 24-bit pixels have no native type: one generic loop.
void StretchGeneric(Surface& dst, const Rect& dr, const Surface& src, const std::vector<int>& cols,
                    const std::vector<int>& rows, bool key) {
  const DrawRows out = dst.RowsFor(dr);
  for (int i = 0; i < dr.Height(); ++i)
    for (int j = 0; j < dr.Width(); ++j) {
      uint32_t v = src.GetPixel(cols[j], rows[i]);
      if (!key || v != src.ColorKey()) out.SetPixel(dr.left + j, dr.top + i, v);
    }
}

bool Usable(const Surface& dst, const Surface& src, bool key) {
  if (dst.IsLocked() || src.IsLocked()) return false;
  if (dst.Format() != src.Format()) return false;
  if (key && !src.HasColorKey()) return false;
  return true;
}

}  // namespace

bool DDrawBlt(Surface& dst, const Rect& dr, Surface& srcIn, const Rect& sr, bool key) {
  if (!Usable(dst, srcIn, key) || !Inside(dst, dr) || !Inside(srcIn, sr)) return false;
  // Tested after the checks, so a bad call still fails when pixel work is skipped.
  if (PixelWorkSkipped()) return true;
  // Done before the copy below, because DDrawBltFast makes its own for a blit within one surface.
  if (dr.Width() == sr.Width() && dr.Height() == sr.Height())
    return DDrawBltFast(dst, dr.left, dr.top, srcIn, sr, key);
  // A blit within one surface reads from a copy, so overlapping rectangles work.
  Surface copy(0, 0, srcIn.Format());
  const Surface* src = &srcIn;
  if (&dst == &srcIn) {
    copy = srcIn;
    src = &copy;
  }
  std::vector<int> cols(dr.Width()), rows(dr.Height());
  // Two columns onto four give 2/8, 6/8, 10/8 and 14/8, so 0, 0, 1, 1; four onto two give 4/4 and
  // 12/4, so 1 and 3. The last quotient stays below the source width, so no index leaves the
  // source rectangle.
  for (int j = 0; j < dr.Width(); ++j)
    cols[j] = sr.left + int((int64_t(2 * j + 1) * sr.Width()) / (2 * int64_t(dr.Width())));
  for (int i = 0; i < dr.Height(); ++i)
    rows[i] = sr.top + int((int64_t(2 * i + 1) * sr.Height()) / (2 * int64_t(dr.Height())));
  switch (dst.Bpp()) {
    case 1: StretchRows<uint8_t>(dst, dr, *src, cols, rows, key); break;
    case 2: StretchRows<uint16_t>(dst, dr, *src, cols, rows, key); break;
    case 4: StretchRows<uint32_t>(dst, dr, *src, cols, rows, key); break;
    default: StretchGeneric(dst, dr, *src, cols, rows, key); break;
  }
  return true;
}

bool DDrawBltFast(Surface& dst, int x, int y, Surface& srcIn, const Rect& sr, bool key) {
  if (!Usable(dst, srcIn, key) || !Inside(srcIn, sr)) return false;
  // The destination takes the source's size, so a copy hanging over an edge is refused, not
  // clipped.
  if (!Inside(dst, Rect{x, y, x + sr.Width(), y + sr.Height()})) return false;
  if (PixelWorkSkipped()) return true;
  Surface copy(0, 0, srcIn.Format());
  const Surface* src = &srcIn;
  if (&dst == &srcIn) {
    copy = srcIn;
    src = &copy;
  }
  switch (dst.Bpp()) {
    case 1: CopyRows<uint8_t>(dst, x, y, *src, sr, key); break;
    case 2: CopyRows<uint16_t>(dst, x, y, *src, sr, key); break;
    case 4: CopyRows<uint32_t>(dst, x, y, *src, sr, key); break;
    // Reached by 24-bit surfaces, whose three-byte pixels go one at a time through GetPixel and
    // SetPixel.
    default: {
      const DrawRows out = dst.RowsFor(Rect{x, y, x + sr.Width(), y + sr.Height()});
      for (int i = 0; i < sr.Height(); ++i)
        for (int j = 0; j < sr.Width(); ++j) {
          uint32_t v = src->GetPixel(sr.left + j, sr.top + i);
          if (!key || v != src->ColorKey()) out.SetPixel(x + j, y + i, v);
        }
    }
  }
  return true;
}

bool DDrawColorFill(Surface& dst, const Rect& r, uint32_t value) {
  if (dst.IsLocked() || !Inside(dst, r)) return false;
  if (!PixelWorkSkipped()) FillRect(dst, r, value);
  return true;
}

}  // namespace plat
