// Restoring a lost display on both back ends, through the video layer's fault-injection switches.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_present.h"
#include "graphics/dd_restore.h"
#include "graphics/font.h"
#include "graphics/glyph_cache.h"
#include "platform/video/display_loss.h"
#include "support/bmp_fixture.h"
#include "support/effect_fixture.h"
#include "support/graphics_fixture.h"
#include "support/test_font.h"

using namespace testing_support;

namespace {

// The pixels run row by row from the top left, so entry 2 is x 0, y 1.
const uint32_t kBmp[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Each test marks surfaces with known pixels, loses them through the platform switches and then
// checks which contents came back and which are only flagged as lost.
class RestoreTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    WriteFile("a.bmp", MakeBmp(BmpSpec{2, 2, 24, false, {}, {kBmp, kBmp + 4}}));
  }
  void TearDown() override {
    // The switch is global and a failed ASSERT can leave a test while the display is away, so it
    // is put back here for the next test.
    plat::SetDisplayAway(false);
    // The DirectDraw tests never create these three, so the release also runs on surfaces that
    // hold nothing.
    for (DDSURFACEDATA* sd : {&m_file, &m_blank, &m_canvas}) DDReleaseSurface(sd);
    GraphicsTest::TearDown();
  }
  // The top byte is masked off because the 24-bit file carries no alpha to compare with.
  bool FileIntact(DDSURFACEDATA* sd) {
    for (int i = 0; i < 4; ++i)
      if ((Get(sd, i % 2, i / 2) & 0xFFFFFF) != kBmp[i]) return false;
    return true;
  }
  // Pixels come out row by row, which makes the last element the bottom right pixel.
  std::vector<uint32_t> Pixels(DDSURFACEDATA* sd) {
    std::vector<uint32_t> v;
    for (int y = 0; y < sd->nHeight; ++y)
      for (int x = 0; x < sd->nWidth; ++x) v.push_back(Get(sd, x, y));
    return v;
  }
  DDSURFACEDATA m_file, m_blank, m_canvas;
};

TEST_F(RestoreTest, Direct3DResetRecreatesSurfacesAndRebuildsFonts) {
  ASSERT_TRUE(Start({1, 32, 1}, 64, 32));
  InstallTestFont(m_dir.path());
  ASSERT_EQ(DDCreateSurfaceFromFile(&m_file, "a.bmp", 0, 32, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&m_blank, 4, 4, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&m_canvas, 64, 16, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
  cFont font;
  font.Create(kTestFontFamily, 0, 10, 10, 16, 200, 0, nullptr, 1, 240, nullptr, 1);
  ASSERT_TRUE(font.HalfCache() && font.FullCache());
  font.DrawText(&m_canvas, 0, 0, "Aド");
  const std::vector<uint32_t> text = Pixels(&m_canvas);
  // This surface has no file behind it, so the marker value shows whether its contents survived.
  FillRaw(&m_blank, 0xFF123456);

  EXPECT_EQ(DDRestoreSurface(), 0) << "a device that was not lost is not reset";
  EXPECT_EQ(Get(&m_blank, 1, 1), 0xFF123456u);
  EXPECT_FALSE(DDIsContentsLost(&m_blank));

  // The whole device is lost at once here, whereas the DirectDraw tests below lose surfaces one by
  // one.
  plat::LoseDevice(*lpDevice);
  plat::SetDisplayAway(true);
  // While the display is away both the flip and the restore report 0, and the same restore call
  // gives 1 once the display is back.
  EXPECT_EQ(DDFlip(0, 0, nullptr), 0);
  EXPECT_EQ(DDRestoreSurface(), 0) << "the display is still away";
  plat::SetDisplayAway(false);
  EXPECT_EQ(DDRestoreSurface(), 1);
  EXPECT_EQ(DDFlip(0, 0, nullptr), 1);

  EXPECT_TRUE(FileIntact(&m_file)) << "reloaded from its bitmap file";
  // The surface exists again but its pixels are gone. The flag tells the owner to redraw, and it
  // stays set until DDClearContentsLost is called.
  EXPECT_TRUE(DDIsContentsLost(&m_blank));
  EXPECT_NE(Get(&m_blank, 1, 1), 0xFF123456u);
  EXPECT_FALSE(DDIsContentsLost(&font.HalfCache()->m_Surface)) << "the glyph caches were redrawn";
  EXPECT_FALSE(DDIsContentsLost(&font.FullCache()->m_Surface));
  DDClearContentsLost(&m_blank);
  EXPECT_FALSE(DDIsContentsLost(&m_blank));
  // Text drawn through the rebuilt caches and the recreated back buffer.
  FillRaw(&m_canvas, text.back());
  // The canvas was just refilled with the bottom right pixel of the first drawing, which stands
  // for the background, so both drawings must agree in each pixel.
  font.DrawText(&m_canvas, 0, 0, "Aド");
  EXPECT_EQ(Pixels(&m_canvas), text);
  FillRaw(&BackBuffer, 0xFF000000);
  font.DrawText(&BackBuffer, 0, 0, "A");
  // Counting pixels that are not black in the 16 x 16 corner is enough to show that a glyph
  // reached the new back buffer.
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ink += (Get(&BackBuffer, x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(ink, 5);
}

TEST_F(RestoreTest, DirectDrawRestoresAndReloadsTheSurfaceTable) {
  // DDInit is handed these local arrays, and the later DDRestore reloads from them without being
  // passed them again, so DDEnd has to run before they go out of scope.
  DDSURFACEDATA table[2];
  cBmpDesc bmps[2];
  bmps[0].Set("a.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  bmps[1].Set("E", 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  ASSERT_TRUE(DDInit(0, nullptr, 8, 4, 32, 0, 0, 1, 60, 0, table, bmps, 2, 0));
  const int entries[2] = {0, 1};
  ASSERT_TRUE(DDReloadSurfaces(table, entries, 2));
  ASSERT_TRUE(FileIntact(&table[0]));
  FillRaw(&table[1], 0x123456);

  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(Get(&table[1], 0, 0), 0x123456u) << "nothing lost, nothing touched";
  EXPECT_FALSE(DDIsContentsLost(&table[1]));

  // Entry 0 comes from a bitmap and can be reloaded; entry 1 comes back only with its contents
  // marked lost.
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &table[0], &table[1]}) plat::LoseSurface(sd->lpDD->lpSurface);
  plat::SetDisplayAway(true);
  // DDRestore returns true even though nothing could be restored yet, so its result alone does not
  // tell whether the surfaces are usable. IsSurfaceLost does.
  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(plat::IsSurfaceLost(table[0].Pixels()), plat::DDERR_SURFACELOST) << "cannot restore while away";
  plat::SetDisplayAway(false);
  EXPECT_TRUE(DDRestore());
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &table[0], &table[1]})
    EXPECT_EQ(plat::IsSurfaceLost(sd->Pixels()), plat::DD_OK);
  EXPECT_TRUE(FileIntact(&table[0]));
  EXPECT_TRUE(DDIsContentsLost(&table[1]));
  DDEnd();
}

TEST_F(RestoreTest, DirectDrawEightBitsSetsThePaletteAgain) {
  ASSERT_TRUE(Start({0, 8, 0}, 8, 4));
  for (int i = 0; i < 256; ++i) DisplayPalette[i] = {uint8_t(i), 3, uint8_t(255 - i), 1};
  // Entry 77 is wiped in the palette object only. DisplayPalette still holds red 77 and green 3,
  // so those values can return only if the restore sets the palette again.
  lpDDPalette->entries[77] = {0, 0, 0, 0};
  plat::LoseSurface(PrimarySD.lpDD->lpSurface);
  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(lpDDPalette->entries[77].peRed, 77);
  EXPECT_EQ(lpDDPalette->entries[77].peGreen, 3);
}

}  // namespace
