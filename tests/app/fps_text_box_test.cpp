// The frame-rate text in its box, read from a frame the built game program
// presents headless: a stage paced at 120 frames a second counts three digits
// ("FPS120( 0)"), and the box with its frame still lies whole on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/bmp_fixture.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

// The framed text (the "ShowFps" default) of the second font: 16-pixel cells
// and a one-pixel frame, its top at row 463 - 1 and its bottom at 463 + 16.
constexpr int kScreenWidth = 640, kCell = 16, kFrameTop = 462, kFrameBottom = 479;

TEST(FpsTextBox, ThreeDigitsKeepTheBoxAndItsFrameOnTheScreen) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  {
    using namespace builder;
    cProjectBuilder p;
    cStageBuilder& s = p.AddStage("Fast", 30, 15);
    s.Data().m_nFps = 120;
    const int ground = s.AddBlock(SolidBlock(kImgGround));
    s.BlockRect(ground, 0, 13, 29, 14);
    s.Hero(s.AddChara(HeroDef(kColHero)), 2, 12);
    p.Write(fs::current_path());
    WriteDemoMedia(fs::current_path());
  }
  testing_support::WriteNoAskBootData();  // Direct3D
  testing_support::WriteAll("steps.txt", "wait state 2\nwait frames 300\nshot fps.bmp\n");
  const testing_support::GameProgramResult run = testing_support::RunGameProgram(
      {"-headless", "-stage", "data\\stg4\\Fast.stg4", "-script", "steps.txt", "-frames", "2000"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testing_support::BmpPixels shot = testing_support::ReadBmp24("fps.bmp");
  ASSERT_EQ(shot.width, kScreenWidth);
  // Ten cells of text: the frame's columns are the screen's last one and the
  // one before the text's first cell.
  const int right = kScreenWidth - 1, left = right - 10 * kCell - 1;
  const uint32_t frame = shot.At(right - kCell, kFrameTop);
  EXPECT_NE(frame, shot.At(right - kCell, kFrameTop + 8)) << "no frame above the text";
  for (int y = kFrameTop; y <= kFrameBottom; ++y) {
    EXPECT_EQ(shot.At(right, y), frame) << "the box's right frame is not on the screen, row " << y;
    EXPECT_EQ(shot.At(left, y), frame) << "the box's left frame is not before ten cells, row " << y;
  }
}

}  // namespace
