// The graphics layer's effects on 256x256 surfaces at 32 bits, each beside
// pixman's nearest operation where one exists: a translucent blit against OVER
// with a solid mask, a rotation against a nearest-filter transform, the fade
// quad against OVER with a solid black source.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <vector>

#include "graphics/dd_alpha.h"
#include "graphics/dd_circle.h"
#include "graphics/dd_fade.h"
#include "graphics/dd_init.h"
#include "graphics/dd_rotate.h"
#include "graphics/dd_surface.h"
#include "graphics/dd_tint.h"

namespace {

// Pattern gives x and y one colour byte each, so 256 is the largest size at which they fit; at 257
// rows y would spill into the red byte.
constexpr int kSize = 256;

// An opaque pixel that differs from its neighbours: x = 3, y = 5 gives 0xFF030506, with 3 ^ 5 = 6
// as blue.
uint32_t Pattern(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t(x ^ y); }

// The layer started headless with a video-memory source (textured quads) and a
// system-memory source (locked ways).
struct Layer {
  DDSURFACEDATA video, system;
  bool ok;
  explicit Layer(bool d3d) {
    // The chain stops at the first failure, so no surface is created on a layer that did not
    // start.
    ok = DDInit(d3d, nullptr, kSize, kSize, 32, 0, d3d ? 1 : 0, 1, 60, 0, nullptr, nullptr, 0, 0) &&
         DDCreateSurface(&video, kSize, kSize, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0) &&
         DDCreateSurface(&system, kSize, kSize, 1, 1, DTMEMORYTYPE_SYSTEM, 0, 0);
    if (!ok) return;
    // The back buffer gets the pattern too, so blends read a varied destination, the same one
    // PixmanPair starts from.
    for (DDSURFACEDATA* sd : {&video, &system, &BackBuffer}) {
      plat::Surface* s = sd->Pixels();
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) s->SetPixel(x, y, Pattern(x, y));
    }
  }
  // The surfaces belong to the running layer, so they go before DDEnd.
  ~Layer() {
    DDReleaseSurface(&video);
    DDReleaseSurface(&system);
    DDEnd();
  }
};

// The vectors own the pixels and the pixman images only point into them, so the vectors must keep
// their size while the images exist. The destructor drops the images before the vectors are freed.
struct PixmanPair {
  std::vector<uint32_t> src, dst;
  pixman_image_t *psrc, *pdst;
  PixmanPair() : src(kSize * kSize), dst(kSize * kSize) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) src[y * kSize + x] = dst[y * kSize + x] = Pattern(x, y);
    // The stride is in bytes: 256 pixels of 4 bytes make 1024.
    psrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, src.data(), kSize * 4);
    pdst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSize, kSize, dst.data(), kSize * 4);
  }
  ~PixmanPair() {
    pixman_image_unref(psrc);
    pixman_image_unref(pdst);
  }
};

// Channels have 16 bits and pixman takes colours as already multiplied by alpha. The caller owns
// the image and must unref it.
pixman_image_t* Solid(uint16_t alpha, uint16_t grey) {
  const pixman_color_t c{grey, grey, grey, alpha};
  return pixman_image_create_solid_fill(&c);
}

// A macro because it declares the layer in the benchmark's own scope and returns from it on
// failure; the benchmark's state must be called st. Start and release stay outside the timed loop.
#define LAYER(d3d)                         \
  Layer layer(d3d);                        \
  if (!layer.ok) {                         \
    st.SkipWithError("graphics start failed"); \
    return;                                \
  }

void Ours_AlphaQuad(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st) DDBltAlpha(&BackBuffer, 0, 0, kSize, kSize, &layer.video, 0, 0, 1, nullptr, 128);
}
// Many small translucent sprites, each at its own alpha, as a stage draws them.
void Ours_AlphaSprites(benchmark::State& st) {
  LAYER(true);
  // An 8 by 8 grid of 32-pixel sprites covers the same 65,536 pixels as the single quad above, so
  // the difference in time is the cost of many calls. The remainder by 224 keeps each 32-pixel
  // source cell inside the 256-pixel sheet. Alpha runs from 0 to 252.
  for (auto _ : st)
    for (int k = 0; k < 64; ++k)
      DDBltAlpha(&BackBuffer, k % 8 * 32, k / 8 * 32, 32, 32, &layer.video, k * 3 % 224, k * 5 % 224, 1, nullptr,
                 k * 4);
}
void Ours_HalfLocked(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st) DDBltHalf(&BackBuffer, 0, 0, kSize, kSize, &layer.system, 0, 0, 1, nullptr);
}
void Pixman_OverSolidMask(benchmark::State& st) {
  PixmanPair p;
  // 0x7F7F is 127/255 in 16 bits, about one half. Only the mask's alpha is used, so its white has
  // no effect.
  pixman_image_t* mask = Solid(0x7F7F, 0xFFFF);
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_OVER, p.psrc, mask, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
  pixman_image_unref(mask);
}

void Ours_RotateQuad(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st)
    DDRotateBlt(&BackBuffer, kSize / 2, kSize / 2, kSize, kSize, kSize / 2, kSize / 2, 30, &layer.video, 0, 0, 1);
}
void Ours_RotateLocked(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st)
    DDRotateBlt(&BackBuffer, kSize / 2, kSize / 2, kSize, kSize, kSize / 2, kSize / 2, 30, &layer.system, 0, 0, 1);
}
void Pixman_RotateNearest(benchmark::State& st) {
  PixmanPair p;
  pixman_f_transform f;
  // Pixman's transform leads from destination pixels back to source pixels, hence the inverse
  // angle of -30 degrees. The steps apply in order: move the centre (128, 128) to the origin,
  // turn, move back.
  pixman_f_transform_init_translate(&f, -kSize / 2, -kSize / 2);
  pixman_f_transform_rotate(&f, nullptr, std::cos(-30 * kDegreeToRadian), std::sin(-30 * kDegreeToRadian));
  pixman_f_transform_translate(&f, nullptr, kSize / 2, kSize / 2);
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(p.psrc, &t);
  pixman_image_set_filter(p.psrc, PIXMAN_FILTER_NEAREST, nullptr, 0);
  // Destination corners that map outside the source read as transparent, and OVER leaves them as
  // they were.
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_OVER, p.psrc, nullptr, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
}

void Ours_FadeQuad(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st) DDFadeOut(nullptr, 0, 255, 0, 0, 0, 10, nullptr, 0);
}
void Ours_FadeUnPal(benchmark::State& st) {
  // The only benchmark here that starts the layer without Direct3D.
  LAYER(false);
  for (auto _ : st) DDFade_UnPal(&BackBuffer, 128, 0, 0, 0, &layer.system);
}
void Pixman_OverSolidBlack(benchmark::State& st) {
  PixmanPair p;
  // Black at 128/255 keeps 127/255 of the destination: 255 becomes 127, then 63 on the next
  // iteration, as the destination is not refilled.
  pixman_image_t* black = Solid(0x8080, 0);
  for (auto _ : st) pixman_image_composite32(PIXMAN_OP_OVER, black, nullptr, p.pdst, 0, 0, 0, 0, 0, 0, kSize, kSize);
  pixman_image_unref(black);
}

// Effects without a pixman counterpart.
void Ours_TintQuad(benchmark::State& st) {
  LAYER(true);
  PALETTEENTRY pal[256] = {};
  // Entry 31, the index passed to the tint call, is pure red; the others stay black.
  pal[31] = {255, 0, 0, 0};
  for (auto _ : st) DDBltTint(&BackBuffer, 0, 0, kSize, kSize, &layer.video, 0, 0, 1, pal, nullptr, 31, 2, nullptr);
}
void Ours_TintLocked(benchmark::State& st) {
  LAYER(true);
  PALETTEENTRY pal[256] = {};
  pal[31] = {255, 0, 0, 0};
  for (auto _ : st) DDBltTint(&BackBuffer, 0, 0, kSize, kSize, &layer.system, 0, 0, 1, pal, nullptr, 31, 2, nullptr);
}
void Ours_CircleBlt(benchmark::State& st) {
  LAYER(true);
  // kSize / 2 - 8 is 120: around the centre 128 that reaches from 8 to 248, inside the surface.
  for (auto _ : st)
    DDCircleBlt(&BackBuffer, kSize / 2, kSize / 2, kSize / 2, kSize / 2, kSize / 2 - 8, 1, &layer.video, kSize / 2,
                kSize / 2, 1);
}
void Ours_Lens(benchmark::State& st) {
  LAYER(true);
  for (auto _ : st)
    DDLens(&BackBuffer, kSize / 2, kSize / 2, kSize / 2 - 8, 40, &layer.system, kSize / 2, kSize / 2, 1, 0, nullptr);
}

}  // namespace

// Each pixman benchmark is registered right after the ones it is compared with, so they stand
// together in the report.
BENCHMARK(Ours_AlphaQuad);
BENCHMARK(Ours_AlphaSprites);
BENCHMARK(Ours_HalfLocked);
BENCHMARK(Pixman_OverSolidMask);
BENCHMARK(Ours_RotateQuad);
BENCHMARK(Ours_RotateLocked);
BENCHMARK(Pixman_RotateNearest);
BENCHMARK(Ours_FadeQuad);
BENCHMARK(Ours_FadeUnPal);
BENCHMARK(Pixman_OverSolidBlack);
BENCHMARK(Ours_TintQuad);
BENCHMARK(Ours_TintLocked);
BENCHMARK(Ours_CircleBlt);
BENCHMARK(Ours_Lens);
