// The pixel pipeline (d3d_pipeline.h) run over a span of pixels of one row: the
// texels of the span are fetched first (ARGB), then shaded, then blended into the
// target and narrowed to its format. Everything that depends on the draw's state
// (which stage operation, which blend, which formats) is chosen once per draw, not
// per pixel. Results are those of ShadePixel / BlendPixel / ToArgb / FromArgb pixel
// by pixel, bit for bit.
//
// With one diffuse colour for the whole draw, each output channel of stage 0 is a
// function of the texel's same channel alone (all operations but a colour
// BLENDTEXTUREALPHA, which mixes in the texel's alpha): the shading becomes four
// 256-entry tables, built from ShadePixel itself. A channel whose table maps every
// value to itself (a texture drawn as it is) is left as it is; shading that never
// reads the texture gives one colour. Alpha blending onto 32-bit targets runs in
// the row kernel of pixel_rows.h.
#pragma once

#include <cstdint>

#include "platform/video/d3d_pipeline.h"
#include "platform/video/surface.h"

namespace plat {

// Texel reads of one texture (any format; a null texture reads 0xFF000000).
class TexelReader {
 public:
  explicit TexelReader(const Surface* tex);
  // out[j] = ARGB of texel (cols[j], y); contiguous: cols[j] == cols[0] + j.
  void ReadRow(int y, const int* cols, int n, bool contiguous, uint32_t* out) const;
  // ARGB of one texel.
  uint32_t Read(int x, int y) const;
  // Fetches n texels stepping through the texture: step(x, y) moves (x, y) on to the next texel.
  template <class Step>
  void ReadSteps(int& x, int& y, int n, uint32_t* out, Step&& step) const;

 private:
  template <PixelFormat F, class Step>
  void ReadStepsAs(int& x, int& y, int n, uint32_t* out, Step& step) const;

  const Surface* m_tex;
  PixelFormat m_format;
};

class SpanShader {
 public:
  // Longest span handed to Run: callers cut longer runs into pieces.
  static constexpr int kMaxSpan = 256;

  // Draws inside bounds (inside the target, not empty). uniformDiffuse: every
  // pixel of the draw has the diffuse colour `diffuse`.
  SpanShader(const PipelineState& s, Surface& target, const Rect& bounds, bool uniformDiffuse, uint32_t diffuse);

  // Whether Run reads its texels (shading that never reads the texture does not).
  bool NeedsTexels() const { return m_reads; }

  // Draws pixels [x, x + n) of row y (n <= kMaxSpan). texels (modified in place) are
  // their ARGB texels; diffuse their diffuse colours (null with a uniform diffuse).
  void Run(int y, int x, uint32_t* texels, const uint32_t* diffuse, int n);

 private:
  enum class Shade { Identity, Constant, Table, PerPixel };
  enum class Blend { None, SrcAlpha, PerPixel };

  // Blends src(j) into pixel x + j of row y and narrows it to the target's format.
  template <class Src>
  void Store(int y, int x, int n, Src src);
  template <PixelFormat F, class Src>
  void StoreAs(uint8_t* row, int x, int n, Src& src);

  const PipelineState& m_state;
  const Surface& m_target;
  DrawRows m_out;
  uint32_t m_diffuse;
  uint32_t m_constant = 0;
  Shade m_shade;
  Blend m_blend;
  bool m_reads;  // the shading reads the texture
  const uint32_t* m_table = nullptr;  // 4 x 256: channel values already shifted in place
  unsigned m_changed = 0;             // bit c: channel c goes through its table
};

// ---------------------------------------------------------------------------

namespace span_detail {
inline uint32_t Widen5(uint32_t v) { return v << 3 | v >> 2; }
inline uint32_t Widen6(uint32_t v) { return v << 2 | v >> 4; }

// ToArgb / FromArgb of pixel_format.h for one format known at compile time (the
// formats textures and render targets of the device come in).
template <PixelFormat F>
struct Pixel;
template <>
struct Pixel<PixelFormat::X8R8G8B8> {
  using Raw = uint32_t;
  static uint32_t ToArgb(uint32_t p) { return 0xFF000000u | p; }
  static uint32_t FromArgb(uint32_t c) { return 0xFF000000u | c; }
};
template <>
struct Pixel<PixelFormat::A8R8G8B8> {
  using Raw = uint32_t;
  static uint32_t ToArgb(uint32_t p) { return p; }
  static uint32_t FromArgb(uint32_t c) { return c; }
};
template <>
struct Pixel<PixelFormat::R5G6B5> {
  using Raw = uint16_t;
  static uint32_t ToArgb(uint32_t p) {
    return 0xFF000000u | Widen5(p >> 11 & 31) << 16 | Widen6(p >> 5 & 63) << 8 | Widen5(p & 31);
  }
  static uint16_t FromArgb(uint32_t c) {
    return uint16_t((c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31));
  }
};
template <PixelFormat F>
struct Pixel555 {
  using Raw = uint16_t;
  static uint32_t ToArgb(uint32_t p) {
    const uint32_t a = (F == PixelFormat::X1R5G5B5 || (p & 0x8000)) ? 0xFF000000u : 0;
    return a | Widen5(p >> 10 & 31) << 16 | Widen5(p >> 5 & 31) << 8 | Widen5(p & 31);
  }
  static uint16_t FromArgb(uint32_t c) {
    const uint32_t a = F == PixelFormat::X1R5G5B5 ? 0x8000 : (c >> 31) << 15;
    return uint16_t(a | (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31));
  }
};
template <>
struct Pixel<PixelFormat::X1R5G5B5> : Pixel555<PixelFormat::X1R5G5B5> {};
template <>
struct Pixel<PixelFormat::A1R5G5B5> : Pixel555<PixelFormat::A1R5G5B5> {};
}  // namespace span_detail

template <PixelFormat F, class Step>
void TexelReader::ReadStepsAs(int& x, int& y, int n, uint32_t* out, Step& step) const {
  using P = span_detail::Pixel<F>;
  const uint8_t* base = m_tex->Row(0);
  const size_t pitch = size_t(m_tex->Pitch());
  for (int j = 0; j < n; ++j) {
    out[j] = P::ToArgb(reinterpret_cast<const typename P::Raw*>(base + size_t(y) * pitch)[x]);
    step(x, y);
  }
}

template <class Step>
void TexelReader::ReadSteps(int& x, int& y, int n, uint32_t* out, Step&& step) const {
  switch (m_format) {
    case PixelFormat::X8R8G8B8: return ReadStepsAs<PixelFormat::X8R8G8B8>(x, y, n, out, step);
    case PixelFormat::A8R8G8B8: return ReadStepsAs<PixelFormat::A8R8G8B8>(x, y, n, out, step);
    case PixelFormat::R5G6B5: return ReadStepsAs<PixelFormat::R5G6B5>(x, y, n, out, step);
    case PixelFormat::X1R5G5B5: return ReadStepsAs<PixelFormat::X1R5G5B5>(x, y, n, out, step);
    case PixelFormat::A1R5G5B5: return ReadStepsAs<PixelFormat::A1R5G5B5>(x, y, n, out, step);
    default:
      for (int j = 0; j < n; ++j) {
        out[j] = Read(x, y);
        step(x, y);
      }
  }
}

}  // namespace plat
