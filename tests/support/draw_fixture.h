// Starts the graphics layer headless (null presenter) on either back end at 32
// bits in a window, with a known palette: entry i is (i, 7i mod 256, 255 - i)
// but entry 0, which holds the transparent colour (255, 0, 255).
#pragma once

#include <gtest/gtest.h>

#include "graphics/dd_context.h"
#include "support/param_names.h"

namespace testing_support {

// The surface table, when given, is handed to DDInit (DDReloadSurfaces reads its bitmap table).
void StartGraphics(bool d3d, DDSURFACEDATA* table = nullptr, cBmpDesc* bmps = nullptr, int size = 0);
void StopGraphics();

// ARGB of a pixel of a descriptor's surface (after alias and virtual redirection).
uint32_t PixelAt(DDSURFACEDATA* sd, int x, int y);
// ARGB that palette index i shows as (alpha 255).
uint32_t PaletteArgb(int i);
// A blank surface of the given size (colour key on), filled with palette colour fill.
void MakeSurface(DDSURFACEDATA* sd, int width, int height, int fill, int colorKey = 1);

// Parameterised over the back end: GetParam() true = Direct3D.
class BothBackEnds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { StartGraphics(GetParam()); }
  void TearDown() override { StopGraphics(); }
};

}  // namespace testing_support
