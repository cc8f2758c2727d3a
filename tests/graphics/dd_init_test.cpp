// Start-up of both back ends, formats, and the end of the layer.
#include "foundation/fatal.h"
#include "graphics/dd_init.h"
#include "graphics/dd_present.h"
#include "graphics/dd_surface.h"
#include "platform/video/display.h"
#include "support/graphics_fixture.h"

using testing_support::GraphicsMode;
using testing_support::GraphicsTest;
using plat::PixelFormat;

// The tests start the layer themselves, often several times in a row, and read the message boxes
// it raised from s_boxes.
class DDInitTest : public GraphicsTest {};

// Under Direct3D blank surfaces get a format with alpha even when the back buffer has none; under
// DirectDraw they share the back buffer's format.
TEST_F(DDInitTest, EachModeStartsWithItsFormats) {
  struct Case {
    GraphicsMode mode;
    PixelFormat back;     // back buffer
    PixelFormat surface;  // blank surfaces
  } cases[] = {
      {{1, 32, 1}, PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8},
      {{1, 32, 0}, PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8},
      {{1, 16, 1}, PixelFormat::A1R5G5B5, PixelFormat::A1R5G5B5},
      {{1, 16, 0}, PixelFormat::R5G6B5, PixelFormat::A1R5G5B5},
      {{0, 32, 0}, PixelFormat::X8R8G8B8, PixelFormat::X8R8G8B8},
      {{0, 16, 0}, PixelFormat::R5G6B5, PixelFormat::R5G6B5},
      {{0, 8, 0}, PixelFormat::I8, PixelFormat::I8},
      {{0, 24, 0}, PixelFormat::R8G8B8, PixelFormat::R8G8B8},
      {{0, 16, 1}, PixelFormat::X8R8G8B8, PixelFormat::X8R8G8B8},  // a window takes the desktop's depth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode.bD3D << "/" << c.mode.nBpp << "/" << c.mode.nWindowMode);
    ASSERT_TRUE(Start(c.mode));
    EXPECT_EQ(DDSet.bStarted, 1);
    // Exactly one of the two contexts exists while the layer runs, and code tells the back ends
    // apart by which pointer is set.
    EXPECT_EQ(lpDTCon != nullptr, c.mode.bD3D == 1);
    EXPECT_EQ(lpDDCon != nullptr, c.mode.bD3D == 0);
    EXPECT_EQ(BackBuffer.Pixels()->Format(), c.back);
    EXPECT_EQ(BackBuffer.nWidth, 640);
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateSurface(&sd, 8, 8, 1, 0, 0, 0, 0));
    EXPECT_EQ(sd.Pixels()->Format(), c.surface);
    // Released before DDEnd, which would otherwise raise the leak box and break the check for no
    // boxes after the loop.
    DDReleaseSurface(&sd);
    DDEnd();
    EXPECT_EQ(lpDTCon, nullptr);
    EXPECT_EQ(lpDDCon, nullptr);
  }
  EXPECT_TRUE(s_boxes.empty());
}

// pfScreen and pfSurface differ under 16-bit Direct3D: the R5G6B5 screen has 6 green bits, maximum
// 63, while A1R5G5B5 surfaces have 5, maximum 31, with alpha at bit 15. Under DirectDraw surfaces
// are R5G6B5 too.
TEST_F(DDInitTest, PixelRecordsFollowTheMode) {
  ASSERT_TRUE(Start({1, 16, 0}));
  EXPECT_EQ(pfScreen.nGMax, 63);
  EXPECT_EQ(pfScreen.nRShift, 11);
  EXPECT_EQ(pfSurface.nAShift, 15);
  EXPECT_EQ(pfSurface.nGMax, 31);
  DDEnd();
  ASSERT_TRUE(Start({0, 16, 0}));
  EXPECT_EQ(pfSurface.nRShift, 11);
  EXPECT_EQ(pfSurface.nGShift, 5);
  EXPECT_EQ(pfSurface.nGMax, 63);
  EXPECT_EQ(pfSurface.nBMax, 31);
}

TEST_F(DDInitTest, Direct3DRefusals) {
  for (int bits : {8, 24}) {  // only 16 and 32 bits
    EXPECT_FALSE(Start({1, bits, 1}));
    // Nothing half made is left behind for the next start.
    EXPECT_EQ(lpDTCon, nullptr);
    EXPECT_EQ(lpDevice, nullptr);
    // A DirectDraw start straight after the refusal, with no DDEnd between, must give a layer that
    // can create surfaces.
    EXPECT_TRUE(Start({0, 16, 1}));
    DDSURFACEDATA sd;
    EXPECT_TRUE(DDCreateSurface(&sd, 8, 8, 1, 0, 0, 0, 0));
    DDReleaseSurface(&sd);
    DDEnd();
  }
  // A driver interface version of 8 is refused even at 32 bits, a depth that starts otherwise.
  plat::GetDisplayInfo().ddiVersion = 8;
  EXPECT_FALSE(Start({1, 32, 1}));
  DDEnd();
  // The start-up's fallback: DirectDraw after a failed Direct3D start.
  EXPECT_TRUE(Start({0, 32, 1}));
}

// VSync paces frames only while the display runs at the target rate; the
// display's rate is never changed for it.
TEST_F(DDInitTest, VSyncPacesOnlyAtTheDisplayRate) {
  plat::GetDisplayInfo().refreshRate = 75;
  // The target rate is 60 on a 75 Hz display, so pacing at 60 must be denied and the display left
  // at 75.
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, nullptr, nullptr, 0, 0));
  EXPECT_EQ(plat::GetDisplayInfo().refreshRate, 75);
  EXPECT_FALSE(DDVSyncPaces(60));
  EXPECT_TRUE(DDVSyncPaces(75));
  DDEnd();
  // Only the sixth argument differs from the first start, 1 there and 0 here; with 0, even the
  // display's own rate does not pace.
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 1, nullptr, nullptr, 0, 0));
  EXPECT_FALSE(DDVSyncPaces(75));
}

TEST_F(DDInitTest, SecondFullScreenStartEndsTheFirstAndLeaksAreReported) {
  ASSERT_TRUE(Start({0, 32, 0}));
  plat::SurfacePtr old = BackBuffer.Pixels() ? BackBuffer.lpDD->lpSurface : nullptr;
  // Started without a DDEnd: the running layer is ended first, and since no surface was forgotten,
  // no leak box appears.
  ASSERT_TRUE(Start({0, 16, 0}));
  EXPECT_EQ(BackBuffer.Pixels()->Format(), PixelFormat::R5G6B5);
  EXPECT_TRUE(s_boxes.empty());
  DDSURFACEDATA forgotten;  // never released before the end
  ASSERT_TRUE(DDCreateSurface(&forgotten, 4, 4, 0, 0, 0, 0, 0));
  DDEnd();
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], "解放漏れがあります");
  DDReleaseSurface(&forgotten);
}

// Each side goes up to the next power of two by itself: 640 to 1024, 480 to 512, while 256, 1 and
// 0 stay.
TEST_F(DDInitTest, TexturesRoundToTheDevicesRules) {
  plat::GetDisplayInfo().pow2Textures = true;
  ASSERT_TRUE(Start({1, 32, 1}));
  struct Case {
    int w, h, tw, th;
  } cases[] = {{640, 480, 1024, 512}, {300, 256, 512, 256}, {0, 1, 0, 1}};
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    DDRoundTextureSize(&w, &h);
    EXPECT_EQ(w, c.tw);
    EXPECT_EQ(h, c.th);
  }
  // The texture is rounded, but nWidth keeps the size asked for, so the two must not be mixed up.
  EXPECT_EQ(VirBackBuffer.nTexWidth, 1024);
  EXPECT_EQ(VirBackBuffer.nWidth, 640);
  // Square textures take the larger rounded side for both: 640 x 480 becomes 1024 x 512, then 1024
  // x 1024.
  lpDTCon->bSquareOnly = 1;
  int w = 640, h = 480;
  DDRoundTextureSize(&w, &h);
  EXPECT_EQ(h, 1024);
}

TEST_F(DDInitTest, ErrorBoxesGoThroughTheLayersBox) {
  ASSERT_TRUE(Start({0, 32, 1}));
  // The hook must report success and pass the text on unchanged, as exactly one box.
  EXPECT_TRUE(ShowErrorBox("box text"));  // the foundation's hook
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], "box text");
}
