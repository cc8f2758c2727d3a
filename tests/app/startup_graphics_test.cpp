// The whole program headless at 16 bits on both back ends: what start-up makes of
// the project's transparent colour and font shadow, seen from the first frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/boot_data.h"
#include "app/program/program_objects.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& g_boxes = testing_support::g_shownBoxes;
// Counted by the probe scene and reset in SetUp, because it outlives each run of the program.
int g_frames = 0;

// What the first frame finds.
struct Seen {
  int nBpp = 0;
  bool shadows[kFontCount] = {};
  std::string sprite;  // a 24-bit sprite of a black and a project-coloured pixel: 'x' shown, '.' transparent
} g_seen;

// Stands in for the title scene. The first frame takes the measurements and the third posts Escape
// (0x1B) to the main window to end the run, so a test reads g_seen only after RunHeadless returns.
class cProbeScene : public cScene {
 public:
  void Run() override {
    if (++g_frames == 1) Look();
    if (g_frames == 3) plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
  }
  static void Look() {
    g_seen.nBpp = DDSet.nBpp;
    for (int i = 0; i < kFontCount; ++i) g_seen.shadows[i] = g_Fonts[i].Shadow();
    DDSURFACEDATA sprite, canvas;
    // The two calls report success in opposite ways: 0 from the file loader, true from
    // DDCreateSurface. If either fails, g_seen.sprite stays empty and the tests' comparison with
    // "x." fails.
    if (DDCreateSurfaceFromFile(&sprite, "probe.bmp", 1, DDSet.nBpp, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        !DDCreateSurface(&canvas, 2, 2, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0))
      return;
    // The fill differs from both sprite colours, so a pixel left undrawn can be told from black as
    // well as from the project's colour.
    DDFillSurfaceRGB(&canvas, 0xFF0000FF);
    // Covers the top row only; the bottom row keeps the fill for comparison.
    DDBlt(&canvas, 0, 0, 2, 1, &sprite, 0, 0, 1);
    DDSURFACEDATA* c = DDResolveAlias(&canvas);
    DDResolveVirtual(&c);
    // Read back from the surface instead of compared with the fill constant, since 16 bits may
    // store the colour differently.
    const uint32_t paper = c->Pixels()->GetPixel(0, 1);
    // Black drawn over the fill gives 'x' and a skipped green pixel gives '.', hence "x.". The
    // string is appended to, so it relies on SetUp having cleared g_seen.
    for (int x = 0; x < 2; ++x) g_seen.sprite += c->Pixels()->GetPixel(x, 0) == paper ? '.' : 'x';
    DDReleaseSurface(&sprite);
    DDReleaseSurface(&canvas);
  }
};
cScene* MakeProbeScene(iStageLink**) { return new cProbeScene; }

class StartupGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    g_frames = 0;
    g_seen = Seen{};
    SetSceneFactory(kSceneTitle, MakeProbeScene);
  }
  void TearDown() override {
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
  }
  // Full screen at 16 bits on the given back end; the project has its own
  // transparent colour (0, 255, 0) and asks for font shadows.
  int RunAt16(int d3d) {
    builder::cProjectBuilder p;
    p.System().m_strTitle = "Sixteen";
    p.System().m_nColourMode = 1;
    p.System().m_byTransR = 0;
    p.System().m_byTransG = 255;
    p.System().m_byTransB = 0;
    p.System().m_nFontOptionB = 1;
    p.Write(fs::current_path());
    builder::WriteDemoMedia(fs::current_path());
    // Written after the project, so these settings stand whatever p.Write put there.
    testing_support::WriteAll("System.ini", "Direct3D=" + std::to_string(d3d) + "\nWindowMode=0\nBpp=16\nExit\n");
    // The second pixel, 0x00FF00, equals the transparent colour 0, 255, 0 set above; change them
    // together.
    testing_support::WriteAll("probe.bmp",
                              testing_support::MakeBmp({2, 1, 24, false, {}, {0x000000, 0x00FF00}}));
    return testing_support::RunHeadless();
  }
  testing_support::TempDir dir_;
};

TEST_F(StartupGraphicsTest, DirectDrawAt16BitsKeepsBlackAndDrawsNoShadow) {
  ASSERT_EQ(RunAt16(0), 0);
  // Without a frame the shadows would still hold their default false and the last check would pass
  // on nothing.
  ASSERT_GE(g_frames, 1) << (g_boxes.empty() ? "" : g_boxes.front());
  EXPECT_EQ(g_seen.nBpp, 16);
  EXPECT_EQ(g_seen.sprite, "x.") << "black stays, the project's colour is transparent";
  for (bool shadow : g_seen.shadows) EXPECT_FALSE(shadow);
}

TEST_F(StartupGraphicsTest, Direct3DAt16BitsKeysTheProjectsColourAndDrawsShadows) {
  ASSERT_EQ(RunAt16(1), 0);
  ASSERT_GE(g_frames, 1) << (g_boxes.empty() ? "" : g_boxes.front());
  EXPECT_EQ(g_seen.nBpp, 16);
  EXPECT_EQ(g_seen.sprite, "x.");
  for (bool shadow : g_seen.shadows) EXPECT_TRUE(shadow);
}

}  // namespace
