// The pause menu in the whole program run headless: a stage started for test
// play is paused once play stands, the menu is drawn with the program's own
// font and window picture, the arrow key moves its cursor and the cancel key
// (X) closes it, read through the real key path.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/input/keyboard.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/files.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

// The colours differ from one another, so a single pixel read back tells whether the cursor tile,
// the rest of the accessory sheet or the window was drawn there.
constexpr uint32_t kCursor = 0x10F0A0, kAccessoryRest = 0x505050, kWindow = 0x3070B0;

// The starting values match none of the expected ones, so a step that is never reached fails its
// check after the program has ended.
struct Seen {
  uint32_t firstRow = 0, secondRow = 0, box = 0;
  int rowAfterDown = -1, stateAfterCancel = -1, held = -1;
};
Seen g_seen;

uint32_t Px(int x, int y) { return testing_support::PixelAt(&BackBuffer, x, y) & 0xFFFFFF; }

// Each step runs the real frame first and then looks at its result. A key set in one step is
// therefore read by the next frame, and its effect is checked in the step after.
class cPauseProbe : public cStage {
 public:
  void Run() override {
    const int before = m_nState;
    cStage::Run();
    switch (m_nStep) {
      case 0:
        // Waits for a frame that began in play (state 2). Returning here skips the increment, so
        // the step stays 0 until then.
        if (before != 2) return;
        m_nSavedState = 2;
        m_nSavedPhase = 0;
        m_nState = 3;
        m_nPhase = 0;
        break;
      case 1:  // the menu's first frame: three entries of free play, the cursor on the second
        g_seen.firstRow = Px(264, 288);
        g_seen.box = Px(360, 310);
        plat::SetKeyDown(plat::VK_DOWN, true);
        break;
      case 2:
        g_seen.rowAfterDown = g_Cursor.Current().nRow;
        // One row is 16 pixels, so the cursor has gone from y 288 to y 304.
        g_seen.secondRow = Px(264, 304);
        plat::SetKeyDown(plat::VK_DOWN, false);
        plat::SetKeyDown('X', true);
        break;
      case 3:
        g_seen.stateAfterCancel = m_nState;
        // X is still down in the frame that closed the menu, so the flag is expected to be 1.
        g_seen.held = m_bButtonsHeld;
        plat::SetKeyDown('X', false);
        // Ends the program's loop, which lets RunHeadless return to the test.
        RequestWindowClose(nullptr);
        break;
      default: return;
    }
    ++m_nStep;
  }
  int m_nStep = 0;
};

cScene* MakeProbe(iStageLink** link) {
  auto* stage = new cPauseProbe;
  if (link) *link = stage;
  return stage;
}

TEST(StagePauseProgramTest, ThePausedStageShowsItsMenuAndTheKeysWorkIt) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::StartRecordingBoxes();
  InstallStageServices();
  SetSceneFactory(kSceneStage, MakeProbe);
  g_seen = Seen();

  builder::cProjectBuilder p;
  builder::cStageBuilder& s = p.AddStage("T", 30, 15);
  s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 29, 14);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  p.Write(fs::current_path());
  builder::WriteDemoMedia(fs::current_path());
  auto solid = [](int w, int h, auto colour) {
    testing_support::BmpSpec b;
    b.width = w;
    b.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.pixels.push_back(colour(x, y));
    return testing_support::MakeBmp(b);
  };
  // Written after the demo media, so these pictures are the ones on disk when the program starts.
  // Only the 16 x 16 tile at (64, 0) has the cursor colour.
  builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\Accessory.bmp"), solid(128, 176, [](int x, int y) {
                        return x >= 64 && x < 80 && y < 16 ? kCursor : kAccessoryRest;
                      }));
  builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\Window.bmp"),
                      solid(640, 480, [](int, int) { return kWindow; }));
  testing_support::WriteNoAskBootData();

  ASSERT_EQ(testing_support::RunHeadless({"-editor", "data\\stg4\\T.stg4"}), 0);
  // The streamed front() is evaluated only when the check fails, that is, when there is a box to
  // show.
  EXPECT_TRUE(testing_support::g_shownBoxes.empty()) << testing_support::g_shownBoxes.front();
  EXPECT_EQ(g_seen.firstRow, kCursor);
  EXPECT_EQ(g_seen.box, kWindow);
  EXPECT_EQ(g_seen.rowAfterDown, 2);
  EXPECT_EQ(g_seen.secondRow, kCursor);
  EXPECT_EQ(g_seen.stateAfterCancel, 2);
  EXPECT_EQ(g_seen.held, 1);

  plat::ReleaseAllKeys();
  SetSceneFactory(kSceneStage, nullptr);
  testing_support::StopRecordingBoxes();
  ResetProgramState();
}

}  // namespace
