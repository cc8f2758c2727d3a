// Full screen on both back ends: "WindowMode" 0 makes the main window full
// screen with Direct3D as with DirectDraw, at every depth the back end
// takes (8 bits only with DirectDraw, on the demo's blend tables); a window
// stays a window. The whole program headless on the demo.
#include <gtest/gtest.h>

#include <string>

#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "graphics/dd_context.h"
#include "platform/core/messages.h"
#include "platform/window/main_window.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

struct Seen {
  int frames = 0;
  bool fullScreen = false;
  int nBpp = 0, nWindowMode = -1, bD3D = -1;
} g_seen;

// Looks at the first frame of the title, then closes the program.
class cLookingTitle : public cScene {
 public:
  void Run() override {
    if (++g_seen.frames == 1) {
      g_seen.fullScreen = plat::IsMainWindowFullScreen();
      g_seen.nBpp = DDSet.nBpp;
      g_seen.nWindowMode = DDSet.nWindowMode;
      g_seen.bD3D = DDSet.bD3D;
      plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
    }
  }
};
cScene* MakeLookingTitle(iStageLink**) { return new cLookingTitle; }

class StartupFullScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::StartRecordingBoxes();
    SetSceneFactory(kSceneTitle, MakeLookingTitle);
  }
  void TearDown() override {
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
  }
  testing_support::TempDir dir_;
};

TEST_F(StartupFullScreenTest, WindowModeZeroIsFullScreenOnBothBackEnds) {
  struct Case {
    const char *direct3D, *windowMode, *bpp;
    bool fullScreen;
    int nBpp;
  } cases[] = {
      {"1", "0", "0", true, 32},   // the project's Direct3D choice
      {"1", "0", "16", true, 16},
      {"0", "0", "0", true, 8},    // the project's DirectDraw choice: 8 bits, on the demo's blend tables
      {"0", "0", "16", true, 16},
      {"0", "0", "32", true, 32},
      {"1", "1", "0", false, 32},  // in a window, the desktop's depth
      {"1", "2", "0", false, 32},
      {"0", "1", "0", false, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Direct3D=") + c.direct3D + " WindowMode=" + c.windowMode + " Bpp=" + c.bpp);
    testing_support::SetSystemIniValues({{"Direct3D", c.direct3D}, {"WindowMode", c.windowMode}, {"Bpp", c.bpp}});
    g_seen = Seen{};
    testing_support::g_shownBoxes.clear();
    ASSERT_EQ(testing_support::RunHeadless(), 0);
    EXPECT_TRUE(testing_support::g_shownBoxes.empty()) << testing_support::g_shownBoxes.front();
    ASSERT_GE(g_seen.frames, 1) << "the title never showed";
    EXPECT_EQ(g_seen.bD3D, c.direct3D[0] - '0');
    EXPECT_EQ(g_seen.nWindowMode, c.fullScreen ? 0 : 1);
    EXPECT_EQ(g_seen.fullScreen, c.fullScreen);
    EXPECT_EQ(g_seen.nBpp, c.nBpp);
  }
}

}  // namespace
