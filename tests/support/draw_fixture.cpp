/*
 * Brings the graphics layer up with a known palette and tears it down again, and gives pixels and
 * palette entries in one ARGB form, so that a test can compare the two directly.
 */
#include "support/draw_fixture.h"

#include "foundation/fatal.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"

namespace testing_support {

void StartGraphics(bool d3d, DDSURFACEDATA* table, cBmpDesc* bmps, int size) {
  bQuit = false;
  for (int i = 0; i < 256; ++i) {
    BasePalette[i] = {uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), 0};
    DisplayPalette[i] = BasePalette[i];
  }
  // Entry 0 holds the transparent colour, as a project's palette does.
  BasePalette[0] = DisplayPalette[0] = {255, 0, 255, 0};
  // A failed assertion leaves only this function: the caller goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(DDInit(d3d ? 1 : 0, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, table, bmps, size, 0));
  DDSetTransmit(255, 0, 255);
}

void StopGraphics() {
  DDSpriteReleaseAll();
  DDEnd();
  DDSet = DDSETTINGS{};
}

uint32_t PixelAt(DDSURFACEDATA* sd, int x, int y) {
  DDSURFACEDATA* r = DDResolveAlias(sd);
  DDResolveVirtual(&r);
  plat::Surface* s = r->Pixels();
  // Alpha is forced to 255, so a result of 0 can only mean that there were no pixels to read.
  return s ? s->GetArgb(x, y) | 0xFF000000u : 0;
}

uint32_t PaletteArgb(int i) {
  const PALETTEENTRY& e = BasePalette[i];
  // Entry 40 is (40, 24, 215), since 280 wraps to 24, and gives 0xFF2818D7.
  return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
}

void MakeSurface(DDSURFACEDATA* sd, int width, int height, int fill, int colorKey) {
  ASSERT_TRUE(DDCreateSurface(sd, width, height, colorKey, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  DDFillSurface(sd, uint32_t(fill));
}

}  // namespace testing_support
