/*
 * Each call advances one of two animations, chosen by the display in use. With Direct3D it
 * publishes the colours for the counters' present values and then moves the counters; otherwise an
 * 8-bit DirectDraw display may have part of its palette rotated. Counters, phase and call count
 * live in this file and carry over between calls.
 */
#include "app/scene/palette_anim.h"

#include "graphics/dd_context.h"
#include "graphics/dd_palette.h"
#include "project/global_records.h"

AnimColorEntry g_AnimColorTable[kAnimColors] = {};

namespace {

struct Counter {
  int value = 0;
  bool down = false;
};
Counter g_counters[kAnimColors];
int g_phase = 0;  // colour of the ninth entry: red, green, blue, yellow
int g_ddCalls = 0;

uint32_t Argb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

uint32_t ColorOf(int i, int c) {
  switch (i) {
    case 0: case 1: return Argb(c, c, c);
    case 2: return Argb(c, 0, 0);
    case 3: return Argb(0, c, 0);
    case 4: return Argb(0, 0, c);
    case 5: return Argb(c, c, 0);
    case 6: return Argb(c, 0, c / 4);
    case 7: return Argb(c / 4, 0, c);
    default: {
      const uint32_t phased[4] = {Argb(c, 0, 0), Argb(0, c, 0), Argb(0, 0, c), Argb(c, c, 0)};
      return phased[g_phase];
    }
  }
}

// Moves a counter by the step; it turns at the bounds, keeping its value that call.
// Returns true when it turned at the lower bound.
bool Move(Counter& k, int step) {
  if (!k.down) {
    // With step 10 the value climbs to 250 and the next call only reverses, so 255 is not reached;
    // on the way down it likewise stops at 10.
    if (k.value + step >= 255)
      k.down = true;
    else
      k.value += step;
    return false;
  }
  if (k.value - step <= 0) {
    k.down = false;
    return true;
  }
  k.value -= step;
  return false;
}

void RotateDDPalette() {
  // Five calls out of six do nothing, which slows the rotation.
  if (++g_ddCalls % 6 != 0) return;
  for (int group = 0; group < 8; ++group) {
    PALETTEENTRY* p = &DisplayPalette[208 + group * 4];
    const PALETTEENTRY last = p[3];
    for (int i = 3; i > 0; --i) p[i] = p[i - 1];
    p[0] = last;
  }
  if (lpDDPalette)
    for (int i = 208; i < 240; ++i) lpDDPalette->entries[i] = DisplayPalette[i];
}

}  // namespace

void AnimatePalette() {
  if (lpDTCon) {
    const int step = g_SystemData.m_nPaletteSpeed;
    for (int i = 0; i < kAnimColors; ++i) {
      g_AnimColorTable[i] = {ColorOf(i, g_counters[i].value), i == 1 ? 10 : 7};
      // The ninth colour changes hue only at the bottom of its pulse, where the jump shows least.
      if (Move(g_counters[i], step) && i == 8) g_phase = (g_phase + 1) % 4;
    }
    return;
  }
  if (lpDDraw && DDSet.nBpp == 8 && g_SystemData.Compat289) RotateDDPalette();
}
