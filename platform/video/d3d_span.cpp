#include "platform/video/d3d_span.h"

#include <algorithm>

namespace plat {

using span_detail::Pixel;

TexelReader::TexelReader(const Surface* tex) : m_tex(tex), m_format(tex ? tex->Format() : PixelFormat::Unknown) {}

uint32_t TexelReader::Read(int x, int y) const { return m_tex ? m_tex->GetArgb(x, y) : 0xFF000000u; }

namespace {
template <PixelFormat F>
void ReadRowAs(const uint8_t* row, const int* cols, int n, uint32_t* out) {
  using P = Pixel<F>;
  const auto* r = reinterpret_cast<const typename P::Raw*>(row);
  for (int j = 0; j < n; ++j) out[j] = P::ToArgb(r[cols[j]]);
}
}  // namespace

void TexelReader::ReadRow(int y, const int* cols, int n, uint32_t* out) const {
  if (!m_tex) {
    std::fill_n(out, n, 0xFF000000u);
    return;
  }
  const uint8_t* row = m_tex->Row(y);
  switch (m_format) {
    case PixelFormat::X8R8G8B8: return ReadRowAs<PixelFormat::X8R8G8B8>(row, cols, n, out);
    case PixelFormat::A8R8G8B8: return ReadRowAs<PixelFormat::A8R8G8B8>(row, cols, n, out);
    case PixelFormat::R5G6B5: return ReadRowAs<PixelFormat::R5G6B5>(row, cols, n, out);
    case PixelFormat::X1R5G5B5: return ReadRowAs<PixelFormat::X1R5G5B5>(row, cols, n, out);
    case PixelFormat::A1R5G5B5: return ReadRowAs<PixelFormat::A1R5G5B5>(row, cols, n, out);
    default:
      for (int j = 0; j < n; ++j) out[j] = m_tex->GetArgb(cols[j], y);
  }
}

namespace {

// Shading tables of the last few states and diffuse colours met (sprite batches
// and effects repeat them from one quad to the next).
struct ShadeTable {
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, factor, diffuse;
  uint32_t values[4 * 256];
  bool identity;

  bool Matches(const PipelineState& s, uint32_t d) const {
    return colorOp == s.colorOp && colorArg1 == s.colorArg1 && colorArg2 == s.colorArg2 && alphaOp == s.alphaOp &&
           alphaArg1 == s.alphaArg1 && alphaArg2 == s.alphaArg2 && factor == s.textureFactor && diffuse == d;
  }
  void Build(const PipelineState& s, uint32_t d) {
    colorOp = s.colorOp, colorArg1 = s.colorArg1, colorArg2 = s.colorArg2;
    alphaOp = s.alphaOp, alphaArg1 = s.alphaArg1, alphaArg2 = s.alphaArg2;
    factor = s.textureFactor, diffuse = d;
    identity = true;
    // A texel with every channel k: each output channel is the table's entry k.
    for (uint32_t k = 0; k < 256; ++k) {
      const uint32_t out = ShadePixel(s, k * 0x01010101u, d);
      for (int c = 0; c < 4; ++c) {
        values[c * 256 + k] = out & 0xFFu << (8 * c);
        identity = identity && values[c * 256 + k] == k << (8 * c);
      }
    }
  }
};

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

}  // namespace

SpanShader::SpanShader(const PipelineState& s, Surface& target, bool uniformDiffuse, uint32_t diffuse)
    : m_state(s), m_target(target), m_diffuse(diffuse) {
  const bool reads = StageReadsTexture(s);
  m_reads = reads;
  if (!reads && uniformDiffuse) {
    m_shade = Shade::Constant;
    m_constant = ShadePixel(s, 0xFF000000u, diffuse);
  } else if (reads && uniformDiffuse && s.colorOp != D3DTOP_BLENDTEXTUREALPHA) {
    const ShadeTable& t = TableFor(s, diffuse);
    m_shade = t.identity ? Shade::Identity : Shade::Table;
    m_table = t.values;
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
  switch (m_shade) {
    case Shade::Identity: break;
    case Shade::Constant: std::fill_n(t, n, m_constant); break;
    case Shade::Table: {
      const uint32_t *t0 = m_table, *t1 = m_table + 256, *t2 = m_table + 512, *t3 = m_table + 768;
      for (int j = 0; j < n; ++j) {
        const uint32_t v = t[j];
        t[j] = t0[v & 0xFF] | t1[v >> 8 & 0xFF] | t2[v >> 16 & 0xFF] | t3[v >> 24];
      }
      break;
    }
    case Shade::PerPixel:
      for (int j = 0; j < n; ++j)
        t[j] = ShadePixel(m_state, m_reads ? t[j] : 0xFF000000u, diffuse ? diffuse[j] : m_diffuse);
      break;
  }
  uint8_t* row = m_target.Row(y);
  switch (m_target.Format()) {
    case PixelFormat::X8R8G8B8: return Store<PixelFormat::X8R8G8B8>(row, x, t, n);
    case PixelFormat::A8R8G8B8: return Store<PixelFormat::A8R8G8B8>(row, x, t, n);
    case PixelFormat::R5G6B5: return Store<PixelFormat::R5G6B5>(row, x, t, n);
    case PixelFormat::X1R5G5B5: return Store<PixelFormat::X1R5G5B5>(row, x, t, n);
    case PixelFormat::A1R5G5B5: return Store<PixelFormat::A1R5G5B5>(row, x, t, n);
    default: return StoreAnyFormat(y, x, t, n);
  }
}

template <PixelFormat F>
void SpanShader::Store(uint8_t* row, int x, const uint32_t* src, int n) {
  using P = Pixel<F>;
  auto* d = reinterpret_cast<typename P::Raw*>(row) + x;
  switch (m_blend) {
    case Blend::None:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(src[j]);
      break;
    case Blend::SrcAlpha:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(BlendSrcAlpha(src[j], P::ToArgb(d[j])));
      break;
    case Blend::PerPixel:
      for (int j = 0; j < n; ++j) d[j] = P::FromArgb(BlendPixel(m_state, src[j], P::ToArgb(d[j])));
      break;
  }
}

void SpanShader::StoreAnyFormat(int y, int x, const uint32_t* src, int n) {
  const PixelFormat f = m_target.Format();
  for (int j = 0; j < n; ++j) {
    const uint32_t dst = m_state.blend ? m_target.GetArgb(x + j, y) : 0;
    m_target.SetPixel(x + j, y, FromArgb(f, BlendPixel(m_state, src[j], dst)));
  }
}

}  // namespace plat
