// The slot list and the text window drawn with the shell's second font (the
// test font, a plain box picture).
#include <gtest/gtest.h>

#include "app/program/program_objects.h"
#include "app/scene/menu_windows.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "project/global_records.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

namespace {

using testing_support::PaletteArgb;
using testing_support::PixelAt;

constexpr int kBoxColour = 30, kFrameColour = 240, kBackColour = 50;

class MenuWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(true);
    testing_support::InstallTestFont(m_dir.path());
    testing_support::MakeSurface(&m_box, 640, 480, kBoxColour, 0);
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, 241, 0, &m_box, 1, kFrameColour,
                                  nullptr, 0));
    DDFillSurface(&BackBuffer, kBackColour);
  }
  void TearDown() override {
    ResetFont(&g_Fonts[1]);
    DDReleaseSurface(&m_box);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return PixelAt(&BackBuffer, x, y); }
  // Pixels of the rectangle that are neither box nor frame: the text's ink.
  int Ink(int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (At(i, j) != PaletteArgb(kBoxColour) && At(i, j) != PaletteArgb(kFrameColour)) ++n;
    return n;
  }
  testing_support::TempDir m_dir;
  DDSURFACEDATA m_box;
};

TEST_F(MenuWindowsTest, SaveSlotsRowsTimesAndSeparators) {
  cVector<cSaveSlot> slots(12);
  slots[4].m_bUsed = 1;
  slots[4].m_Time.wYear = 2024;
  DrawSaveSlots(&BackBuffer, 160, 160, slots, 4, 3);  // entries 4, 5 and 6, numbered 5 to 7
  EXPECT_EQ(At(161, 161), PaletteArgb(kBoxColour));
  EXPECT_EQ(At(479, 206), PaletteArgb(kBoxColour));
  EXPECT_EQ(At(480, 200), PaletteArgb(kFrameColour));  // the window's right frame
  EXPECT_EQ(At(481, 200), PaletteArgb(kBackColour));
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(At(165, 160 + 16 * r + 15), PaletteArgb(kFrameColour));
    EXPECT_EQ(At(165, 160 + 16 * r + 14), PaletteArgb(kBoxColour));
    EXPECT_GT(Ink(176, 160 + 16 * r, 16, 14), 0);  // the number
  }
  EXPECT_EQ(At(165, 160 + 32 + 15), PaletteArgb(kBoxColour));  // no separator below the last row
  EXPECT_EQ(At(165, 160 + 48), PaletteArgb(kFrameColour));      // but the window's frame
  EXPECT_GT(Ink(224, 160, 200, 14), 0);                         // entry 4 is used: its time
  EXPECT_EQ(Ink(224, 176, 200, 14), 0);                         // entry 5 is not
  EXPECT_EQ(Ink(176, 176 + 16, 16, 14) > 0, true);
}

TEST_F(MenuWindowsTest, SaveSlotsPastTheListLeaveRowsEmpty) {
  cVector<cSaveSlot> slots(2);
  DrawSaveSlots(&BackBuffer, 0, 0, slots, 1, 3);
  EXPECT_GT(Ink(16, 0, 16, 14), 0);
  EXPECT_EQ(Ink(16, 16, 16, 14), 0);
  EXPECT_EQ(Ink(16, 32, 16, 14), 0);
}

TEST_F(MenuWindowsTest, TextWindowWidthWithAndWithoutTheMarker) {
  g_SystemData.m_vSysTexts.At(10) = "ab";
  g_SystemData.m_vSysTexts.At(11) = "abcd";
  struct Case {
    int marker;
    int wantWidth;
  } cases[] = {{0, 64}, {1, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    DDFillSurface(&BackBuffer, kBackColour);
    DrawTextWindow(100, 200, 10, 2, c.marker);
    EXPECT_EQ(At(100 + c.wantWidth, 210), PaletteArgb(kFrameColour));
    EXPECT_EQ(At(100 + c.wantWidth - 1, 210), PaletteArgb(kBoxColour));
    EXPECT_EQ(At(120, 232), PaletteArgb(kFrameColour));  // two lines of 16
    // The marker leaves the first character cell free of ink.
    EXPECT_EQ(Ink(100, 200, 16, 32) > 0, c.marker == 0);
  }
}

TEST_F(MenuWindowsTest, CountZeroDrawsNothing) {
  DrawTextWindow(100, 200, 10, 0, 1);
  cVector<cSaveSlot> slots(3);
  DrawSaveSlots(&BackBuffer, 100, 100, slots, 0, 0);
  for (auto [x, y] : {std::pair{99, 199}, std::pair{100, 200}, std::pair{99, 99}, std::pair{150, 110}})
    EXPECT_EQ(At(x, y), PaletteArgb(kBackColour));
}

}  // namespace
