// Images: the BMP decoder, bitmap surfaces on either back end at every depth
// (on the null presenter), the palette bitmap and the 8-bit blend tables.
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "graphics/dd_alpha.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "platform/video/bmp.h"

void FuzzDib(const uint8_t* data, size_t size) {
  plat::DibImage image;
  std::string error;
  if (!plat::DecodeDib(data, size, &image, &error)) return;
  // Every pixel of what was accepted can be read.
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) image.ArgbAt(x, y);
  }
}

namespace {

struct SurfaceMode {
  int bD3D;
  int nBpp;
};
const SurfaceMode kModes[] = {{0, 8}, {0, 16}, {0, 32}, {1, 8}, {1, 16}, {1, 32}};
int g_nStartedMode = -1;

bool StartMode(int index) {
  if (index == g_nStartedMode) return true;
  if (g_nStartedMode >= 0) DDEnd();
  g_nStartedMode = -1;
  for (int i = 0; i < 256; ++i) BasePalette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  const SurfaceMode& m = kModes[index];
  if (!DDInit(m.bD3D, nullptr, 320, 240, m.nBpp, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0)) return false;
  g_nStartedMode = index;
  return true;
}

}  // namespace

// First byte: the mode (modulo six), a colour key (bit 3), the palette-index
// map (bit 4), a mirrored copy (bit 5); the rest is the bitmap file.
void FuzzSurface(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const int flags = data[0];
  if (!StartMode((flags & 7) % 6)) return;
  WriteFuzzFile("Fuzz.bmp", data + 1, size - 1);
  DDSURFACEDATA sd{};
  const int mirror = flags & 32 ? 32 : 0;
  DDCreateSurfaceFromFile(&sd, "Fuzz.bmp", flags & 8 ? 1 : 0, kModes[g_nStartedMode].nBpp, 0, 0, 0,
                          flags & 16 ? 1 : 0, mirror, mirror, 0);
  DDReleaseSurface(&sd);
}

// The palette bitmap, and the same bytes as a blend table.
void FuzzPaletteFiles(const uint8_t* data, size_t size) {
  WriteFuzzFile("Palette.bmp", data, size);
  PALETTEENTRY palette[256] = {};
  DDLoadPaletteFromFile(palette, "Palette.bmp");
  std::vector<uint8_t> table(kHbtSize);
  DDLoadHbt(table.data(), "Palette.bmp");
}
