// The present's conversion of a 640x480 back buffer into the XRGB frame the
// window shows, at each depth of the back buffer: 8 bits through its palette,
// 16 bits (R5G6B5) and 32 bits.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/video/presenter.h"
#include "platform/video/surface.h"

namespace {

void PresentConversion(benchmark::State& st) {
  const int bits = int(st.range(0));
  const plat::PixelFormat format = bits == 8    ? plat::PixelFormat::I8
                                   : bits == 16 ? plat::PixelFormat::R5G6B5
                                                : plat::PixelFormat::X8R8G8B8;
  plat::Surface back(640, 480, format);
  auto palette = std::make_shared<plat::Palette>();
  for (int i = 0; i < 256; ++i) palette->entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  back.SetPalette(palette);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) back.SetPixel(x, y, uint32_t(x * 7 + y * 13));
  plat::Frame frame;
  for (auto _ : st) {
    plat::FrameFromSurface(back, nullptr, &frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

}  // namespace

BENCHMARK(PresentConversion)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
