// The story's first run played in a real window (under Xvfb) and headless in
// the same kind of fresh play folder: with the virtual clock both runs are the
// same frame for frame, so the window's pixels read back at each still point
// (the integer scale undone) equal the headless frame, and both digests agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/headless_run.h"
#include "frontend/front_services.h"
#include "objects/object_services.h"
#include "stage/stage_services.h"
#include "platform/window/window_readback.h"
#include "stage/headless_play.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = GAME_TEST_DATA_DIR "/window/story_run1.txt";

// The script up to (not with) the first line starting with stop.
std::string ScriptBefore(const std::string& stop) {
  std::istringstream in(testing_support::ReadAll(kScript));
  std::string out, line;
  while (std::getline(in, line) && line.rfind(stop, 0) != 0) out += line + "\n";
  return out;
}

class WindowStoryTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
    unsetenv("SDL_AUDIODRIVER");
  }
  // A fresh play folder (the demo, data\ made from default\) in dir, and the run in it.
  static int Play(const fs::path& dir, const std::string& script, bool window) {
    fs::create_directories(dir);
    fs::current_path(dir);
    builder::WriteDemoGame(fs::current_path());
    fs::copy("default", "data", fs::copy_options::recursive);
    testing_support::WriteNoAskBootData();
    testing_support::WriteAll("script.txt", script);
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    HeadlessRun run;
    run.bOn = true;
    run.bWindow = window;
    run.strScript = "script.txt";
    run.nFrames = 6000;
    return RunHeadlessGame(run);
  }
  testing_support::TempDir dir_;
};

// Each pixel of a scale-2 window with a letterbox comes back from its square's corner.
TEST(WindowReadBackTest, TheScaleAndTheLetterboxAreUndone) {
  // A 2 x 2 frame in a 6 x 5 window: scale 2, one column of black each side,
  // the spare row below.
  const uint32_t w[] = {
      0, 1, 9, 2, 9, 0,  //
      0, 9, 9, 9, 9, 0,  //
      0, 3, 9, 4, 9, 0,  //
      0, 9, 9, 9, 9, 0,  //
      0, 0, 0, 0, 0, 0,  //
  };
  plat::Frame out;
  ASSERT_TRUE(plat::UnscaleWindowPixels(w, 6, 5, 2, 2, &out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(plat::UnscaleWindowPixels(w, 6, 5, 7, 2, &out));  // a window narrower than the frame
}

TEST(WindowReadBackTest, ShotNamesAndTheSwitch) {
  EXPECT_EQ(WindowShotName("title.bmp"), "title.window.bmp");
  EXPECT_EQ(WindowShotName("shots/title"), "shots/title.window.bmp");
  EXPECT_EQ(WindowShotName("a.b/title"), "a.b/title.window.bmp");
  HeadlessRun run;
  std::string error;
  const char* window[] = {"game", "-script", "s.txt"};
  ASSERT_TRUE(ParseHeadlessRun(3, window, run, error)) << error;
  EXPECT_TRUE(run.bOn && run.bWindow);
  HeadlessRun headless;
  const char* both[] = {"game", "-script", "s.txt", "-headless"};
  ASSERT_TRUE(ParseHeadlessRun(4, both, headless, error)) << error;
  EXPECT_TRUE(headless.bOn && !headless.bWindow);
}

TEST_F(WindowStoryTest, TheWindowShowsTheHeadlessFramesAtTheStillPoints) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Up to the clear: the title menu, the map, the stage played to its clear.
  const std::string script = ScriptBefore("press F1");
  const fs::path root = fs::current_path();
  ASSERT_EQ(Play(root / "headless", script, false), 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(Play(root / "window", script, true), 0);
  fs::current_path(root);
  for (const char* shot : {"title", "map0", "clear"}) {
    SCOPED_TRACE(shot);
    const std::string headless = testing_support::ReadAll("headless/" + std::string(shot) + ".bmp");
    ASSERT_GT(headless.size(), 54u);
    // The same frame presented, and the window shows it.
    EXPECT_TRUE(testing_support::ReadAll("window/" + std::string(shot) + ".bmp") == headless);
    EXPECT_TRUE(testing_support::ReadAll("window/" + std::string(shot) + ".window.bmp") == headless);
  }
  const std::string digest = testing_support::ReadAll("headless/play.txt");
  EXPECT_GT(digest.size(), 100u);
  EXPECT_EQ(testing_support::ReadAll("window/play.txt"), digest);
}

}  // namespace
