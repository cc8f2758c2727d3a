// The fast paths of the video layer give the pixels of the plain, general paths:
// row kernels against their plain loops, axis-aligned quads against the per-pixel
// pipeline and the triangle rasteriser, DirectDraw-style stretches and fills against
// their formulas, recycled present frames against fresh ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "platform/video/d3d_raster.h"
#include "platform/video/ddraw_blit.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/presenter.h"
#include "support/pipeline_states.h"

using namespace plat;
using testing_support::FastState;
using testing_support::GeneralState;

namespace {

constexpr uint32_t kAlphas[] = {0, 1, 127, 128, 254, 255};

// Texels in groups of four and eight, each group all clear, all opaque, clear or
// opaque (a colour-keyed sprite) or any of kAlphas, so every branch of the kernels runs.
std::vector<uint32_t> Texels(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n;) {
    const size_t group = rng() % 2 ? 4 : 8;
    const unsigned kind = rng() % 4;
    for (size_t k = 0; k < group && i < n; ++k, ++i) {
      uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? (rng() % 2) * 255 : kAlphas[rng() % 6];
      v[i] = a << 24 | (rng() & 0xFFFFFF);
    }
  }
  return v;
}

std::vector<uint32_t> Random(std::mt19937& rng, size_t n) {
  std::vector<uint32_t> v(n);
  for (uint32_t& x : v) x = rng();
  return v;
}

}  // namespace

TEST(VideoRowKernels, AgreeWithThePlainLoops) {
  std::mt19937 rng(1);
  const int sizes[] = {0, 1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 100};
  const uint32_t ors[] = {0, 0xFF000000u};
  for (int n : sizes)
    for (int offset = 0; offset < 4; ++offset) {  // unaligned starts
      SCOPED_TRACE(testing::Message() << "n=" << n << " offset=" << offset);
      const size_t len = size_t(n + offset);
      const std::vector<uint32_t> src = Texels(rng, len), dst = Random(rng, len);
      for (uint32_t texOr : ors)
        for (uint32_t dstOr : ors) {
          std::vector<uint32_t> want = dst, got = dst;
          scalar::BlendRowSrcAlpha32(want.data() + offset, src.data() + offset, n, texOr, dstOr);
          BlendRowSrcAlpha32(got.data() + offset, src.data() + offset, n, texOr, dstOr);
          EXPECT_EQ(got, want) << "blend " << texOr << " " << dstOr;
#ifdef __SSE2__
          got = dst;
          sse2::BlendRowSrcAlpha32(got.data() + offset, src.data() + offset, n, texOr, dstOr);
          EXPECT_EQ(got, want) << "sse2 blend " << texOr << " " << dstOr;
#endif
          // The alpha scaled by a diffuse alpha, and one colour over the row.
          for (uint32_t mul : kAlphas) {
            want = got = dst;
            scalar::BlendRowSrcAlphaScaled32(want.data() + offset, src.data() + offset, n, texOr, dstOr, mul);
            BlendRowSrcAlphaScaled32(got.data() + offset, src.data() + offset, n, texOr, dstOr, mul);
            EXPECT_EQ(got, want) << "scaled blend " << mul;
#ifdef __SSE2__
            got = dst;
            sse2::BlendRowSrcAlphaScaled32(got.data() + offset, src.data() + offset, n, texOr, dstOr, mul);
            EXPECT_EQ(got, want) << "sse2 scaled blend " << mul;
#endif
            const uint32_t c = mul << 24 | (src.empty() ? 0x123456u : src[0] & 0xFFFFFFu);
            want = got = dst;
            scalar::BlendRowConst32(want.data() + offset, n, c, dstOr);
            BlendRowConst32(got.data() + offset, n, c, dstOr);
            EXPECT_EQ(got, want) << "colour blend " << c;
          }
          want = got = dst;
          scalar::CopyRowOr32(want.data() + offset, src.data() + offset, n, texOr);
          CopyRowOr32(got.data() + offset, src.data() + offset, n, texOr);
          EXPECT_EQ(got, want) << "copy " << texOr;
        }
      // Colour keys at every width, the key taken from the source so that it occurs.
      std::vector<uint32_t> keyed = src;
      for (uint32_t& p : keyed)
        if (rng() % 3 == 0) p = 0x00FF00FFu;
      std::vector<uint32_t> want = dst, got = dst;
      scalar::KeyRow32(want.data() + offset, keyed.data() + offset, n, 0x00FF00FFu);
      KeyRow32(got.data() + offset, keyed.data() + offset, n, 0x00FF00FFu);
      EXPECT_EQ(got, want) << "key32";
      std::vector<uint16_t> s16(len), d16(len);
      std::vector<uint8_t> s8(len), d8(len);
      for (size_t i = 0; i < len; ++i) {
        s16[i] = rng() % 3 ? uint16_t(rng()) : 0xF81F;
        s8[i] = rng() % 3 ? uint8_t(rng()) : 7;
        d16[i] = uint16_t(rng());
        d8[i] = uint8_t(rng());
      }
      std::vector<uint16_t> w16 = d16, g16 = d16;
      scalar::KeyRow16(w16.data() + offset, s16.data() + offset, n, 0xF81F);
      KeyRow16(g16.data() + offset, s16.data() + offset, n, 0xF81F);
      EXPECT_EQ(g16, w16) << "key16";
      std::vector<uint8_t> w8 = d8, g8 = d8;
      scalar::KeyRow8(w8.data() + offset, s8.data() + offset, n, 7);
      KeyRow8(g8.data() + offset, s8.data() + offset, n, 7);
      EXPECT_EQ(g8, w8) << "key8";
      // Fills (one value with equal bytes, one without) and the present's conversion.
      for (uint32_t v : {0x12345678u, 0x5A5A5A5Au}) {
        want = got = dst;
        std::fill_n(want.begin() + offset, n, v);
        FillRow32(got.data() + offset, n, v);
        EXPECT_EQ(got, want) << "fill32 " << v;
        w16 = g16 = d16;
        std::fill_n(w16.begin() + offset, n, uint16_t(v));
        FillRow16(g16.data() + offset, n, uint16_t(v));
        EXPECT_EQ(g16, w16) << "fill16 " << v;
      }
      want = got = dst;
      scalar::XrgbRow32(want.data() + offset, src.data() + offset, n);
      XrgbRow32(got.data() + offset, src.data() + offset, n);
      EXPECT_EQ(got, want) << "xrgb";
      // The keyed copy of texels that are clear or opaque is their blend.
      std::vector<uint32_t> key = src;
      for (uint32_t& p : key) p = (p >> 24 >= 128 ? 0xFF000000u : 0) | (p & 0xFFFFFFu);
      EXPECT_TRUE(AlphaIsKeyRow32(key.data() + offset, n));
      for (uint32_t dstOr : ors) {
        want = got = dst;
        scalar::BlendRowSrcAlphaScaled32(want.data() + offset, key.data() + offset, n, 0, dstOr, 255);
        KeyAlphaRow32(got.data() + offset, key.data() + offset, n, dstOr);
        EXPECT_EQ(got, want) << "keyed copy " << dstOr;
        got = dst;
        scalar::KeyAlphaRow32(got.data() + offset, key.data() + offset, n, dstOr);
        EXPECT_EQ(got, want) << "plain keyed copy " << dstOr;
        // Onto a row filled first: the fill and then the keyed copy, in one pass.
        const uint32_t fill = 0x00563412u | dstOr;
        want = got = dst;
        std::fill_n(want.begin() + offset, n, fill);
        scalar::BlendRowSrcAlphaScaled32(want.data() + offset, key.data() + offset, n, 0, dstOr, 255);
        KeyAlphaFillRow32(got.data() + offset, key.data() + offset, n, fill);
        EXPECT_EQ(got, want) << "keyed copy onto a fill " << dstOr;
        got = dst;
        scalar::KeyAlphaFillRow32(got.data() + offset, key.data() + offset, n, fill);
        EXPECT_EQ(got, want) << "plain keyed copy onto a fill " << dstOr;
      }
      for (uint32_t a : kAlphas)
        if (n > 0 && a != 0 && a != 255) {
          key[size_t(offset + n - 1)] = a << 24;
          EXPECT_FALSE(AlphaIsKeyRow32(key.data() + offset, n)) << "alpha " << a;
        }
    }
}

TEST(VideoRowKernels, ARowDrawnOntoItselfActsLikeTheForwardLoop) {
  // A texture drawn onto itself a few pixels to the right: each pixel reads what the
  // loop just wrote, at every distance below and above the vector widths.
  std::mt19937 rng(2);
  const std::vector<uint32_t> base = Texels(rng, 64);
  for (int shift = 1; shift <= 9; ++shift) {
    SCOPED_TRACE(shift);
    std::vector<uint32_t> want = base, got = base;
    scalar::BlendRowSrcAlpha32(want.data() + shift, want.data(), 40, 0, 0);
    BlendRowSrcAlpha32(got.data() + shift, got.data(), 40, 0, 0);
    EXPECT_EQ(got, want) << "blend";
    want = got = base;
    scalar::CopyRowOr32(want.data() + shift, want.data(), 40, 0xFF000000u);
    CopyRowOr32(got.data() + shift, got.data(), 40, 0xFF000000u);
    EXPECT_EQ(got, want) << "copy";
    want = got = base;
    scalar::CopyRowOr32(want.data() + shift, want.data(), 40, 0);
    CopyRowOr32(got.data() + shift, got.data(), 40, 0);
    EXPECT_EQ(got, want) << "plain copy";
  }
}

namespace {

D3DVertex V(float x, float y, float u, float v) { return {x, y, 0, 1, 0xFFFFFFFF, u, v}; }

Surface RandomSurface(std::mt19937& rng, int w, int h, PixelFormat f) {
  Surface s(w, h, f);
  const std::vector<uint32_t> px = Texels(rng, size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, FromArgb(f, px[size_t(y) * w + x]));
  return s;
}

bool SamePixels(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width() * a.Bpp(), b.Row(y))) return false;
  return true;
}

}  // namespace

namespace {

// Quads on a 40x24 target from a 24x16 texture: destination x, y, w, h and
// source x, y, w, h.
struct AxisQuad {
  float x, y, w, h, sx, sy, sw, sh;
};
constexpr AxisQuad kAxisQuads[] = {
    {3, 2, 21, 9, 0, 0, 21, 9},         // copy inside, odd width
    {-5, 1, 20, 6, 2, 3, 20, 6},        // clipped at the left
    {2, -4, 12, 10, 1, 0, 12, 10},      // clipped at the top
    {30, 3, 12, 5, 0, 0, 12, 5},        // clipped at the right
    {1, 16, 9, 9, 4, 4, 9, 9},          // clipped at the bottom
    {0, 0, 36, 20, 0, 0, 18, 10},       // doubled
    {4, 2, 11, 7, 3, 1, 23, 13},        // shrunk by an odd ratio
    {5, 5, 16, 8, 16, 8, -16, -8},      // mirrored both ways
    {2.25f, 1.5f, 13, 6, 0, 0, 13, 6},  // between pixel centres
    {1, 1, 30, 4, 20, 0, 30, 4},        // wraps around the texture
};
constexpr int kTexW = 24, kTexH = 16;

// The quad's strip of four vertices.
std::array<D3DVertex, 4> Quad(const AxisQuad& c) {
  const float tw = kTexW, th = kTexH;
  return {V(c.x - .5f, c.y - .5f, c.sx / tw, c.sy / th), V(c.x - .5f, c.y + c.h - .5f, c.sx / tw, (c.sy + c.sh) / th),
          V(c.x + c.w - .5f, c.y - .5f, (c.sx + c.sw) / tw, c.sy / th),
          V(c.x + c.w - .5f, c.y + c.h - .5f, (c.sx + c.sw) / tw, (c.sy + c.sh) / th)};
}

}  // namespace

TEST(VideoFastQuads, MatchThePerPixelPipelineAndTheTriangles) {
  // The fast quad path against the per-pixel pipeline and against a triangle
  // list, which goes through the general rasteriser.
  std::mt19937 rng(3);
  const PixelFormat formats[] = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8};
  for (const AxisQuad& c : kAxisQuads)
    for (PixelFormat tf : formats)
      for (PixelFormat gf : formats)
        for (bool blend : {false, true}) {
          SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " blend " << blend
                                          << " tex " << FormatName(tf) << " target " << FormatName(gf));
          const Surface tex = RandomSurface(rng, kTexW, kTexH, tf);
          const Surface target = RandomSurface(rng, 40, 24, gf);
          const std::array<D3DVertex, 4> q = Quad(c);
          const D3DVertex list[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
          Surface a = target, b = target, t = target;
          RasterPrimitives(FastState(blend), a, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
          RasterPrimitives(GeneralState(blend), b, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
          RasterPrimitives(FastState(blend), t, &tex, D3DPT_TRIANGLELIST, list, 2);
          EXPECT_FALSE(SamePixels(a, target));  // the quad drew something
          EXPECT_TRUE(SamePixels(a, b)) << "fast quad against the per-pixel pipeline";
          EXPECT_TRUE(SamePixels(a, t)) << "fast quad against the triangles";
        }
}

TEST(VideoFastQuads, KeyedTexturesCopyTheBlendsPixels) {
  // A texture whose alphas are only 0 and 255 is blended as a keyed copy from
  // its second draw on; the pixels are the blend's. One half-clear texel, or
  // a texel written since, brings the blend back.
  std::mt19937 rng(5);
  const PixelFormat formats[] = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8};
  for (const AxisQuad& c : kAxisQuads)
    for (PixelFormat gf : formats)
      for (int half : {0, 1, 2}) {  // 1: a half-clear texel from the start; 2: written after the key was known
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " target "
                                        << FormatName(gf) << " half " << half);
        Surface tex(kTexW, kTexH, PixelFormat::A8R8G8B8);
        for (int y = 0; y < kTexH; ++y)
          for (int x = 0; x < kTexW; ++x) tex.SetPixel(x, y, (rng() % 3 ? 0xFF000000u : 0) | (rng() & 0xFFFFFFu));
        const uint32_t halfTexel = 0x80204060u;
        if (half == 1) tex.SetPixel(int(c.sx) % kTexW, int(c.sy) % kTexH, halfTexel);
        const Surface target = RandomSurface(rng, 40, 24, gf);
        const std::array<D3DVertex, 4> q = Quad(c);
        Surface first = target, second = target, want = target;
        RasterPrimitives(FastState(true), first, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
        RasterPrimitives(FastState(true), second, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
        EXPECT_EQ(tex.AlphaIsKey(), half != 1);
        if (half == 2) {
          tex.SetPixel(int(c.sx) % kTexW, int(c.sy) % kTexH, halfTexel);
          first = second = target;
          RasterPrimitives(FastState(true), first, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
          RasterPrimitives(FastState(true), second, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
          EXPECT_FALSE(tex.AlphaIsKey());
        }
        RasterPrimitives(GeneralState(true), want, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
        EXPECT_FALSE(SamePixels(second, target));  // the quad drew something
        EXPECT_TRUE(SamePixels(first, want)) << "the first draw, blended";
        EXPECT_TRUE(SamePixels(second, want)) << "the second draw against the per-pixel blend";
      }
}

TEST(VideoFastQuads, AKeyedCopyOntoAFillIsTheFillThenTheDraw) {
  // A keyed texture drawn as it is onto exactly the rectangle just filled takes
  // one pass, with the pixels of the fill and then the per-pixel blend; every
  // other draw is refused and leaves the target as it was.
  // kNotYetKnown: the texture's alphas not yet worked out (it is not scanned for this draw).
  enum Kind { kKeyed, kNotYetKnown, kHalfTexel, kXrgbTexture, kFade, kTinted, kNoBlend, kRectTooWide };
  const Kind kinds[] = {kKeyed, kNotYetKnown, kHalfTexel, kXrgbTexture, kFade, kTinted, kNoBlend, kRectTooWide};
  const uint32_t kFill = 0x00102030u;
  std::mt19937 rng(6);
  for (const AxisQuad& c : kAxisQuads)
    for (PixelFormat gf : {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8})
      for (Kind kind : kinds) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " target " << FormatName(gf)
                                        << " kind " << kind);
        const PixelFormat tf = kind == kXrgbTexture ? PixelFormat::X8R8G8B8 : PixelFormat::A8R8G8B8;
        Surface tex(kTexW, kTexH, tf);
        for (int y = 0; y < kTexH; ++y)
          for (int x = 0; x < kTexW; ++x) tex.SetPixel(x, y, (rng() % 3 ? 0xFF000000u : 0) | (rng() & 0xFFFFFFu));
        if (kind == kHalfTexel) tex.SetPixel(kTexW - 1, kTexH - 1, 0x80204060u);
        if (kind != kNotYetKnown) {  // worked out on the second asking
          tex.AlphaIsKey();
          tex.AlphaIsKey();
        }
        std::array<D3DVertex, 4> q = Quad(c);
        for (D3DVertex& v : q) v.diffuse = kind == kFade ? 0x80FFFFFFu : kind == kTinted ? 0xFFFF8040u : 0xFFFFFFFFu;
        // The pixels the quad covers: those whose centres (at whole coordinates)
        // lie on or inside its top and left edges and before its right and bottom ones.
        Rect r{int(std::ceil(c.x - .5f)), int(std::ceil(c.y - .5f)), int(std::ceil(c.x + c.w - .5f)),
               int(std::ceil(c.y + c.h - .5f))};
        if (kind == kRectTooWide) {  // one column more inside the target
          if (r.right < 40)
            ++r.right;
          else
            --r.left;
        }
        const Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, 40), std::min(r.bottom, 24)};
        const Surface target = RandomSurface(rng, 40, 24, gf);
        Surface got = target;
        PipelineState state = FastState(kind != kNoBlend);
        if (kind == kFade) state.alphaOp = D3DTOP_MODULATE, state.alphaArg2 = D3DTA_DIFFUSE;
        const bool onePass =
            RasterKeyedOnFill(state, got, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2, r, FromArgb(gf, kFill));
        if (kind != kKeyed) {
          EXPECT_FALSE(onePass);
          EXPECT_TRUE(SamePixels(got, target)) << "a refused draw leaves the target";
          if (kind == kNotYetKnown) {
            EXPECT_FALSE(tex.AlphaKnownKey());
          }
          continue;
        }
        ASSERT_TRUE(onePass);
        Surface want = target;
        for (int y = clipped.top; y < clipped.bottom; ++y)
          for (int x = clipped.left; x < clipped.right; ++x) want.SetPixel(x, y, FromArgb(gf, kFill));
        RasterPrimitives(GeneralState(true), want, &tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
        EXPECT_TRUE(SamePixels(got, want)) << "one pass against the fill and then the per-pixel blend";
        EXPECT_FALSE(SamePixels(got, target));  // the quad drew something
      }
}

TEST(VideoFastBlits, StretchesAndFillsFollowTheirFormulas) {
  // Magnified rows repeat: the repeated ones are copied from the row just drawn.
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{5, 3, 10, 9}, {7, 4, 3, 11}, {6, 6, 13, 5}};
  std::mt19937 rng(4);
  for (PixelFormat f : {PixelFormat::I8, PixelFormat::R5G6B5, PixelFormat::X8R8G8B8})
    for (const Case& c : cases)
      for (bool key : {false, true}) {
        SCOPED_TRACE(testing::Message() << FormatName(f) << " " << c.dw << "x" << c.dh << " key " << key);
        Surface src(c.sw + 2, c.sh + 1, f), dst(c.dw + 3, c.dh + 2, f);
        for (int y = 0; y < src.Height(); ++y)
          for (int x = 0; x < src.Width(); ++x) src.SetPixel(x, y, rng() % 4 ? rng() : 0);
        for (int y = 0; y < dst.Height(); ++y)
          for (int x = 0; x < dst.Width(); ++x) dst.SetPixel(x, y, rng());
        src.SetColorKey(0);
        const Surface before = dst;
        const Rect sr{1, 1, 1 + c.sw, 1 + c.sh}, dr{2, 1, 2 + c.dw, 1 + c.dh};
        ASSERT_TRUE(DDrawBlt(dst, dr, src, sr, key));
        for (int y = 0; y < dst.Height(); ++y)
          for (int x = 0; x < dst.Width(); ++x) {
            uint32_t want = before.GetPixel(x, y);
            if (x >= dr.left && x < dr.right && y >= dr.top && y < dr.bottom) {
              const int sx = sr.left + (2 * (x - dr.left) + 1) * c.sw / (2 * c.dw);
              const int sy = sr.top + (2 * (y - dr.top) + 1) * c.sh / (2 * c.dh);
              const uint32_t p = src.GetPixel(sx, sy);
              if (!key || p != 0) want = p;
            }
            ASSERT_EQ(dst.GetPixel(x, y), want) << x << "," << y;
          }
      }
  // Fills of whole rows on surfaces with and without row padding, and of a part.
  for (PixelFormat f : {PixelFormat::I8, PixelFormat::R5G6B5, PixelFormat::R8G8B8, PixelFormat::X8R8G8B8})
    for (int w : {5, 8})
      for (Rect r : {Rect{0, 1, w, 4}, Rect{1, 0, w - 1, 5}}) {
        SCOPED_TRACE(testing::Message() << FormatName(f) << " width " << w << " from " << r.left);
        Surface s(w, 5, f);
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < w; ++x) s.SetPixel(x, y, 0x0A0B0C0D);
        ASSERT_TRUE(DDrawColorFill(s, r, 0x11223344));
        const uint32_t mask = f == PixelFormat::I8 ? 0xFF : f == PixelFormat::R5G6B5 ? 0xFFFF
                              : f == PixelFormat::R8G8B8 ? 0xFFFFFF : 0xFFFFFFFF;
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < w; ++x) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(s.GetPixel(x, y), (in ? 0x11223344u : 0x0A0B0C0Du) & mask) << x << "," << y;
          }
        // Row padding is left alone.
        if (s.Pitch() > w * s.Bpp()) {
          EXPECT_EQ(s.Row(0)[w * s.Bpp()], 0);
        }
      }
}

TEST(VideoFastPresent, RecycledFramesHoldOnlyTheNewPicture) {
  // Each frame is made in the storage of the one before: a smaller or 16-bit picture
  // after a larger one must not keep any of it.
  auto presenter = std::make_shared<NullPresenter>();
  Surface big(6, 4, PixelFormat::X8R8G8B8), small(3, 2, PixelFormat::X8R8G8B8), pal(4, 3, PixelFormat::R5G6B5);
  DDrawColorFill(big, FullRect(big), 0xAA123456);
  DDrawColorFill(small, FullRect(small), 0x00654321);
  DDrawColorFill(pal, FullRect(pal), 0xF800);
  const struct {
    const Surface* s;
    uint32_t pixel;
  } steps[] = {{&big, 0x123456}, {&small, 0x654321}, {&big, 0x123456}, {&pal, 0xFF0000}, {&small, 0x654321}};
  for (const auto& step : steps) {
    presenter->PresentSurface(*step.s, nullptr, false);
    const Frame f = presenter->LastFrame();
    ASSERT_EQ(f.width, step.s->Width());
    ASSERT_EQ(f.height, step.s->Height());
    ASSERT_EQ(f.pixels.size(), size_t(f.width) * f.height);
    for (uint32_t p : f.pixels) EXPECT_EQ(p, step.pixel);
  }
  EXPECT_EQ(presenter->PresentedCount(), 5);
}

namespace {

// Stage and blend states of the graphics layer's effects and a few others that take
// the per-pixel shading and blending of the span pipeline.
struct StateCase {
  const char* name;
  PipelineState state;
  bool textured;
  uint32_t diffuse;
};

std::vector<StateCase> SpanStates() {
  auto make = [](uint32_t cop, uint32_t c1, uint32_t c2, uint32_t aop, uint32_t a1, uint32_t a2, bool blend,
                 uint32_t src = D3DBLEND_SRCALPHA, uint32_t dst = D3DBLEND_INVSRCALPHA) {
    PipelineState s;
    s.colorOp = cop, s.colorArg1 = c1, s.colorArg2 = c2, s.alphaOp = aop, s.alphaArg1 = a1, s.alphaArg2 = a2;
    s.blend = blend, s.srcBlend = src, s.destBlend = dst, s.textureFactor = 0x50FF2010;
    return s;
  };
  const uint32_t T = D3DTA_TEXTURE, D = D3DTA_DIFFUSE, F = D3DTA_TFACTOR;
  return {
      {"translucent", make(D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D, true), true, 0x7FFFFFFF},
      {"tint", make(D3DTOP_BLENDFACTORALPHA, T, F, D3DTOP_SELECTARG1, T, D, true), true, 0xFFFFFFFF},
      {"fade", make(D3DTOP_SELECTARG2, T, D, D3DTOP_SELECTARG2, T, D, true), false, 0x90000000},
      {"turned", make(D3DTOP_MODULATE, T, D, D3DTOP_SELECTARG1, T, D, true), true, 0xFFFFFFFF},
      {"opaque coloured", make(D3DTOP_MODULATE, T, D, D3DTOP_MODULATE, T, D, false), true, 0xC080FF40},
      {"texture alpha", make(D3DTOP_BLENDTEXTUREALPHA, D, F, D3DTOP_SELECTARG1, T, D, true), true, 0xFF3060FF},
      {"additive", make(D3DTOP_ADD, T, D, D3DTOP_SELECTARG1, T, D, true, D3DBLEND_ONE, D3DBLEND_ONE), true,
       0xFF402010},
      {"screen copy", make(D3DTOP_MODULATE, T, D, D3DTOP_DISABLE, T, D, true), true, 0xFFFFFFFF},
      {"one alpha", make(D3DTOP_MODULATE, T, D, D3DTOP_SELECTARG2, T, D, true), true, 0x80FFFFFF},
      {"one clear alpha", make(D3DTOP_SELECTARG1, T, D, D3DTOP_SELECTARG1, D, T, true), true, 0x00FFFFFF},
      {"factor alpha unblended", make(D3DTOP_MODULATE, T, D, D3DTOP_SELECTARG1, F, D, false), true, 0xFFFFFFFF},
      {"subtract", make(D3DTOP_SUBTRACT, T, D, D3DTOP_ADD, T, F, true, D3DBLEND_SRCCOLOR, D3DBLEND_INVDESTALPHA), true,
       0x40102030},
  };
}

// A w x h quad turned by `angle` degrees about its centre, showing texels
// [sx, sx + sw) x [sy, sy + sh) of a 24 x 16 texture, as a strip.
struct QuadCase {
  float cx, cy, w, h, angle, sx, sy, sw, sh;
};

void TurnedQuad(D3DVertex* q, const QuadCase& c, const uint32_t* colours) {
  const float a = c.angle * 3.14159265f / 180, s = std::sin(a), k = std::cos(a);
  const float corners[4][2] = {{-c.w / 2, -c.h / 2}, {-c.w / 2, c.h / 2}, {c.w / 2, -c.h / 2}, {c.w / 2, c.h / 2}};
  const float us[4] = {c.sx, c.sx, c.sx + c.sw, c.sx + c.sw}, vs[4] = {c.sy, c.sy + c.sh, c.sy, c.sy + c.sh};
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0], y = corners[i][1];
    q[i] = {c.cx + x * k - y * s, c.cy + x * s + y * k, 0, 1, colours[i], us[i] / 24, vs[i] / 16};
  }
}

}  // namespace

TEST(VideoFastSpans, MatchThePerPixelRasteriser) {
  // Each quad drawn three ways onto copies of one target: as a strip (the quad
  // path or the span triangles), as a triangle list (always the span triangles),
  // and by the per-pixel reference. One colour for the quad, or one per corner.
  const QuadCase shapes[] = {
      {20, 12, 16, 10, 0, 0, 0, 24, 16},            // upright: the quad path
      {20, 12, 16, 10, 30, 0, 0, 24, 16},           // turned
      {20, 12, 15, 9, 90, 2, 1, 15, 9},             // quarter turn
      {20, 12, 14, 11, 180, 0, 0, 14, 11},          // half turn
      {20.3f, 11.7f, 13, 7, -17.5f, 1, 2, 13, 7},   // between pixel centres
      {2, 3, 20, 14, 25, 0, 0, 24, 16},             // clipped at the left and top
      {38, 22, 18, 12, 60, 3, 3, 18, 12},           // clipped at the right and bottom
      {20, 12, 80, 60, 15, 0, 0, 24, 16},           // covers the target: clipped on every side
      {20.2f, 12.1f, 1.5f, 0.7f, 33, 5, 5, 2, 1},   // smaller than a pixel
      {20, 12, 16, 10, 45, 24, 16, -24, -16},       // mirrored both ways
      {20, 12, 30, 20, 10, -8, -5, 60, 40},         // wraps around the texture
      {20, 12, 3e6f, 2e6f, 20, 0, 0, 24, 16},       // huge: remainders past 64 bits
      {14, 10, 30, 20, 0, 24, 16, -24, -16},        // upright, stretched and mirrored
      {6, 5, 33, 21, 0, -3, 2, 30, 20},             // upright, stretched, clipped, wrapped
  };
  const uint32_t corners[4] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xC0808080};
  const PixelFormat targets[] = {PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8, PixelFormat::R5G6B5,
                                 PixelFormat::A1R5G5B5, PixelFormat::X1R5G5B5, PixelFormat::R8G8B8};
  const PixelFormat textures[] = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::R5G6B5,
                                  PixelFormat::A1R5G5B5, PixelFormat::X1R5G5B5, PixelFormat::I8};
  const std::vector<StateCase> states = SpanStates();
  std::mt19937 rng(5);
  auto check = [&](const QuadCase& shape, const StateCase& st, bool perCorner, PixelFormat tf, PixelFormat gf) {
    SCOPED_TRACE(testing::Message() << st.name << " at " << shape.cx << "," << shape.cy << " " << shape.w << "x"
                                    << shape.h << " turned " << shape.angle << (perCorner ? " per corner" : "")
                                    << " tex " << FormatName(tf) << " target " << FormatName(gf));
    const Surface tex = RandomSurface(rng, 24, 16, tf);
    // Raw random target pixels: alpha bytes and bits the format does not keep are
    // set too, as in a surface nothing has drawn into yet or one filled directly.
    Surface target(40, 24, gf);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x) target.SetPixel(x, y, rng());
    uint32_t colours[4];
    for (int i = 0; i < 4; ++i) colours[i] = perCorner ? corners[i] : st.diffuse;
    D3DVertex q[4];
    TurnedQuad(q, shape, colours);
    const D3DVertex list[6] = {q[0], q[1], q[2], q[1], q[3], q[2]};
    const Surface* t = st.textured ? &tex : nullptr;
    Surface strip = target, tris = target, ref = target;
    RasterPrimitives(st.state, strip, t, D3DPT_TRIANGLESTRIP, q, 2);
    RasterPrimitives(st.state, tris, t, D3DPT_TRIANGLELIST, list, 2);
    RasterPrimitivesPerPixel(st.state, ref, t, D3DPT_TRIANGLESTRIP, q, 2);
    EXPECT_TRUE(SamePixels(strip, ref)) << "strip";
    EXPECT_TRUE(SamePixels(tris, ref)) << "list";
    return !SamePixels(ref, target);
  };
  for (const QuadCase& shape : shapes) {
    bool drew = false;
    for (const StateCase& st : states)
      for (bool perCorner : {false, true})
        for (size_t g = 0; g < std::size(targets); ++g) {
          const PixelFormat tf = textures[(g + (perCorner ? 3 : 0) + (&st - states.data())) % std::size(textures)];
          drew |= check(shape, st, perCorner, tf, targets[g]);
        }
    EXPECT_TRUE(drew) << shape.cx << "," << shape.cy << " turned " << shape.angle;
    // Upright quads of 32-bit textures onto 32-bit targets: the quad path's own cases.
    if (shape.angle != 0) continue;
    for (const StateCase& st : states)
      for (PixelFormat tf : {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8})
        for (PixelFormat gf : {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8}) check(shape, st, false, tf, gf);
  }
  // Random quads, states and formats.
  std::uniform_real_distribution<float> pos(-8, 48), size(0.5f, 50), angle(0, 360), tc(-30, 30);
  for (int i = 0; i < 150; ++i) {
    const QuadCase shape{pos(rng), pos(rng) * 0.6f, size(rng), size(rng), angle(rng), tc(rng), tc(rng), tc(rng),
                         tc(rng)};
    check(shape, states[rng() % states.size()], rng() % 2, textures[rng() % std::size(textures)],
          targets[rng() % std::size(targets)]);
  }
}
