// Our software blits against pixman on the same surfaces, and one game-like frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "graphics/dd_blit.h"
#include "graphics/dd_init.h"
#include "graphics/dd_surface.h"
#include "platform/video/d3d_raster.h"
#include "platform/video/ddraw_blit.h"

using namespace plat;

namespace {

constexpr int kSize = 256;

// Each pixman image is created over the pixel memory of the surface beside it, so both libraries
// read and write the same pixels and nothing is copied. The surfaces must outlive the images. They
// do, because the destructor body drops the images before the members are destroyed.
struct Pair {
  Surface src{kSize, kSize, PixelFormat::A8R8G8B8};
  Surface dst{kSize, kSize, PixelFormat::A8R8G8B8};
  pixman_image_t* psrc;
  pixman_image_t* pdst;
  explicit Pair(bool varyingAlpha) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Varying alpha wraps at 256 and so mixes clear, partial and opaque pixels: x 40, y 0
        // gives 280 & 0xFF = 24.
        const uint32_t a = varyingAlpha ? uint32_t((x * 7 + y) & 0xFF) : 0xFF;
        src.SetPixel(x, y, a << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y));
        dst.SetPixel(x, y, 0xFF000000u | uint32_t(y) << 16 | uint32_t(x));
      }
    psrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, reinterpret_cast<uint32_t*>(src.Row(0)), src.Pitch());
    pdst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, reinterpret_cast<uint32_t*>(dst.Row(0)), dst.Pitch());
  }
  ~Pair() {
    pixman_image_unref(psrc);
    pixman_image_unref(pdst);
  }
};

// Corners in strip order: top left, bottom left, top right, bottom right. Direct3D 9 puts pixel
// centres at whole coordinates, so the half-pixel shift lines texels up with pixels: width 32
// spans -0.5 to 31.5 and covers pixels 0 to 31.
void Quad(D3DVertex* q, float w, float h, float sw, float sh) {
  q[0] = {-.5f, -.5f, 0, 1, 0xFFFFFFFF, 0, 0};
  q[1] = {-.5f, h - .5f, 0, 1, 0xFFFFFFFF, 0, sh};
  q[2] = {w - .5f, -.5f, 0, 1, 0xFFFFFFFF, sw, 0};
  q[3] = {w - .5f, h - .5f, 0, 1, 0xFFFFFFFF, sw, sh};
}

PipelineState AlphaBlend() {
  PipelineState s;
  // Source times its alpha plus target times the rest: alpha 128, source 200 over target 100 gives
  // about 150.
  s.blend = true, s.srcBlend = D3DBLEND_SRCALPHA, s.destBlend = D3DBLEND_INVSRCALPHA;
  return s;
}

void Ours_Blit(benchmark::State& st) {
  Pair p(false);
  for (auto _ : st) DDrawBltFast(p.dst, 0, 0, p.src, FullRect(p.src), false);
}
void Pixman_Blit(benchmark::State& st) {
  Pair p(false);
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_SRC, p.psrc, nullptr, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
}
void Ours_Fill(benchmark::State& st) {
  Pair p(false);
  // Two values in turn: a fill with the last one's value rewrites only what
  // was drawn since (nothing here).
  uint32_t value = 0xFF123456;
  for (auto _ : st) {
    DDrawColorFill(p.dst, FullRect(p.dst), value);
    // Flips the colour bytes and leaves alpha alone: 0xFF123456 becomes 0xFFEDCBA9, then changes
    // back.
    value ^= 0x00FFFFFF;
  }
}
void Pixman_Fill(benchmark::State& st) {
  Pair p(false);
  // pixman_fill takes its stride in 32-bit words, hence the byte pitch divided by 4.
  for (auto _ : st)
    pixman_fill(reinterpret_cast<uint32_t*>(p.dst.Row(0)), p.dst.Pitch() / 4, 32, 0, 0, kSize, kSize, 0xFF123456);
}
void Ours_AlphaBlend(benchmark::State& st) {
  Pair p(true);
  const PipelineState s = AlphaBlend();
  D3DVertex q[4];
  Quad(q, kSize, kSize, 1, 1);
  // The target is not restored between passes, so each one blends over the result of the last.
  for (auto _ : st) RasterPrimitives(s, p.dst, &p.src, D3DPT_TRIANGLESTRIP, q, 2);
}
void Pixman_AlphaBlend(benchmark::State& st) {
  Pair p(true);
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_OVER, p.psrc, nullptr, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
}
void Ours_Stretch(benchmark::State& st) {
  Pair p(false);
  const Rect half{0, 0, kSize / 2, kSize / 2};
  for (auto _ : st) DDrawBlt(p.dst, FullRect(p.dst), p.src, half, false);
}
void Pixman_Stretch(benchmark::State& st) {
  Pair p(false);
  pixman_transform_t t;
  // The transform maps target positions to source positions, so doubling the size takes a scale of
  // 0.5: target x 200 reads source x 100.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(p.psrc, &t);
  pixman_image_set_filter(p.psrc, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_SRC, p.psrc, nullptr, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
}

// A stage-like screen: the 640x480 target cleared to one colour, then 32x32
// colour-keyed blocks over a part of it (two rows of ground, a scrolling row
// and scattered blocks, a fifth of the screen). Arg 0: the same colour every
// frame (the clear rewrites only where the blocks were); 1: two colours in
// turn (every clear writes every pixel).
void ClearAndBlocks(benchmark::State& st) {
  Surface target(640, 480, PixelFormat::X8R8G8B8);
  Surface block(32, 32, PixelFormat::A8R8G8B8);
  // Key pixels are written as 0, whose zero alpha leaves the target as it was under the blend; the
  // others are opaque.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) block.SetPixel(x, y, (x + y) % 7 == 0 ? 0u : 0xFF000000u | uint32_t(x << 11 | y << 3));
  const PipelineState s = AlphaBlend();
  D3DVertex q[4];
  uint32_t value = 0xFF102030;
  int frame = 0;
  for (auto _ : st) {
    FillRect(target, FullRect(target), value);
    if (st.range(0) == 1) value ^= 0x00FFFFFF;
    auto draw = [&](int x, int y) {
      // Rebuilt at the origin for every block, because the next line shifts the vertices in place.
      Quad(q, 32, 32, 1, 1);
      for (D3DVertex& v : q) v.x += float(x), v.y += float(y);
      RasterPrimitives(s, target, &block, D3DPT_TRIANGLESTRIP, q, 2);
    };
    const int scroll = frame % 32;
    // Twenty columns fill 640 pixels; the extra one covers the right edge while scrolling. At
    // scroll 31 column 19 ends at 609, and column 20 covers the rest.
    for (int c = 0; c <= 20; ++c) {
      draw(c * 32 - scroll, 416);
      draw(c * 32 - scroll, 448);
      if (c % 3 == 0) draw(c * 32 - scroll, 288);
    }
    // Positions stay below 600 and 260, so these blocks lie wholly on the screen and above the
    // ground rows.
    for (int i = 0; i < 12; ++i) draw((i * 151 + frame * 3) % 600, (i * 67) % 260);
    ++frame;
  }
}

// A frame at 32 bits through the graphics layer: a 640x480 background, 300
// colour-keyed 32x32 sprites and 50 alpha-blended 32x32 sprites, then present.
void Frame(benchmark::State& st) {
  if (!DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0)) {
    st.SkipWithError("DDInit failed");
    return;
  }
  DDSURFACEDATA back, sheet, glass;
  DDCreateSurface(&back, 640, 480, 0, 0, 0, 0, 0);
  DDCreateSurface(&sheet, 256, 256, 1, 0, 0, 0, 0);
  DDCreateSurface(&glass, 32, 32, 1, 0, 0, 0, 0);
  {
    cSurfaceLock l(&back, 32);
    // The largest product, 639 * 479 = 306081, fits in 24 bits and cannot disturb the alpha byte.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) WritePixel(l.Row(y) + 4 * x, 4, 0xFF000000u | uint32_t(x * y));
  }
  {
    cSurfaceLock l(&sheet, 32);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        WritePixel(l.Row(y) + 4 * x, 4, ((x + y) % 5 == 0) ? 0u : 0xFF000000u | uint32_t(x << 8 | y));
  }
  {
    cSurfaceLock l(&glass, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) WritePixel(l.Row(y) + 4 * x, 4, 0x80FF8040u);
  }
  int frame = 0;
  for (auto _ : st) {
    DDBlt(&BackBuffer, 0, 0, 640, 480, &back, 0, 0, 0);
    // Positions start at -8 and can pass the right and bottom edges, so clipping is part of the
    // cost. The source walks the sheet's 64 cells: sprite 10 takes column 2, row 1, at (64, 32).
    for (int i = 0; i < 300; ++i)
      DDBlt(&BackBuffer, (i * 37 + frame) % 620 - 8, (i * 53) % 470 - 8, 32, 32, &sheet, (i % 8) * 32, (i / 8 % 8) * 32, 1);
    // Drawn last so that they blend over the background and sprites; they stay wholly inside the
    // screen.
    for (int i = 0; i < 50; ++i) DDBlt(&BackBuffer, (i * 91) % 600, (i * 29 + frame) % 440, 32, 32, &glass, 0, 0, 1);
    // Direct3D expects the scene to be ended before Present.
    DDEndScene();
    lpDevice->Present();
    ++frame;
  }
  DDReleaseSurface(&back);
  DDReleaseSurface(&sheet);
  DDReleaseSurface(&glass);
  DDEnd();
}

}  // namespace

BENCHMARK(Ours_Blit);
BENCHMARK(Pixman_Blit);
BENCHMARK(Ours_Fill);
BENCHMARK(Pixman_Fill);
BENCHMARK(Ours_AlphaBlend);
BENCHMARK(Pixman_AlphaBlend);
BENCHMARK(Ours_Stretch);
BENCHMARK(Pixman_Stretch);
BENCHMARK(ClearAndBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Unit(benchmark::kMicrosecond);
