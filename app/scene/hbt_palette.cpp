#include "app/scene/hbt_palette.h"

#include <string>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/text.h"
#include "graphics/dd_fade.h"
#include "graphics/dd_palette.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"

uint8_t g_HbtTable[kHbtSize];

namespace {

constexpr int kRangeFirst = 16, kRangeLast = 207, kBlock = 16;
constexpr int kBlocks = (kRangeLast - kRangeFirst + 1) / kBlock;  // 12

// The colour variants past the turns: block v of the range, as loaded, over every block.
void FillWithBlock(PALETTEENTRY* out, const PALETTEENTRY* loaded, int v) {
  for (int i = 0; i < 256; ++i) out[i] = loaded[i];
  const PALETTEENTRY* block = loaded + kRangeFirst + v * kBlock;
  for (int b = 0; b < kBlocks; ++b)
    for (int i = 0; i < kBlock; ++i) out[kRangeFirst + b * kBlock + i] = block[i];
}

}  // namespace

int LoadHbtPalette(int n) {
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
  if (n > kBlocks - 1 && n < 2 * kBlocks)
    FillWithBlock(result, loaded, n - kBlocks);
  else if (n >= 0 && n < kBlocks)
    DDRotatePalette(result, kRangeFirst, kRangeLast, n * kBlock, 0, loaded);
  else
    for (int i = 0; i < 256; ++i) result[i] = loaded[i];  // no such colour: the palette as drawn
  for (int i = 0; i < 256; ++i) BasePalette[i] = DisplayPalette[i] = result[i];
  if (lpDDPalette)
    for (int i = 0; i < 255; ++i) lpDDPalette->entries[i] = result[i];
  return 1;
}
