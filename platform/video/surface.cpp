/*
 * Keeps a surface's pixels together with two cached facts: what was written since the last whole
 * fill, and whether the alphas are all 0 or 255. Code that changes pixels must update both, or a
 * later fill would leave written pixels standing. While a surface is locked the written record
 * stays unknown, because its holder can write through the raw pointer unreported.
 */
#include "platform/video/surface.h"

#include <cstring>
#include <utility>

#include "platform/video/pixel_rows.h"

namespace plat {

// Negative sizes become 0. Five pixels of 2 bytes take 10 bytes, and (10 + 3) & ~3 gives a pitch
// of 12.
Surface::Surface(int width, int height, PixelFormat format)
    : m_width(width < 0 ? 0 : width),
      m_height(height < 0 ? 0 : height),
      m_bytes(BytesPerPixel(format)),
      m_format(format) {
  // Rows are padded to 4 bytes.
  m_pitch = (m_width * m_bytes + 3) & ~3;
  PixelBlock(size_t(m_pitch) * m_height).swap(m_pixels);
}

bool Surface::Lock(LockedRect* out) {
  if (m_locked || !out) return false;
  m_locked = true;
  m_alpha = AlphaKnown::kChanged;
  m_written.Forget();  // the holder may write anywhere
  out->Pitch = m_pitch;
  out->pBits = m_pixels.data();
  return true;
}

bool Surface::Unlock() {
  if (!m_locked) return false;
  m_locked = false;
  m_alpha = AlphaKnown::kChanged;
  return true;
}

// The first call after a change only notes the question; the second scans, stopping at the first
// row that fails, and caches the answer. The const Row is used because the writable one would
// reset that state.
bool Surface::AlphaIsKey() const {
  if (m_locked || m_format != PixelFormat::A8R8G8B8) return false;
  switch (m_alpha) {
    case AlphaKnown::kChanged: m_alpha = AlphaKnown::kAsked; return false;
    case AlphaKnown::kAsked: {
      bool key = true;
      for (int y = 0; y < m_height && key; ++y) key = AlphaIsKeyRow32(reinterpret_cast<const uint32_t*>(Row(y)), m_width);
      m_alpha = key ? AlphaKnown::kKey : AlphaKnown::kNotKey;
      return key;
    }
    case AlphaKnown::kKey: return true;
    default: return false;
  }
}

uint32_t Surface::GetArgb(int x, int y) const {
  return ToArgb(m_format, GetPixel(x, y), m_palette ? m_palette->entries.data() : nullptr);
}

bool Surface::CopyFrom(const Surface& other) {
  if (other.m_width != m_width || other.m_height != m_height || other.m_format != m_format) return false;
  // Equal size and format mean equal pitch, so one copy covers all rows, padding included.
  std::memcpy(m_pixels.data(), other.m_pixels.data(), m_pixels.size());
  m_alpha = AlphaKnown::kChanged;
  m_written = other.m_written;
  if (m_locked) m_written.Forget();
  return true;
}

bool Surface::SwapPixels(Surface& other) {
  if (other.m_width != m_width || other.m_height != m_height || other.m_format != m_format) return false;
  m_pixels.swap(other.m_pixels);
  std::swap(m_written, other.m_written);
  m_alpha = other.m_alpha = AlphaKnown::kChanged;
  if (m_locked) m_written.Forget();
  if (other.m_locked) other.m_written.Forget();
  return true;
}

namespace {

// Sets the pixels of r (inside the surface, not empty) to the raw value.
void FillRows(const DrawRows& rows, int pitch, int n, const Rect& r, uint32_t value) {
  // Whole rows with no padding between them are one run.
  const bool block = r.left == 0 && pitch == r.Width() * n;
  // With 4-byte pixels and a pitch of 2560, a rectangle 640 wide and 8 high becomes one run of
  // 5120 pixels.
  const int runs = block ? 1 : r.Height(), width = block ? r.Width() * r.Height() : r.Width();
  for (int i = 0; i < runs; ++i) {
    uint8_t* row = rows.Row(r.top + i);
    switch (n) {
      case 1: FillRow8(row + r.left, width, uint8_t(value)); break;
      case 2: FillRow16(reinterpret_cast<uint16_t*>(row) + r.left, width, uint16_t(value)); break;
      case 4: FillRow32(reinterpret_cast<uint32_t*>(row) + r.left, width, value); break;
      default:
        for (int x = r.left; x < r.left + width; ++x) WritePixel(row + x * n, n, value);
    }
  }
}

}  // namespace

void Surface::Fill(uint32_t value) {
  if (m_width == 0 || m_height == 0) return;
  m_alpha = AlphaKnown::kChanged;
  // TakeRuns clears the marks as it goes, so the record is right again without calling Filled. A
  // locked surface never gets here, its record being unknown.
  if (m_written.Holds(value)) {
    const DrawRows rows(m_pixels.data(), m_pitch, m_bytes);
    m_written.TakeRuns([&](int l, int t, int r, int b) { FillRows(rows, m_pitch, m_bytes, Rect{l, t, r, b}, value); });
    return;
  }
  // (The rows are reached only when the fill cannot wait for that.)
  if (m_pitch != m_width * m_bytes || !m_pixels.FillLater(value, m_bytes))
    FillRows(DrawRows(m_pixels.data(), m_pitch, m_bytes), m_pitch, m_bytes, FullRect(*this), value);
  // A locked surface's holder may still write anywhere.
  if (m_locked)
    m_written.Forget();
  else
    m_written.Filled(m_width, m_height, value);
}

void FillRect(Surface& s, const Rect& r, uint32_t value) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // A whole-surface rectangle goes through Fill to restart the written record; RowsFor would only
  // mark every tile.
  if (r.left == 0 && r.top == 0 && r.right == s.Width() && r.bottom == s.Height()) return s.Fill(value);
  FillRows(s.RowsFor(r), s.Pitch(), s.Bpp(), r, value);
}

}  // namespace plat
