/*
 * Turns one row of a draw at a time from fetched texels into finished target pixels. TexelReader
 * widens texels to ARGB in a caller's buffer, and SpanShader::Run shades that buffer in place and
 * then blends and narrows it into the target row. The SpanShader constructor picks the shading and
 * blending modes for the whole draw, so the loops in Run branch on neither. Shading tables live in
 * a small per-thread cache that the shader only points into.
 */
#include "platform/video/d3d_span.h"

#include <algorithm>
#include <utility>

#include "platform/video/pixel_rows.h"

namespace plat {

using span_detail::Pixel;

// A null texture gets the Unknown format, which sends ReadSteps to its default case and so to
// Read, the one path there that copes with null.
TexelReader::TexelReader(const Surface* tex) : m_tex(tex), m_format(tex ? tex->Format() : PixelFormat::Unknown) {}

uint32_t TexelReader::Read(int x, int y) const { return m_tex ? m_tex->GetArgb(x, y) : 0xFF000000u; }

namespace {
template <PixelFormat F>
void ReadRowAs(const uint8_t* row, const int* cols, int n, bool contiguous, uint32_t* out) {
  using P = Pixel<F>;
  // Columns count pixels, not bytes, hence the cast before indexing. A contiguous run looks only
  // at cols[0], so n must be at least 1 there.
  const auto* r = reinterpret_cast<const typename P::Raw*>(row);
  if (contiguous) {
    r += cols[0];
    for (int j = 0; j < n; ++j) out[j] = P::ToArgb(r[j]);
  } else {
    for (int j = 0; j < n; ++j) out[j] = P::ToArgb(r[cols[j]]);
  }
}
}  // namespace

void TexelReader::ReadRow(int y, const int* cols, int n, bool contiguous, uint32_t* out) const {
  if (!m_tex) {
    std::fill_n(out, n, 0xFF000000u);
    return;
  }
  const uint8_t* row = m_tex->Row(y);
  switch (m_format) {
    case PixelFormat::X8R8G8B8: return ReadRowAs<PixelFormat::X8R8G8B8>(row, cols, n, contiguous, out);
    case PixelFormat::A8R8G8B8: return ReadRowAs<PixelFormat::A8R8G8B8>(row, cols, n, contiguous, out);
    case PixelFormat::R5G6B5: return ReadRowAs<PixelFormat::R5G6B5>(row, cols, n, contiguous, out);
    case PixelFormat::X1R5G5B5: return ReadRowAs<PixelFormat::X1R5G5B5>(row, cols, n, contiguous, out);
    case PixelFormat::A1R5G5B5: return ReadRowAs<PixelFormat::A1R5G5B5>(row, cols, n, contiguous, out);
    default:
      for (int j = 0; j < n; ++j) out[j] = m_tex->GetArgb(cols[j], y);
  }
}

namespace {

// Shading tables of the last few states and diffuse colours met (sprite batches
// and effects repeat them from one quad to the next).
struct ShadeTable {
  // These eight values are the cache key. If ShadePixel came to depend on another state field, it
  // would have to join them, or a draw could pick up a table built for a different state.
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, factor, diffuse;
  uint32_t values[4 * 256];
  unsigned changed;  // bit c: channel c is not mapped to itself

  bool Matches(const PipelineState& s, uint32_t d) const {
    return colorOp == s.colorOp && colorArg1 == s.colorArg1 && colorArg2 == s.colorArg2 && alphaOp == s.alphaOp &&
           alphaArg1 == s.alphaArg1 && alphaArg2 == s.alphaArg2 && factor == s.textureFactor && diffuse == d;
  }
  void Build(const PipelineState& s, uint32_t d) {
    colorOp = s.colorOp, colorArg1 = s.colorArg1, colorArg2 = s.colorArg2;
    alphaOp = s.alphaOp, alphaArg1 = s.alphaArg1, alphaArg2 = s.alphaArg2;
    factor = s.textureFactor, diffuse = d;
    changed = 0;
    // A texel with every channel k: each output channel is the table's entry k.
    for (uint32_t k = 0; k < 256; ++k) {
      // One call serves all four channels: k = 0x40 shades the texel 0x40404040. This holds only
      // while no output channel depends on another channel of the texel.
      const uint32_t out = ShadePixel(s, k * 0x01010101u, d);
      for (int c = 0; c < 4; ++c) {
        // The shift binds before the mask, so each entry keeps its channel in its final position
        // and lookups only need to OR entries together.
        values[c * 256 + k] = out & 0xFFu << (8 * c);
        if (values[c * 256 + k] != k << (8 * c)) changed |= 1u << c;
      }
    }
  }
};

// Slots are filled and then replaced in turn, whether or not they were hit recently. A later miss
// on the same thread may rebuild the slot behind a returned reference, so a shader must be done
// with its table before shaders for other states are set up.
const ShadeTable& TableFor(const PipelineState& s, uint32_t diffuse) {
  constexpr int kTables = 4;
  thread_local ShadeTable tables[kTables];
  thread_local int used = 0, next = 0;
  for (int i = 0; i < used; ++i)
    if (tables[i].Matches(s, diffuse)) return tables[i];
  ShadeTable& t = tables[next];
  next = (next + 1) % kTables;
  if (used < kTables) ++used;
  t.Build(s, diffuse);
  return t;
}

// The channels in M go through their tables, the others stay.
template <unsigned M>
void LookUpChannels(const uint32_t* table, uint32_t* t, int n) {
  // For M = 5, channels 0 and 2 are looked up and keep is 0xFF00FF00, which clears their old bits
  // before the table entries are ORed in.
  constexpr uint32_t keep = (M & 1 ? 0 : 0xFFu) | (M & 2 ? 0 : 0xFF00u) | (M & 4 ? 0 : 0xFF0000u) |
                            (M & 8 ? 0 : 0xFF000000u);
  for (int j = 0; j < n; ++j) {
    const uint32_t v = t[j];
    uint32_t o = v & keep;
    if constexpr ((M & 1) != 0) o |= table[v & 0xFF];
    if constexpr ((M & 2) != 0) o |= table[256 + (v >> 8 & 0xFF)];
    if constexpr ((M & 4) != 0) o |= table[512 + (v >> 16 & 0xFF)];
    if constexpr ((M & 8) != 0) o |= table[768 + (v >> 24)];
    t[j] = o;
  }
}

// Turns the run-time mask into a compile-time one: exactly one M of the sequence matches, so one
// specialised loop runs over the span.
template <unsigned... M>
void LookUpAs(unsigned changed, const uint32_t* table, uint32_t* t, int n, std::integer_sequence<unsigned, M...>) {
  ((changed == M ? LookUpChannels<M>(table, t, n) : void()), ...);
}

void LookUp(unsigned changed, const uint32_t* table, uint32_t* t, int n) {
  LookUpAs(changed, table, t, n, std::make_integer_sequence<unsigned, 16>());
}

}  // namespace

// The state and target are held by reference and must outlive the shader.
SpanShader::SpanShader(const PipelineState& s, Surface& target, const Rect& bounds, bool uniformDiffuse,
                       uint32_t diffuse)
    : m_state(s), m_target(target), m_out(target.RowsFor(bounds)), m_diffuse(diffuse) {
  const bool reads = StageReadsTexture(s);
  m_reads = reads;
  if (!reads && uniformDiffuse) {
    m_shade = Shade::Constant;
    // The texel passed here is a placeholder, since this stage doesn't read the texture.
    m_constant = ShadePixel(s, 0xFF000000u, diffuse);
  } else if (reads && uniformDiffuse && s.colorOp != D3DTOP_BLENDTEXTUREALPHA) {
    const ShadeTable& t = TableFor(s, diffuse);
    m_shade = t.changed ? Shade::Table : Shade::Identity;
    m_table = t.values;
    m_changed = t.changed;
  } else {
    m_shade = Shade::PerPixel;
  }
  if (!s.blend)
    m_blend = Blend::None;
  else if (s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA)
    m_blend = Blend::SrcAlpha;
  else
    m_blend = Blend::PerPixel;
}

void SpanShader::Run(int y, int x, uint32_t* t, const uint32_t* diffuse, int n) {
  const PixelFormat f = m_target.Format();
  const bool target32 = f == PixelFormat::A8R8G8B8 || f == PixelFormat::X8R8G8B8;
  switch (m_shade) {
    case Shade::Identity: break;
    case Shade::Constant:
      // One colour blended by its alpha onto a 32-bit row (fades, translucent fills).
      if (m_blend == Blend::SrcAlpha && target32)
        return BlendRowConst32(reinterpret_cast<uint32_t*>(m_out.Row(y)) + x, n, m_constant,
                               f == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0);
      return Store(y, x, n, [c = m_constant](int) { return c; });
    case Shade::Table: LookUp(m_changed, m_table, t, n); break;
    // When the stage doesn't read the texture, t is output only and may arrive unfilled.
    case Shade::PerPixel:
      for (int j = 0; j < n; ++j)
        t[j] = ShadePixel(m_state, m_reads ? t[j] : 0xFF000000u, diffuse ? diffuse[j] : m_diffuse);
      break;
  }
  // 32-bit targets blend in the row kernel: it leaves pixels under a clear texel as
  // they are, where the pipeline widens and narrows them (X8R8G8B8 sets their alpha).
  if (m_blend == Blend::SrcAlpha && target32) {
    uint32_t* d = reinterpret_cast<uint32_t*>(m_out.Row(y)) + x;
    if (f == PixelFormat::A8R8G8B8) return BlendRowSrcAlpha32(d, t, n, 0, 0);
    // The second pass works in place and sets the top byte of every pixel in the span, including
    // those the blend left alone.
    BlendRowSrcAlpha32(d, t, n, 0, 0xFF000000u);
    return CopyRowOr32(d, d, n, 0xFF000000u);
  }
  Store(y, x, n, [t](int j) { return t[j]; });
}

template <class Src>
void SpanShader::Store(int y, int x, int n, Src src) {
  uint8_t* row = m_out.Row(y);
  switch (m_target.Format()) {
    case PixelFormat::X8R8G8B8: return StoreAs<PixelFormat::X8R8G8B8>(row, x, n, src);
    case PixelFormat::A8R8G8B8: return StoreAs<PixelFormat::A8R8G8B8>(row, x, n, src);
    case PixelFormat::R5G6B5: return StoreAs<PixelFormat::R5G6B5>(row, x, n, src);
    case PixelFormat::X1R5G5B5: return StoreAs<PixelFormat::X1R5G5B5>(row, x, n, src);
    case PixelFormat::A1R5G5B5: return StoreAs<PixelFormat::A1R5G5B5>(row, x, n, src);
    default:
      for (int j = 0; j < n; ++j) {
        const uint32_t dst = m_state.blend ? m_target.GetArgb(x + j, y) : 0;
        m_out.SetPixel(x + j, y, FromArgb(m_target.Format(), BlendPixel(m_state, src(j), dst)));
      }
  }
}

// Blending widens the stored pixel first, so narrow formats blend against rounded values: in
// R5G6B5, 0xFF804020 is stored as 0x8204 and reads back as 0xFF844121. Without blending the old
// pixel is never read.
template <PixelFormat F, class Src>
void SpanShader::StoreAs(uint8_t* row, int x, int n, Src& src) {
  using P = Pixel<F>;
  auto* d = reinterpret_cast<typename P::Raw*>(row) + x;
  switch (m_blend) {
    case Blend::None:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(src(j));
      break;
    case Blend::SrcAlpha:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(BlendSrcAlpha(src(j), P::ToArgb(d[j])));
      break;
    case Blend::PerPixel:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(BlendPixel(m_state, src(j), P::ToArgb(d[j])));
      break;
  }
}

}  // namespace plat
