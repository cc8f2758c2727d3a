// Pictures and pop-ups drawn headless: the graphics layer on DirectDraw at 32
// bits, the test font as the normal font (fixed pitch, 16 pixels a
// character and a line), the interface image filled with one colour and a
// 640 x 480 target of the paper colour, in a world of a floor.
#pragma once

#include <gtest/gtest.h>

#include "app/program/program_objects.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/fx/popup.h"
#include "objects_fixture.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

namespace popup_test {

inline constexpr int kPaper = 1;
inline constexpr int kInk = 241;
inline constexpr int kInterface = 50;
inline constexpr int kInterfaceColour = 77;

class PopupFixture : public ::testing::Test {
 protected:
  PopupFixture() : world(objects_test::FloorPlan()) {}
  void SetUp() override {
    testing_support::StartGraphics(false);
    testing_support::InstallTestFont(dir.path());
    testing_support::MakeSurface(&box, 64, 64, 0, 0);
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInk, 0, &box, 0, 0, nullptr, 0));
    testing_support::MakeSurface(&target, 640, 480, kPaper, 0);
    testing_support::MakeSurface(&g_Surfaces[kInterface], 128, 16, kInterfaceColour);
    world.m_pCurVars = flowVars;
  }
  void TearDown() override {
    ClearPopupList();
    DDReleaseSurfaceList(g_PopupSurfaces);
    g_PopupSurfaces.clear();
    g_PopupDescs.clear();
    g_Fonts[1].Release();
    DDReleaseSurface(&g_Surfaces[kInterface]);
    DDReleaseSurface(&target);
    DDReleaseSurface(&box);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&target, x, y); }
  // Pixels of the rectangle that are not paper.
  int Inked(int x, int y, int w, int h) {
    int n = 0;
    const uint32_t paper = testing_support::PaletteArgb(kPaper);
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (At(i, j) != paper) ++n;
    return n;
  }
  void Paper() { DDFillSurface(&target, kPaper); }

  testing_support::TempDir dir;
  testkit::cTestWorld world;
  DDSURFACEDATA box, target;
  int32_t flowVars[2] = {0, 0};
};

// A text pop-up at a screen position in pixels, untimed, without zoom.
inline void TextAt(cPopup& p, const std::string& text, int x, int y, int expand = 0, int refresh = 0,
                   int interval = 0) {
  p.Setup(POPUP_TEXT, text, 0, 0, 0, POPPOS_SCREEN, 1, x, y, 0, 0, 0, 1, 1, 0, 0, 0, 1, expand, refresh, interval, 0, 0,
          0, 0, nullptr, 0);
}

}  // namespace popup_test
