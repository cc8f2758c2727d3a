// A video surface: pixels in memory in one pixel format, with a pitch in bytes.
// Game code reaches the pixels only between Lock and Unlock; a second Lock of a
// locked surface fails. The video devices draw into surfaces directly.
// The surface keeps what was written since it was last filled whole
// (written_tiles.h), so that the next whole fill with the same value rewrites
// only that: every write states its rectangle (RowsFor), and a write that
// cannot (a Lock, the raw Row) counts as a write of every pixel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/pixel_block.h"
#include "platform/video/pixel_format.h"
#include "platform/video/written_tiles.h"

namespace plat {

struct Rect {
  int32_t left, top, right, bottom;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// 256 entries shared by the surfaces (and the primary) it is attached to.
struct Palette {
  std::array<PaletteEntry, 256> entries{};
};
using PalettePtr = std::shared_ptr<Palette>;

struct LockedRect {
  int32_t Pitch = 0;  // bytes from one row to the next
  void* pBits = nullptr;
};

// The writable rows of a surface for a rectangle its writer stated
// (Surface::RowsFor); the writer keeps inside that rectangle.
class DrawRows {
 public:
  uint8_t* Row(int y) const { return m_base + size_t(y) * m_pitch; }
  void SetPixel(int x, int y, uint32_t v) const { WritePixel(Row(y) + x * m_bytes, m_bytes, v); }

 private:
  friend class Surface;
  DrawRows(uint8_t* base, int pitch, int bytes) : m_base(base), m_pitch(size_t(pitch)), m_bytes(bytes) {}
  uint8_t* m_base;
  size_t m_pitch;
  int m_bytes;
};

class Surface {
 public:
  Surface(int width, int height, PixelFormat format);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Pitch() const { return m_pitch; }
  PixelFormat Format() const { return m_format; }
  int Bpp() const { return m_bytes; }

  bool Lock(LockedRect* out);
  bool Unlock();
  bool IsLocked() const { return m_locked; }

  // Source colour key (raw pixel value); DirectDraw-style blits skip such pixels.
  void SetColorKey(uint32_t key) { m_hasKey = true; m_key = key; }
  void ClearColorKey() { m_hasKey = false; }
  bool HasColorKey() const { return m_hasKey; }
  uint32_t ColorKey() const { return m_key; }

  void SetPalette(PalettePtr palette) { m_palette = std::move(palette); }
  const PalettePtr& GetPalette() const { return m_palette; }

  // Device-side access (the devices and the presenters), no lock taken.
  // Rows for writing the pixels of r (inside the surface): r counts
  // as written, and what is known of the pixels' alphas is forgotten.
  DrawRows RowsFor(const Rect& r) {
    m_alpha = AlphaKnown::kChanged;
    m_written.Mark(r.left, r.top, r.right, r.bottom);
    return DrawRows(m_pixels.data(), m_pitch, m_bytes);
  }
  // A writable row with no rectangle stated: every pixel counts as written.
  uint8_t* Row(int y) {
    m_alpha = AlphaKnown::kChanged;
    m_written.Forget();
    return m_pixels.data() + size_t(y) * m_pitch;
  }
  const uint8_t* Row(int y) const { return m_pixels.data() + size_t(y) * m_pitch; }
  uint32_t GetPixel(int x, int y) const { return ReadPixel(Row(y) + x * m_bytes, m_bytes); }
  void SetPixel(int x, int y, uint32_t v) {
    m_alpha = AlphaKnown::kChanged;
    m_written.MarkPixel(x, y);
    WritePixel(m_pixels.data() + size_t(y) * m_pitch + x * m_bytes, m_bytes, v);
  }
  // Whether every pixel of an A8R8G8B8 surface has an alpha of 0 or 255 (a
  // colour-keyed picture, which a blend may copy by its key). Worked out on
  // the second asking after the pixels last changed, so that a surface drawn
  // once after each change (a texture rendered every frame) is never
  // scanned; false until then, for other formats and while locked.
  bool AlphaIsKey() const;
  // Whether AlphaIsKey has already found the alphas to be 0 or 255 since the
  // pixels last changed (asks nothing, scans nothing).
  bool AlphaKnownKey() const { return !m_locked && m_alpha == AlphaKnown::kKey; }
  uint32_t GetArgb(int x, int y) const;
  // Copies every pixel of a surface of the same size and format (and what is
  // known of what was written into them since a fill).
  bool CopyFrom(const Surface& other);
  // Exchanges the pixels, and what is known of them, with a surface of the
  // same size and format.
  bool SwapPixels(Surface& other);
  // Sets every pixel to the raw value: at once, or once the pixels are first
  // reached when nothing has reached them yet; after an earlier whole fill
  // with the same value only what was written since is rewritten.
  void Fill(uint32_t value);

 private:
  int m_width, m_height, m_pitch, m_bytes;
  PixelFormat m_format;
  PixelBlock m_pixels;
  WrittenTiles m_written;
  bool m_locked = false;
  // What is known of the alphas since the pixels last changed: nothing, that
  // they were asked about once, or the answer.
  enum class AlphaKnown : uint8_t { kChanged, kAsked, kKey, kNotKey };
  mutable AlphaKnown m_alpha = AlphaKnown::kChanged;
  bool m_hasKey = false;
  uint32_t m_key = 0;
  PalettePtr m_palette;
};
using SurfacePtr = std::shared_ptr<Surface>;

// Whole surface as a rectangle.
inline Rect FullRect(const Surface& s) { return {0, 0, s.Width(), s.Height()}; }

// Sets every pixel of r (inside the surface) to the raw value.
void FillRect(Surface& s, const Rect& r, uint32_t value);

}  // namespace plat
