#include <gtest/gtest.h>

#include <vector>

#include "graphics/dd_blit.h"
#include "graphics/dd_dialog.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_present.h"
#include "graphics/dd_surface.h"
#include "graphics/dd_window.h"
#include "support/draw_fixture.h"

using namespace testing_support;

namespace {

// A 16-column source whose column i (and row j) tell where a pixel came from.
class HelpersTest : public BothBackEnds {
 protected:
  void SetUp() override {
    BothBackEnds::SetUp();
    MakeSurface(&src, 64, 64, 0, 1);
    for (int i = 0; i < 16; ++i) DDBoxFill(&src, i * 4, 0, 4, 64, uint32_t(20 + i));
    MakeSurface(&dst, 128, 128, 2, 0);
  }
  void TearDown() override {
    DDReleaseSurface(&src);
    DDReleaseSurface(&dst);
    BothBackEnds::TearDown();
  }
  // Palette index at (x, y) of dst, -1 when it is none of the palette's colours.
  int At(int x, int y) {
    const uint32_t argb = PixelAt(&dst, x, y);
    for (int i = 1; i < 256; ++i)
      if (PaletteArgb(i) == argb) return i;
    return -1;
  }
  DDSURFACEDATA src, dst;
};

TEST_P(HelpersTest, NumbersAlignInTheirField) {
  struct Case {
    int value, minDigits, centre;
    std::vector<int> columns;  // x of each digit drawn (digit width 4: strip column = digit)
  } cases[] = {
      {7, 3, 0, {8}}, {7, 3, 1, {4}}, {1234, 2, 0, {0, 4, 8, 12}}, {0, 1, 0, {0}}, {-5, 1, 0, {0}}};
  for (const Case& c : cases) {
    DDFillSurface(&dst, 2);
    DDDrawNumber(&dst, 0, 0, 4, 8, &src, 0, 0, 0, c.value, c.minDigits, c.centre);
    std::string digits = std::to_string(c.value < 0 ? 0 : c.value);
    for (size_t i = 0; i < c.columns.size(); ++i)
      EXPECT_EQ(At(c.columns[i] + 1, 1), 20 + (digits[i] - '0')) << c.value << " digit " << i;
    EXPECT_EQ(At(c.columns.back() + 5, 1), 2) << c.value;
  }
}

TEST_P(HelpersTest, StripesAndWaves) {
  DDStripeBlt(&dst, 10, 10, 50, 20, 12, 3, &src, 0, 0, 0, 1);  // 4 bands of 12, 2 columns not drawn
  EXPECT_EQ(At(10, 13), 20);  // band 0 moved down
  EXPECT_EQ(At(10, 12), 2);
  EXPECT_EQ(At(22, 7), 23);   // band 1 moved up
  EXPECT_EQ(At(57, 7), 31);   // band 3 ends at column 47
  EXPECT_EQ(At(58, 13), 2);   // the remainder is not drawn
  EXPECT_EQ(At(58, 7), 2);

  DDFillSurface(&dst, 2);
  DDWaveBlt(&dst, 0, 0, 16, 8, 1, 0.0, 0, 4, &src, 0, 0, 0, 1);  // amplitude 0: a copy in bands
  for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, 0), 20 + x / 4) << x;
  DDFillSurface(&dst, 2);
  DDWaveBlt(&dst, 0, 0, 16, 8, 1, 5.0, 0, 0, &src, 0, 0, 0, 1);  // band size 0: nothing
  EXPECT_EQ(At(0, 0), 2);
  // Amplitude 2, 1 wave, bands of 4 over 16 columns: band k at (k x 90) degrees,
  // a floating-point angle; trunc(2 sin + 0.5) moves them 2, 0, -1, 0.
  DDFillSurface(&dst, 2);
  DDWaveBlt(&dst, 0, 10, 16, 8, 1, 2.0, 0, 4, &src, 0, 0, 0, 1);
  EXPECT_EQ(At(0, 12), 20);
  EXPECT_EQ(At(0, 11), 2);
  EXPECT_EQ(At(4, 10), 21);
  EXPECT_EQ(At(8, 9), 22);
  EXPECT_EQ(At(8, 8), 2);
  EXPECT_EQ(At(12, 10), 23);
}

TEST_P(HelpersTest, TurnNarrowsAndShowsTheBack) {
  DDSURFACEDATA back;
  MakeSurface(&back, 16, 16, 99, 0);
  struct Case {
    int progress, left, right, colour;  // drawn columns [left, right)
  } cases[] = {{0, 0, 16, 20}, {7, 7, 9, 20}, {8, 7, 9, 99}, {15, 0, 16, 99}};
  for (const Case& c : cases) {
    DDFillSurface(&dst, 2);
    DDTurnBlt(&dst, 0, 0, 16, 8, &src, 0, 0, &back, 0, 0, 4, 8, 0, c.progress, 0);
    for (int x = 0; x < 18; ++x)
      EXPECT_EQ(At(x, 2), x >= c.left && x < c.right ? c.colour : 2) << "r " << c.progress << " x " << x;
  }
  DDFillSurface(&dst, 2);
  DDTurnBlt(&dst, 0, 0, 1, 8, &src, 0, 0, &back, 0, 0, 4, 8, 0, 0, 0);  // too narrow to turn
  EXPECT_EQ(At(0, 2), 2);
  DDReleaseSurface(&back);
}

TEST_P(HelpersTest, BlurAveragesTheUpperLeftWindowAndMosaicSamplesBlocks) {
  // Radius 1: the pixel, its left, upper and upper-left neighbours.
  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDBlur(&dst, 0, 0, 8, 2, 1, 1, &src, 2, 0, 0, nullptr));
  // Source columns 2,3 have colour 20, 4..7 colour 21: x = 2 averages 20 and 21.
  const uint32_t c20 = PaletteArgb(20), c21 = PaletteArgb(21);
  auto avg = [](uint32_t a, uint32_t b, int sh) { return (((a >> sh) & 255) + ((b >> sh) & 255)) / 2; };
  const uint32_t got = PixelAt(&dst, 2, 1);
  EXPECT_EQ((got >> 16) & 255, avg(c20, c21, 16));
  EXPECT_EQ(got & 255, avg(c20, c21, 0));
  EXPECT_EQ(PixelAt(&dst, 1, 1), c20);
  EXPECT_TRUE(DDBlur(&dst, 0, 0, 8, 2, 0, 1, &src, 0, 0, 0, nullptr));  // radius 0: nothing

  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDMosaic(&dst, 0, 0, 10, 4, 6, &src, 2, 0, 0, nullptr));
  EXPECT_EQ(PixelAt(&dst, 5, 3), c20);   // block 0 samples source column 2
  EXPECT_EQ(PixelAt(&dst, 6, 0), PaletteArgb(22));  // block 1 samples column 8
  EXPECT_EQ(At(10, 0), 2);
  // Samples outside the source are never read: those blocks stay as they were.
  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDMosaic(&dst, 0, 0, 8, 8, 4, &src, 60, 0, 0, nullptr));
  EXPECT_EQ(At(1, 1), 35);
  EXPECT_EQ(At(5, 1), 2);
}

TEST_P(HelpersTest, BlurOfAnAreaFarLargerThanBothSurfaces) {
  // Radius 1 looks up and left only: grown right and down far past both
  // surfaces, the area blurs its first pixels as the small one does.
  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDBlur(&dst, 3, 1, 8, 2, 1, 1, &src, 2, 0, 0, nullptr));
  std::vector<uint32_t> small;
  for (int y = 1; y < 3; ++y)
    for (int x = 3; x < 11; ++x) small.push_back(PixelAt(&dst, x, y));
  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDBlur(&dst, 3, 1, 1 << 20, 1 << 20, 1, 1, &src, 2, 0, 0, nullptr));
  std::vector<uint32_t> large;
  for (int y = 1; y < 3; ++y)
    for (int x = 3; x < 11; ++x) large.push_back(PixelAt(&dst, x, y));
  EXPECT_EQ(large, small);
  EXPECT_EQ(PixelAt(&dst, 50, 30), PaletteArgb(32));  // source (49, 29) and its neighbours
  EXPECT_EQ(At(100, 60), 2);  // its window lies past the source's right edge: not drawn
  // A radius as large as the area: every pixel on the destination averages
  // the whole source.
  DDFillSurface(&dst, 2);
  ASSERT_TRUE(DDBlur(&dst, 0, 0, 1 << 20, 1 << 20, 1 << 20, 1 << 20, &src, 0, 0, 0, nullptr));
  EXPECT_EQ(PixelAt(&dst, 127, 127), PixelAt(&dst, 70, 127));
  EXPECT_NE(At(127, 127), 2);
}

TEST_P(HelpersTest, MosaicBlocksCutByTheDestinationsEdges) {
  // Blocks of 3 from source column 1, the area hanging over the left edge and over
  // the right one: a pixel at area column c shows source column 1 + 3 (c / 3).
  for (int left : {-5, 115}) {
    SCOPED_TRACE(left);
    DDFillSurface(&dst, 2);
    ASSERT_TRUE(DDMosaic(&dst, left, 126, 20, 5, 3, &src, 1, 0, 0, nullptr));
    for (int x = 0; x < 128; ++x) {
      const int c = x - left;
      const int want = c >= 0 && c < 20 ? 20 + (1 + 3 * (c / 3)) / 4 : 2;
      EXPECT_EQ(At(x, 127), want) << x;
      EXPECT_EQ(At(x, 125), 2) << x;
    }
  }
}

TEST_P(HelpersTest, BitmapTextFollowsTheSheetAndWraps) {
  DDSURFACEDATA sheet;
  MakeSurface(&sheet, 128, 160, 0, 1);
  DDBoxFill(&sheet, 8, 64, 8, 16, 77);   // 'A' = 0x41: column 1, row 4
  DDBoxFill(&sheet, 16, 64, 8, 16, 78);  // 'B'
  DDDrawBmpText(&dst, 0, 16, 8, 16, &sheet, "A\nB");
  EXPECT_EQ(At(1, 17), 77);
  EXPECT_EQ(At(1, 33), 78);
  DDReleaseSurface(&sheet);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, HelpersTest, ::testing::Values(true, false), testing_support::BackEndNames());

int g_minimised = 0;
void Minimise(plat::HWND) { ++g_minimised; }

TEST(PresentTest, LostDeviceReturnsZeroAndMinimisesOnlyInFullScreen) {
  StartGraphics(true);
  DDWINDOWHOOKS hooks;
  hooks.MinimizeNoActivate = Minimise;
  SetDDWindowHooks(hooks);
  EXPECT_EQ(DDFlip(60, 0, nullptr), 1);
  lpDevice->SetLost(true);
  EXPECT_EQ(DDFlip(60, 0, nullptr), 0);
  EXPECT_EQ(g_minimised, 0);
  DDSet.nWindowMode = 0;
  EXPECT_EQ(DDFlip(60, 0, nullptr), 0);
  EXPECT_EQ(g_minimised, 1);
  DDSet.nWindowMode = 1;
  lpDevice->SetLost(false);
  SetDDWindowHooks(DDWINDOWHOOKS{});
  StopGraphics();
}

TEST(PresentTest, SwitchingTheVirtualBackBufferOffCopiesIt) {
  StartGraphics(true);
  DDFillSurface(&BackBuffer, 4);
  DDSetVirtualBackBuffer(1);
  DDFillSurface(&BackBuffer, 9);  // drawn on the virtual back buffer
  EXPECT_EQ(BackBuffer.Pixels()->GetArgb(3, 3) | 0xFF000000u, PaletteArgb(4));
  DDSetVirtualBackBuffer(0);
  EXPECT_EQ(BackBuffer.Pixels()->GetArgb(3, 3) | 0xFF000000u, PaletteArgb(9));
  StopGraphics();
}

int g_gateCalls = 0;
bool Gate(unsigned, int, const void*) { return ++g_gateCalls >= 3; }

TEST(PresentTest, WithoutVSyncTheGateHoldsTheFrame) {
  StartGraphics(true);
  SetDDFrameGate(Gate, nullptr);
  EXPECT_EQ(DDFlip(60, 0, nullptr), 1);
  EXPECT_EQ(g_gateCalls, 3);
  SetDDFrameGate(nullptr, nullptr);
  StopGraphics();
}

}  // namespace
