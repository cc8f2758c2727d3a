#include "platform/video/d3d_raster.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/video/d3d_span.h"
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

void PutPixel(const PipelineState& s, const Surface& target, const DrawRows& out, int x, int y, uint32_t texel,
              uint32_t diffuse) {
  uint32_t src = ShadePixel(s, texel, diffuse);
  uint32_t dst = s.blend ? target.GetArgb(x, y) : 0;
  out.SetPixel(x, y, FromArgb(target.Format(), BlendPixel(s, src, dst)));
}

// Pixels [first, end) along one axis and their texels.
struct Axis {
  int first = 0, end = 0;
  std::vector<int> texel;
  bool contiguous = true;
};

// The pixels a quad covers in its target.
Rect Bounds(const Axis& cols, const Axis& rows) { return Rect{cols.first, rows.first, cols.end, rows.end}; }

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

// Alpha of stage 0 as a scale of the texel's alpha: 255 when the texel's alpha
// passes as it is, the diffuse alpha m when it is modulated by it (div255(a * m)),
// -1 otherwise.
int AlphaScale(const PipelineState& s, uint32_t diffuse) {
  if (PassesTexture(s.alphaOp, s.alphaArg1, s.alphaArg2) && (s.alphaOp != D3DTOP_MODULATE || diffuse >> 24 == 255))
    return 255;
  if (s.alphaOp == D3DTOP_MODULATE && PassesTexture(s.alphaOp, s.alphaArg1, s.alphaArg2)) return int(diffuse >> 24);
  return -1;
}

// Whether the alpha of stage 0 reads the texture (else it is one value for the draw).
bool AlphaReadsTexture(const PipelineState& s) {
  PipelineState alphaOnly = s;
  alphaOnly.colorOp = D3DTOP_DISABLE;
  return StageReadsTexture(alphaOnly);
}

bool AlphaBlend(const PipelineState& s) {
  return s.blend && s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA;
}

// An A8R8G8B8 texture drawn as it is: white diffuse colour, the texel's own
// alpha, blended by it onto another 32-bit surface. When its alphas are all 0
// or 255 (a colour-keyed picture) the blend is a keyed copy.
bool DrawnAsIs(const PipelineState& s, const Surface& target, const Surface* tex, uint32_t diffuse) {
  return tex && tex != &target && (diffuse & 0xFFFFFFu) == 0xFFFFFFu && tex->Format() == PixelFormat::A8R8G8B8 &&
         Is32(target.Format()) && PassesTexture(s.colorOp, s.colorArg1, s.colorArg2) && AlphaScale(s, diffuse) == 255 &&
         AlphaBlend(s);
}

// The common case: a 32-bit texture drawn as it is (white diffuse colour), its
// alpha taken from the texel (perhaps scaled by the diffuse alpha) or one alpha
// for the whole quad (the texel's alpha replaced), copied or blended by that
// alpha onto a 32-bit target. Same results as the general path.
bool FastQuad(const PipelineState& s, Surface& target, const Surface* tex, uint32_t diffuse,
              const Axis& cols, const Axis& rows) {
  if (!tex || (diffuse & 0xFFFFFFu) != 0xFFFFFFu || !Is32(tex->Format()) || !Is32(target.Format())) return false;
  if (!PassesTexture(s.colorOp, s.colorArg1, s.colorArg2)) return false;
  // texOr forces the texel's alpha to 255 before it is scaled by mul.
  uint32_t texOr = tex->Format() == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0;
  int scale = AlphaScale(s, diffuse);
  if (scale < 0 && !AlphaReadsTexture(s)) {
    scale = int(ShadePixel(s, 0xFF000000u, diffuse) >> 24);
    texOr = 0xFF000000u;
  }
  if (scale < 0) return false;
  if (s.blend && !(s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA)) return false;
  if (!s.blend && scale != 255) return false;
  const uint32_t mul = uint32_t(scale);
  const uint32_t dstOr = target.Format() == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0;
  const int n = cols.end - cols.first;
  // A colour-keyed texture drawn as it is: its blend is a keyed copy.
  const bool keyed = DrawnAsIs(s, target, tex, diffuse) && tex->AlphaIsKey();
  const DrawRows out = target.RowsFor(Bounds(cols, rows));
  for (int i = rows.first; i < rows.end; ++i) {
    const uint32_t* srow = reinterpret_cast<const uint32_t*>(tex->Row(rows.texel[i - rows.first]));
    uint32_t* d = reinterpret_cast<uint32_t*>(out.Row(i)) + cols.first;
    const int* ct = cols.texel.data();
    if (cols.contiguous) {
      if (s.blend && mul == 255 && texOr)  // every texel opaque: the blend stores it
        CopyRowOr32(d, srow + ct[0], n, texOr);
      else if (keyed)
        KeyAlphaRow32(d, srow + ct[0], n, dstOr);
      else if (s.blend && (mul != 255 || dstOr))  // X8R8G8B8: clear texels set the alpha too
        BlendRowSrcAlphaScaled32(d, srow + ct[0], n, texOr, dstOr, mul);
      else if (s.blend)
        BlendRowSrcAlpha32(d, srow + ct[0], n, texOr, dstOr);
      else
        CopyRowOr32(d, srow + ct[0], n, texOr | dstOr);
    } else if (!s.blend) {
      for (int j = 0; j < n; ++j) d[j] = srow[ct[j]] | texOr | dstOr;
    } else if (keyed) {
      for (int j = 0; j < n; ++j) d[j] = srow[ct[j]] >> 31 ? srow[ct[j]] : d[j] | dstOr;
    } else {
      // Sprites are mostly fully opaque or fully transparent: those pixels skip the blend.
      for (int j = 0; j < n; ++j) {
        uint32_t t = srow[ct[j]] | texOr;
        uint32_t a = t >> 24;
        if (mul != 255) {
          a = Div255(a * mul);
          t = (t & 0xFFFFFFu) | a << 24;
        }
        if (a == 255)
          d[j] = t;
        else if (a != 0)
          d[j] = BlendSrcAlpha(t, d[j] | dstOr) | dstOr;
        else
          d[j] |= dstOr;
      }
    }
  }
  return true;
}

// Shading that never reads the texture gives one colour for the whole quad (fills).
bool ConstantQuad(const PipelineState& s, Surface& target, uint32_t diffuse, const Axis& cols, const Axis& rows) {
  if (StageReadsTexture(s)) return false;
  const uint32_t c = ShadePixel(s, 0xFF000000u, diffuse);
  const bool alphaBlend = s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA;
  if (s.blend && alphaBlend && (c >> 24) == 0) return true;
  if (s.blend && !(alphaBlend && (c >> 24) == 255)) return false;
  const uint32_t v = FromArgb(target.Format(), c);
  FillRect(target, Bounds(cols, rows), v);
  return true;
}

// The quad's pixels through the pipeline: row by row in spans, or pixel by pixel
// when the texture is the target itself (each pixel then reads the texels as the
// pixels before it in the row left them).
void GeneralQuad(const PipelineState& s, Surface& target, const Surface* tex, uint32_t diffuse, const Axis& cols,
                 const Axis& rows) {
  if (tex == &target) {
    const DrawRows out = target.RowsFor(Bounds(cols, rows));
    for (int i = rows.first; i < rows.end; ++i)
      for (int j = cols.first; j < cols.end; ++j)
        PutPixel(s, target, out, j, i, Texel(tex, cols.texel[j - cols.first], rows.texel[i - rows.first]), diffuse);
    return;
  }
  SpanShader shader(s, target, Bounds(cols, rows), true, diffuse);
  const TexelReader reader(tex);
  uint32_t texels[SpanShader::kMaxSpan];
  for (int i = rows.first; i < rows.end; ++i)
    for (int j = cols.first; j < cols.end; j += SpanShader::kMaxSpan) {
      const int n = std::min(SpanShader::kMaxSpan, cols.end - j);
      if (shader.NeedsTexels())
        reader.ReadRow(rows.texel[i - rows.first], &cols.texel[j - cols.first], n, cols.contiguous, texels);
      shader.Run(i, j, texels, nullptr, n);
    }
}

// The columns and rows of an axis-aligned quad of one diffuse colour (a 4-vertex
// strip); false for any other strip. The axes' storage is reused from one quad
// to the next.
bool QuadAxes(const Surface& target, const Surface* tex, const D3DVertex* v, Axis*& cols, Axis*& rows,
              uint32_t& diffuse) {
  if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[2].y || v[1].y != v[3].y) return false;
  if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[2].v || v[1].v != v[3].v) return false;
  diffuse = v[0].diffuse;
  if (v[1].diffuse != diffuse || v[2].diffuse != diffuse || v[3].diffuse != diffuse) return false;
  const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
  thread_local Axis c, r;
  MakeAxis(c, Fix4(v[0].x), Fix4(v[2].x), FixTex(v[0].u, tw), FixTex(v[2].u, tw), target.Width(), tw);
  MakeAxis(r, Fix4(v[0].y), Fix4(v[1].y), FixTex(v[0].v, th), FixTex(v[1].v, th), target.Height(), th);
  cols = &c, rows = &r;
  return true;
}

bool TryQuad(const PipelineState& s, Surface& target, const Surface* tex, const D3DVertex* v) {
  Axis *pc, *pr;
  uint32_t diffuse;
  if (!QuadAxes(target, tex, v, pc, pr, diffuse)) return false;
  const Axis &cols = *pc, &rows = *pr;
  if (cols.end <= cols.first || rows.end <= rows.first) return true;
  if (FastQuad(s, target, tex, diffuse, cols, rows)) return true;
  if (ConstantQuad(s, target, diffuse, cols, rows)) return true;
  GeneralQuad(s, target, tex, diffuse, cols, rows);
  return true;
}

struct FixVertex {
  int64_t x, y, u, v;
  uint32_t c;
};

// A triangle ready to draw: counter-clockwise (b and c swapped if need be), its
// doubled area, which edges are top or left ones, and its pixel bounds in the target.
struct TriangleSetup {
  FixVertex a, b, c;
  int64_t area;
  bool tlBC, tlCA, tlAB;
  int64_t minx, maxx, miny, maxy;

  static int64_t Edge(const FixVertex& p, const FixVertex& q, int64_t px, int64_t py) {
    return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
  }
  static bool TopLeft(const FixVertex& p, const FixVertex& q) {
    const int64_t dx = q.x - p.x, dy = q.y - p.y;
    return dy < 0 || (dy == 0 && dx > 0);
  }
  // False for a triangle without area.
  bool Init(const Surface& target, FixVertex pa, FixVertex pb, FixVertex pc) {
    a = pa, b = pb, c = pc;
    area = Edge(a, b, c.x, c.y);
    if (area == 0) return false;
    if (area < 0) {
      std::swap(b, c);
      area = -area;
    }
    tlBC = TopLeft(b, c), tlCA = TopLeft(c, a), tlAB = TopLeft(a, b);
    minx = std::max<int64_t>(0, CeilDiv16(std::min({a.x, b.x, c.x})));
    maxx = std::min<int64_t>(target.Width() - 1, FloorDiv(std::max({a.x, b.x, c.x}), 16));
    miny = std::max<int64_t>(0, CeilDiv16(std::min({a.y, b.y, c.y})));
    maxy = std::min<int64_t>(target.Height() - 1, FloorDiv(std::max({a.y, b.y, c.y}), 16));
    return true;
  }
  bool Empty() const { return minx > maxx || miny > maxy; }
  // The pixels of the target the triangle may cover (not empty).
  Rect Bounds() const { return Rect{int(minx), int(miny), int(maxx) + 1, int(maxy) + 1}; }
};

// Pixel by pixel: every pixel of the bounds tested and interpolated on its own.
void TrianglePerPixel(const PipelineState& s, Surface& target, const Surface* tex, const TriangleSetup& t) {
  const FixVertex &a = t.a, &b = t.b, &c = t.c;
  const int64_t area = t.area;
  const int tw = tex ? tex->Width() : 1, th = tex ? tex->Height() : 1;
  if (t.Empty()) return;
  const DrawRows out = target.RowsFor(t.Bounds());
  for (int64_t y = t.miny; y <= t.maxy; ++y)
    for (int64_t x = t.minx; x <= t.maxx; ++x) {
      const int64_t px = 16 * x, py = 16 * y;
      int64_t w0 = t.Edge(b, c, px, py), w1 = t.Edge(c, a, px, py), w2 = t.Edge(a, b, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !t.tlBC) || (w1 == 0 && !t.tlCA) || (w2 == 0 && !t.tlAB)) continue;
      const __int128 den = __int128(area) * 65536;
      int64_t tu = int64_t(FloorDiv128(__int128(w0) * a.u + __int128(w1) * b.u + __int128(w2) * c.u, den));
      int64_t tv = int64_t(FloorDiv128(__int128(w0) * a.v + __int128(w1) * b.v + __int128(w2) * c.v, den));
      uint32_t diffuse = 0;
      for (int shift = 0; shift <= 24; shift += 8) {
        __int128 sum = __int128(w0) * (a.c >> shift & 0xFF) + __int128(w1) * (b.c >> shift & 0xFF) +
                       __int128(w2) * (c.c >> shift & 0xFF);
        diffuse |= uint32_t((sum + area / 2) / area) << shift;
      }
      PutPixel(s, target, out, int(x), int(y), Texel(tex, Wrap(tu, tw), Wrap(tv, th)), diffuse);
    }
}

int WrapWide(__int128 t, int size) {
  const int r = t >= INT64_MIN && t <= INT64_MAX ? int(int64_t(t) % size) : int(t % size);
  return r < 0 ? r + size : r;
}

// floor(N / den) as a wrapped texel while N grows by a constant step from one pixel
// to the next: quotient and remainder advance without dividing. I holds the
// remainder (int64_t when den leaves room for a step, else __int128).
template <class I>
struct TexelStepper {
  I r, stepR, den;
  int t, stepWrap, size;

  // stepQ: floor(step / d), the same for every row of a triangle.
  TexelStepper(__int128 n, __int128 step, __int128 stepQ, __int128 d, int sz) : den(I(d)), size(sz) {
    const __int128 q = FloorDiv128(n, d);
    r = I(n - q * d), stepR = I(step - stepQ * d);
    t = WrapWide(q, sz), stepWrap = WrapWide(stepQ, sz);
  }
  void Next() {
    r += stepR;
    t += stepWrap;
    if (r >= den) {
      r -= den;
      ++t;
    }
    if (t >= size) t -= size;
  }
};

// One channel of the diffuse colour: (sum(w_k * c_k) + area / 2) / area, the sum
// never negative inside the triangle.
struct ChannelStepper {
  int64_t q, r, stepQ, stepR, den;
  ChannelStepper(int64_t n, int64_t step, int64_t d) : den(d) {
    q = n / d, r = n % d;
    stepQ = FloorDiv(step, d), stepR = step - stepQ * d;
  }
  void Next() {
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
};

// Row by row: the edge functions are linear along a row, so the covered pixels of a
// row are one run found by dividing, and the attributes step from pixel to pixel.
template <class I>
void TriangleSpans(const PipelineState& s, Surface& target, const Surface* tex, const TriangleSetup& t) {
  const FixVertex &a = t.a, &b = t.b, &c = t.c;
  const int tw = tex ? tex->Width() : 1, th = tex ? tex->Height() : 1;
  const bool uniform = a.c == b.c && b.c == c.c;
  if (t.Empty()) return;
  SpanShader shader(s, target, t.Bounds(), uniform, a.c);
  const TexelReader reader(tex);
  // Per edge: its start vertex pair, the change of its function from one pixel to
  // the next in a row, and the least value a covered pixel has.
  const FixVertex* ends[3][2] = {{&b, &c}, {&c, &a}, {&a, &b}};
  const int64_t stepW[3] = {-16 * (c.y - b.y), -16 * (a.y - c.y), -16 * (b.y - a.y)};
  const int64_t least[3] = {t.tlBC ? 0 : 1, t.tlCA ? 0 : 1, t.tlAB ? 0 : 1};
  const __int128 den = __int128(t.area) * 65536;
  const __int128 stepU = __int128(stepW[0]) * a.u + __int128(stepW[1]) * b.u + __int128(stepW[2]) * c.u;
  const __int128 stepV = __int128(stepW[0]) * a.v + __int128(stepW[1]) * b.v + __int128(stepW[2]) * c.v;
  const __int128 stepQU = FloorDiv128(stepU, den), stepQV = FloorDiv128(stepV, den);
  uint32_t texels[SpanShader::kMaxSpan], diffuse[SpanShader::kMaxSpan];
  for (int64_t y = t.miny; y <= t.maxy; ++y) {
    int64_t w[3];
    int64_t lo = t.minx, hi = t.maxx;
    for (int k = 0; k < 3; ++k) {
      w[k] = t.Edge(*ends[k][0], *ends[k][1], 16 * t.minx, 16 * y);
      // Pixels minx + d with w + d * step >= least.
      const int64_t need = least[k] - w[k];
      if (stepW[k] == 0) {
        if (need > 0) lo = hi + 1;
      } else if (stepW[k] > 0) {
        lo = std::max(lo, t.minx + std::max<int64_t>(0, -FloorDiv(-need, stepW[k])));
      } else {
        if (need > 0) lo = hi + 1;
        else hi = std::min(hi, t.minx + FloorDiv(-need, -stepW[k]));
      }
    }
    if (lo > hi) continue;
    const int64_t d = lo - t.minx;
    for (int k = 0; k < 3; ++k) w[k] += d * stepW[k];
    std::optional<TexelStepper<I>> su, sv;
    if (shader.NeedsTexels()) {
      su.emplace(__int128(w[0]) * a.u + __int128(w[1]) * b.u + __int128(w[2]) * c.u, stepU, stepQU, den, tw);
      sv.emplace(__int128(w[0]) * a.v + __int128(w[1]) * b.v + __int128(w[2]) * c.v, stepV, stepQV, den, th);
    }
    std::optional<ChannelStepper> ch[4];
    if (!uniform)
      for (int k = 0; k < 4; ++k) {
        const int shift = 8 * k;
        const int64_t ca = a.c >> shift & 0xFF, cb = b.c >> shift & 0xFF, cc = c.c >> shift & 0xFF;
        ch[k].emplace(w[0] * ca + w[1] * cb + w[2] * cc + t.area / 2,
                      stepW[0] * ca + stepW[1] * cb + stepW[2] * cc, t.area);
      }
    for (int64_t x = lo; x <= hi; x += SpanShader::kMaxSpan) {
      const int n = int(std::min<int64_t>(SpanShader::kMaxSpan, hi + 1 - x));
      if (su) {
        int tx = su->t, ty = sv->t;
        reader.ReadSteps(tx, ty, n, texels, [&](int& u, int& v) {
          su->Next();
          sv->Next();
          u = su->t, v = sv->t;
        });
      }
      if (!uniform)
        for (int j = 0; j < n; ++j) {
          diffuse[j] = uint32_t(ch[0]->q | ch[1]->q << 8 | ch[2]->q << 16 | ch[3]->q << 24);
          for (auto& c4 : ch) c4->Next();
        }
      shader.Run(int(y), int(x), texels, uniform ? nullptr : diffuse, n);
    }
  }
}

void Triangle(const PipelineState& s, Surface& target, const Surface* tex, FixVertex a, FixVertex b, FixVertex c) {
  TriangleSetup t;
  if (!t.Init(target, a, b, c)) return;
  if (tex == &target)
    TrianglePerPixel(s, target, tex, t);
  else if (t.area < (int64_t(1) << 46))  // den = area * 65536 leaves int64_t room for a step
    TriangleSpans<int64_t>(s, target, tex, t);
  else
    TriangleSpans<__int128>(s, target, tex, t);
}

template <class Draw>
void ForEachTriangle(const Surface* tex, D3DPRIMITIVETYPE type, const D3DVertex* v, int count, Draw&& draw) {
  const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
  auto fix = [&](const D3DVertex& p) {
    return FixVertex{Fix4(p.x), Fix4(p.y), FixTex(p.u, tw), FixTex(p.v, th), p.diffuse};
  };
  for (int k = 0; k < count; ++k) {
    int i = type == D3DPT_TRIANGLESTRIP ? k : 3 * k;
    draw(fix(v[i]), fix(v[i + 1]), fix(v[i + 2]));
  }
}

}  // namespace

void RasterPrimitives(const PipelineState& s, Surface& target, const Surface* tex, D3DPRIMITIVETYPE type,
                      const D3DVertex* v, int count) {
  if (count <= 0 || !v) return;
  if (type == D3DPT_TRIANGLESTRIP && count == 2 && TryQuad(s, target, tex, v)) return;
  ForEachTriangle(tex, type, v, count, [&](const FixVertex& a, const FixVertex& b, const FixVertex& c) {
    Triangle(s, target, tex, a, b, c);
  });
}

bool RasterKeyedOnFill(const PipelineState& s, Surface& target, const Surface* tex, D3DPRIMITIVETYPE type,
                       const D3DVertex* v, int count, const Rect& rect, uint32_t value) {
  if (type != D3DPT_TRIANGLESTRIP || count != 2 || !v) return false;
  Axis *pc, *pr;
  uint32_t diffuse;
  // Only once the texture is known to be keyed: asking here as well would scan
  // a texture that changes every frame on its first draw.
  if (!QuadAxes(target, tex, v, pc, pr, diffuse) || !DrawnAsIs(s, target, tex, diffuse) || !tex->AlphaKnownKey())
    return false;
  const Axis &cols = *pc, &rows = *pr;
  const Rect b = Bounds(cols, rows);
  const Rect fill{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, target.Width()),
                  std::min(rect.bottom, target.Height())};
  if (b.Width() <= 0 || b.Height() <= 0 || fill.left != b.left || fill.top != b.top || fill.right != b.right ||
      fill.bottom != b.bottom)
    return false;
  // The fill's value where a clear texel leaves it (with the alpha an X8R8G8B8
  // target's keyed copy gives it).
  const uint32_t under = value | (target.Format() == PixelFormat::X8R8G8B8 ? 0xFF000000u : 0);
  const int n = cols.end - cols.first;
  const int* ct = cols.texel.data();
  const DrawRows out = target.RowsFor(b);
  for (int i = rows.first; i < rows.end; ++i) {
    const uint32_t* srow = reinterpret_cast<const uint32_t*>(tex->Row(rows.texel[i - rows.first]));
    uint32_t* d = reinterpret_cast<uint32_t*>(out.Row(i)) + cols.first;
    if (cols.contiguous)
      KeyAlphaFillRow32(d, srow + ct[0], n, under);
    else
      for (int j = 0; j < n; ++j) d[j] = srow[ct[j]] >> 31 ? srow[ct[j]] : under;
  }
  return true;
}

void RasterPrimitivesPerPixel(const PipelineState& s, Surface& target, const Surface* tex, D3DPRIMITIVETYPE type,
                              const D3DVertex* v, int count) {
  if (count <= 0 || !v) return;
  ForEachTriangle(tex, type, v, count, [&](const FixVertex& a, const FixVertex& b, const FixVertex& c) {
    TriangleSetup t;
    if (t.Init(target, a, b, c)) TrianglePerPixel(s, target, tex, t);
  });
}

}  // namespace plat
