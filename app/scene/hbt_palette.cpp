/*
 * Prepares the 8-bit DirectDraw palette by rearranging colours 16 to 207 of the palette file in
 * blocks of 16. LoadHbtPalette reads the table and the palette, has HbtPaletteOf build the result,
 * then copies it to the shared palettes. Both loads come first, so a failed one leaves those
 * palettes as they were.
 */
#include "app/scene/hbt_palette.h"

#include <algorithm>
#include <string>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/text.h"
#include "graphics/dd_palette.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"

uint8_t g_HbtTable[kHbtSize];

namespace {

constexpr int kRangeFirst = 16, kRangeLast = 207, kBlock = 16;
constexpr int kRangeSize = kRangeLast - kRangeFirst + 1;
constexpr int kBlocks = kRangeSize / kBlock;  // 12

}  // namespace

void HbtPaletteOf(int n, const PALETTEENTRY* loaded, PALETTEENTRY* out) {
  std::copy(loaded, loaded + 256, out);
  const PALETTEENTRY* range = loaded + kRangeFirst;
  // With n = 1, entries 192 to 207 land at 16 to 31 and the rest move up by 16; n = 0 changes
  // nothing.
  if (n >= 0 && n < kBlocks) {
    // The last n blocks wrap round to the start of the range.
    std::rotate_copy(range, range + kRangeSize - n * kBlock, range + kRangeSize, out + kRangeFirst);
  } else if (n >= kBlocks && n < 2 * kBlocks) {
    // With n = 13 this is block 1, entries 32 to 47, repeated over the whole range. Any n outside
    // both cases keeps the plain copy.
    const PALETTEENTRY* block = range + (n - kBlocks) * kBlock;
    for (int b = 0; b < kBlocks; ++b) std::copy(block, block + kBlock, out + kRangeFirst + b * kBlock);
  }
}

int LoadHbtPalette(int n) {
  // Other display modes count as success, with nothing loaded.
  if (lpDTCon || !lpDDraw || DDSet.nBpp != 8) return 1;
  std::string name;
  FormatString(name, "bmp\\hbt\\hbt%02d.dat", n);
  if (!DDLoadHbt(g_HbtTable, name.c_str())) {
    ErrBoxF("%s の読み込みに失敗！", ShownPath(name).c_str());
    return 0;
  }
  PALETTEENTRY loaded[256];
  if (!DDLoadPaletteFromFile(loaded, g_BmpTable[0].m_szFileName)) {
    WriteLog("DDLoadPaletteFromFile失敗");
    return 0;
  }
  PALETTEENTRY result[256];
  HbtPaletteOf(n, loaded, result);
  for (int i = 0; i < 256; ++i) BasePalette[i] = DisplayPalette[i] = result[i];
  if (lpDDPalette)
    for (int i = 0; i < 255; ++i) lpDDPalette->entries[i] = result[i];
  return 1;
}
