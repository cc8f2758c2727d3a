#include "platform/video/d3d_raster.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/video/pixel_rows.h"

namespace plat {

namespace {

constexpr double kCoordLimit = 1 << 20;

// std::llround (halves away from zero): below 2^52, r +- 0.5 is exact in a double,
// so truncating it gives the same integer without the library call.
int64_t Round(double r) {
  if (!(std::fabs(r) < 4503599627370496.0)) return std::llround(r);
  return int64_t(r < 0 ? r - 0.5 : r + 0.5);
}
int64_t Fix4(float f) {
  double d = std::clamp(double(f), -kCoordLimit, kCoordLimit);
  return Round(d * 16);
}
int64_t FixTex(float u, int size) {
  double d = std::clamp(double(u), -kCoordLimit, kCoordLimit);
  return Round(d * size * 65536);
}
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
__int128 FloorDiv128(__int128 a, __int128 b) {
  __int128 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv16(int64_t a) { return -FloorDiv(-a, 16); }
int Wrap(int64_t t, int size) {
  if (t >= 0 && t < size) return int(t);
  int64_t r = t % size;
  return int(r < 0 ? r + size : r);
}

uint32_t Texel(const Surface* tex, int x, int y) {
  if (!tex) return 0xFF000000u;
  return tex->GetArgb(x, y);
}

void PutPixel(const PipelineState& s, Surface& target, int x, int y, uint32_t texel, uint32_t diffuse) {
  uint32_t src = ShadePixel(s, texel, diffuse);
  uint32_t dst = s.blend ? target.GetArgb(x, y) : 0;
  target.SetPixel(x, y, FromArgb(target.Format(), BlendPixel(s, src, dst)));
}

// Pixels [first, end) along one axis and their texels.
struct Axis {
  int first = 0, end = 0;
  std::vector<int> texel;
  bool contiguous = true;
};

// Fills a (its texel storage is reused from one quad to the next). The texel of
// pixel i is floor(N(i) / D) with N(i) = U0 * span + (16i - X0) * (U1 - U0) and
// D = span * 65536: one division for the first pixel, then N grows by a constant
// step, so quotient, remainder and wrapped texel advance without dividing.
void MakeAxis(Axis& a, int64_t X0, int64_t X1, int64_t U0, int64_t U1, int limit, int texSize) {
  a.first = a.end = 0;
  a.contiguous = true;
  if (X0 > X1) {
    std::swap(X0, X1);
    std::swap(U0, U1);
  }
  if (X0 == X1) return;
  a.first = int(std::max<int64_t>(0, CeilDiv16(X0)));
  a.end = int(std::min<int64_t>(limit, CeilDiv16(X1)));
  if (a.end <= a.first) {
    a.end = a.first;
    return;
  }
  const int n = a.end - a.first;
  a.texel.resize(size_t(n));
  int* out = a.texel.data();
  if (texSize <= 0) {
    std::fill_n(out, n, 0);
    a.contiguous = n == 1;
    return;
  }
  const int64_t span = X1 - X0, den = span * 65536;
  const int64_t num = U0 * span + (16 * int64_t(a.first) - X0) * (U1 - U0);
  const int64_t step = 16 * (U1 - U0);
  int64_t q = FloorDiv(num, den), r = num - q * den;
  const int64_t stepQ = step == den ? 1 : FloorDiv(step, den), stepR = step - stepQ * den;
  const int stepWrap = Wrap(stepQ, texSize);
  int t = Wrap(q, texSize);
  out[0] = t;
  for (int k = 1; k < n; ++k) {
    r += stepR;
    t += stepWrap;
    if (r >= den) {
      r -= den;
      ++t;
    }
    if (t >= texSize) t -= texSize;
    if (t != out[k - 1] + 1) a.contiguous = false;
    out[k] = t;
  }
}

bool IsTexArg(uint32_t arg) { return (arg & 0xF) == D3DTA_TEXTURE; }
bool IsDiffuseArg(uint32_t arg) { return (arg & 0xF) == D3DTA_DIFFUSE || (arg & 0xF) == D3DTA_CURRENT; }
bool PassesTexture(uint32_t op, uint32_t a1, uint32_t a2) {
  return (op == D3DTOP_SELECTARG1 && IsTexArg(a1)) || (op == D3DTOP_SELECTARG2 && IsTexArg(a2)) ||
         (op == D3DTOP_MODULATE && ((IsTexArg(a1) && IsDiffuseArg(a2)) || (IsDiffuseArg(a1) && IsTexArg(a2))));
}
bool Is32(PixelFormat f) { return f == PixelFormat::X8R8G8B8 || f == PixelFormat::A8R8G8B8; }

// The common case: a 32-bit texture drawn as it is (white diffuse), copied or
// blended by its alpha onto a 32-bit target. Same results as the general path.
bool FastQuad(const PipelineState& s, Surface& target, const Surface* tex, uint32_t diffuse,
              const Axis& cols, const Axis& rows) {
  if (!tex || diffuse != 0xFFFFFFFFu || !Is32(tex->Format()) || !Is32(target.Format())) return false;
  if (!PassesTexture(s.colorOp, s.colorArg1, s.colorArg2) || !PassesTexture(s.alphaOp, s.alphaArg1, s.alphaArg2))
    return false;
  if (s.blend && !(s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA)) return false;
  const uint32_t texOr = tex->Format() == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0;
  const uint32_t dstOr = target.Format() == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0;
  const int n = cols.end - cols.first;
  for (int i = rows.first; i < rows.end; ++i) {
    const uint32_t* srow = reinterpret_cast<const uint32_t*>(tex->Row(rows.texel[i - rows.first]));
    uint32_t* d = reinterpret_cast<uint32_t*>(target.Row(i)) + cols.first;
    const int* ct = cols.texel.data();
    if (cols.contiguous) {
      if (s.blend)
        BlendRowSrcAlpha32(d, srow + ct[0], n, texOr, dstOr);
      else
        CopyRowOr32(d, srow + ct[0], n, texOr | dstOr);
    } else if (!s.blend) {
      for (int j = 0; j < n; ++j) d[j] = srow[ct[j]] | texOr | dstOr;
    } else {
      // Sprites are mostly fully opaque or fully transparent: those pixels skip the blend.
      for (int j = 0; j < n; ++j) {
        const uint32_t t = srow[ct[j]] | texOr;
        const uint32_t a = t >> 24;
        if (a == 255)
          d[j] = t;
        else if (a != 0)
          d[j] = BlendSrcAlpha(t, d[j] | dstOr) | dstOr;
      }
    }
  }
  return true;
}

bool ReadsTexture(uint32_t op, uint32_t a1, uint32_t a2) {
  switch (op) {
    case D3DTOP_DISABLE: return false;
    case D3DTOP_SELECTARG1: return IsTexArg(a1);
    case D3DTOP_SELECTARG2: return IsTexArg(a2);
    case D3DTOP_BLENDTEXTUREALPHA: return true;
    default: return IsTexArg(a1) || IsTexArg(a2);
  }
}

// Shading that never reads the texture gives one colour for the whole quad (fills).
bool ConstantQuad(const PipelineState& s, Surface& target, uint32_t diffuse, const Axis& cols, const Axis& rows) {
  if (ReadsTexture(s.colorOp, s.colorArg1, s.colorArg2) || ReadsTexture(s.alphaOp, s.alphaArg1, s.alphaArg2))
    return false;
  const uint32_t c = ShadePixel(s, 0xFF000000u, diffuse);
  const bool alphaBlend = s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA;
  if (s.blend && alphaBlend && (c >> 24) == 0) return true;
  if (s.blend && !(alphaBlend && (c >> 24) == 255)) return false;
  const uint32_t v = FromArgb(target.Format(), c);
  FillRect(target, Rect{cols.first, rows.first, cols.end, rows.end}, v);
  return true;
}

bool TryQuad(const PipelineState& s, Surface& target, const Surface* tex, const D3DVertex* v) {
  if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[2].y || v[1].y != v[3].y) return false;
  if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[2].v || v[1].v != v[3].v) return false;
  const uint32_t diffuse = v[0].diffuse;
  if (v[1].diffuse != diffuse || v[2].diffuse != diffuse || v[3].diffuse != diffuse) return false;
  const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
  thread_local Axis cols, rows;
  MakeAxis(cols, Fix4(v[0].x), Fix4(v[2].x), FixTex(v[0].u, tw), FixTex(v[2].u, tw), target.Width(), tw);
  MakeAxis(rows, Fix4(v[0].y), Fix4(v[1].y), FixTex(v[0].v, th), FixTex(v[1].v, th), target.Height(), th);
  if (cols.end <= cols.first || rows.end <= rows.first) return true;
  if (FastQuad(s, target, tex, diffuse, cols, rows)) return true;
  if (ConstantQuad(s, target, diffuse, cols, rows)) return true;
  for (int i = rows.first; i < rows.end; ++i)
    for (int j = cols.first; j < cols.end; ++j)
      PutPixel(s, target, j, i, Texel(tex, cols.texel[j - cols.first], rows.texel[i - rows.first]), diffuse);
  return true;
}

struct FixVertex {
  int64_t x, y, u, v;
  uint32_t c;
};

void Triangle(const PipelineState& s, Surface& target, const Surface* tex, FixVertex a, FixVertex b, FixVertex c) {
  auto edge = [](const FixVertex& p, const FixVertex& q, int64_t px, int64_t py) {
    return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
  };
  int64_t area = edge(a, b, c.x, c.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  auto topLeft = [](const FixVertex& p, const FixVertex& q) {
    int64_t dx = q.x - p.x, dy = q.y - p.y;
    return dy < 0 || (dy == 0 && dx > 0);
  };
  const bool tlBC = topLeft(b, c), tlCA = topLeft(c, a), tlAB = topLeft(a, b);
  int64_t minx = std::max<int64_t>(0, CeilDiv16(std::min({a.x, b.x, c.x})));
  int64_t maxx = std::min<int64_t>(target.Width() - 1, FloorDiv(std::max({a.x, b.x, c.x}), 16));
  int64_t miny = std::max<int64_t>(0, CeilDiv16(std::min({a.y, b.y, c.y})));
  int64_t maxy = std::min<int64_t>(target.Height() - 1, FloorDiv(std::max({a.y, b.y, c.y}), 16));
  const int tw = tex ? tex->Width() : 1, th = tex ? tex->Height() : 1;
  for (int64_t y = miny; y <= maxy; ++y)
    for (int64_t x = minx; x <= maxx; ++x) {
      const int64_t px = 16 * x, py = 16 * y;
      int64_t w0 = edge(b, c, px, py), w1 = edge(c, a, px, py), w2 = edge(a, b, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tlBC) || (w1 == 0 && !tlCA) || (w2 == 0 && !tlAB)) continue;
      const __int128 den = __int128(area) * 65536;
      int64_t tu = int64_t(FloorDiv128(__int128(w0) * a.u + __int128(w1) * b.u + __int128(w2) * c.u, den));
      int64_t tv = int64_t(FloorDiv128(__int128(w0) * a.v + __int128(w1) * b.v + __int128(w2) * c.v, den));
      uint32_t diffuse = 0;
      for (int shift = 0; shift <= 24; shift += 8) {
        __int128 sum = __int128(w0) * (a.c >> shift & 0xFF) + __int128(w1) * (b.c >> shift & 0xFF) +
                       __int128(w2) * (c.c >> shift & 0xFF);
        diffuse |= uint32_t((sum + area / 2) / area) << shift;
      }
      PutPixel(s, target, int(x), int(y), Texel(tex, Wrap(tu, tw), Wrap(tv, th)), diffuse);
    }
}

}  // namespace

void RasterPrimitives(const PipelineState& s, Surface& target, const Surface* tex, D3DPRIMITIVETYPE type,
                      const D3DVertex* v, int count) {
  if (count <= 0 || !v) return;
  if (type == D3DPT_TRIANGLESTRIP && count == 2 && TryQuad(s, target, tex, v)) return;
  const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
  auto fix = [&](const D3DVertex& p) {
    return FixVertex{Fix4(p.x), Fix4(p.y), FixTex(p.u, tw), FixTex(p.v, th), p.diffuse};
  };
  for (int k = 0; k < count; ++k) {
    int i = type == D3DPT_TRIANGLESTRIP ? k : 3 * k;
    Triangle(s, target, tex, fix(v[i]), fix(v[i + 1]), fix(v[i + 2]));
  }
}

}  // namespace plat
