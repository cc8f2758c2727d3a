// The pixel pipeline of the Direct3D-style device: texture stage 0 and the blend
// unit, in 8-bit integer arithmetic on 0xAARRGGBB values. Exact formulas:
//
//   div255(x)      = (x + 127) / 255            (x / 255 rounded to nearest)
//   arguments      DIFFUSE, CURRENT: the vertex colour (stage 0 has no earlier stage);
//                  TEXTURE: the texel widened to ARGB (no texture: 0xFF000000);
//                  TFACTOR: the D3DRS_TEXTUREFACTOR colour
//   per channel c of the chosen arguments a1, a2:
//     SELECTARG1   a1                  SELECTARG2   a2
//     MODULATE     div255(a1 * a2)     ADD          min(255, a1 + a2)
//     SUBTRACT     max(0, a1 - a2)
//     BLENDDIFFUSEALPHA / BLENDTEXTUREALPHA / BLENDFACTORALPHA, with f the alpha of
//                  the diffuse / texture / factor: div255(a1 * f + a2 * (255 - f))
//     DISABLE      the colour (or alpha) of CURRENT
//   other operations act as SELECTARG1.
//   blending (D3DRS_ALPHABLENDENABLE): every channel, alpha included,
//     out = min(255, div255(src * Fs + dst * Fd)) with the factors
//     ZERO 0, ONE 255, SRCALPHA As, INVSRCALPHA 255 - As, DESTALPHA Ad,
//     INVDESTALPHA 255 - Ad, SRCCOLOR Sc, INVSRCCOLOR 255 - Sc (per channel);
//   destination pixels are widened from the target format (alpha 255 when it has
//   none) and the result is narrowed back by truncation (see pixel_format.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/video/d3d_types.h"

namespace plat {

struct PipelineState {
  uint32_t colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_CURRENT;
  uint32_t alphaOp = D3DTOP_SELECTARG1, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_CURRENT;
  uint32_t textureFactor = 0xFFFFFFFF;
  bool blend = false;
  uint32_t srcBlend = D3DBLEND_ONE, destBlend = D3DBLEND_ZERO;
};

inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

namespace pipeline_detail {

inline uint32_t Channel(uint32_t c, int shift) { return c >> shift & 0xFF; }

inline uint32_t Arg(uint32_t arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
  switch (arg & 0xF) {
    case D3DTA_TEXTURE: return texel;
    case D3DTA_TFACTOR: return factor;
    default: return diffuse;
  }
}

inline uint32_t Op(uint32_t op, uint32_t a1, uint32_t a2, uint32_t current, uint32_t texel,
                   uint32_t diffuse, uint32_t factor, int shift) {
  uint32_t x = Channel(a1, shift), y = Channel(a2, shift);
  switch (op) {
    case D3DTOP_DISABLE: return Channel(current, shift);
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_MODULATE: return Div255(x * y);
    case D3DTOP_ADD: return std::min<uint32_t>(255, x + y);
    case D3DTOP_SUBTRACT: return x > y ? x - y : 0;
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA: {
      uint32_t f = op == D3DTOP_BLENDDIFFUSEALPHA ? diffuse >> 24
                   : op == D3DTOP_BLENDTEXTUREALPHA ? texel >> 24 : factor >> 24;
      return Div255(x * f + y * (255 - f));
    }
    default: return x;
  }
}

inline uint32_t Factor(uint32_t blend, uint32_t src, uint32_t dst, int shift) {
  switch (blend) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_SRCCOLOR: return Channel(src, shift);
    case D3DBLEND_INVSRCCOLOR: return 255 - Channel(src, shift);
    case D3DBLEND_SRCALPHA: return src >> 24;
    case D3DBLEND_INVSRCALPHA: return 255 - (src >> 24);
    case D3DBLEND_DESTALPHA: return dst >> 24;
    case D3DBLEND_INVDESTALPHA: return 255 - (dst >> 24);
    default: return 255;
  }
}

}  // namespace pipeline_detail

// Texture stage 0: texel and diffuse in, ARGB out.
inline uint32_t ShadePixel(const PipelineState& s, uint32_t texel, uint32_t diffuse) {
  using namespace pipeline_detail;
  const uint32_t f = s.textureFactor;
  const uint32_t c1 = Arg(s.colorArg1, texel, diffuse, f), c2 = Arg(s.colorArg2, texel, diffuse, f);
  const uint32_t a1 = Arg(s.alphaArg1, texel, diffuse, f), a2 = Arg(s.alphaArg2, texel, diffuse, f);
  uint32_t out = Op(s.alphaOp, a1, a2, diffuse, texel, diffuse, f, 24) << 24;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= Op(s.colorOp, c1, c2, diffuse, texel, diffuse, f, shift) << shift;
  return out;
}

// Whether texture stage 0 reads the texture at all (else its colour comes from
// the diffuse colour and the texture factor alone).
inline bool StageReadsTexture(const PipelineState& s) {
  auto reads = [](uint32_t op, uint32_t a1, uint32_t a2) {
    auto tex = [](uint32_t arg) { return (arg & 0xF) == D3DTA_TEXTURE; };
    switch (op) {
      case D3DTOP_DISABLE: return false;
      case D3DTOP_SELECTARG1: return tex(a1);
      case D3DTOP_SELECTARG2: return tex(a2);
      case D3DTOP_BLENDTEXTUREALPHA: return true;
      default: return tex(a1) || tex(a2);
    }
  };
  return reads(s.colorOp, s.colorArg1, s.colorArg2) || reads(s.alphaOp, s.alphaArg1, s.alphaArg2);
}

// Blend unit: shaded source over the destination's ARGB.
inline uint32_t BlendPixel(const PipelineState& s, uint32_t src, uint32_t dst) {
  using namespace pipeline_detail;
  if (!s.blend) return src;
  uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    uint32_t v = Channel(src, shift) * Factor(s.srcBlend, src, dst, shift) +
                 Channel(dst, shift) * Factor(s.destBlend, src, dst, shift);
    out |= std::min<uint32_t>(255, Div255(v)) << shift;
  }
  return out;
}

// SRCALPHA / INVSRCALPHA blending of two 32-bit pixels, two channels per 32-bit
// lane: exactly BlendPixel's div255(s * As + d * (255 - As)) per channel, using
// div255(x) == (x + 128 + ((x + 128) >> 8)) >> 8 for every x up to 255 * 255.
inline uint32_t BlendSrcAlpha(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24, ia = 255 - a;
  uint32_t rb = (src & 0xFF00FF) * a + (dst & 0xFF00FF) * ia + 0x800080;
  rb = ((rb + (rb >> 8 & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t ag = (src >> 8 & 0xFF00FF) * a + (dst >> 8 & 0xFF00FF) * ia + 0x800080;
  ag = (ag + (ag >> 8 & 0xFF00FF)) & 0xFF00FF00;
  return ag | rb;
}

}  // namespace plat
