// The story's first run played in a real window (under Xvfb) and headless in
// the same kind of fresh play folder: with the virtual clock both runs are the
// same frame for frame, so the window's pixels read back at each still point
// (the scale undone) equal the headless frame, and both digests agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <vector>
#include <string>

#include "app/headless/headless_run.h"
#include "frontend/world_map_scene.h"
#include "platform/window/window_readback.h"
#include "stage/headless_play.h"
#include "support/bmp_fixture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = GAME_TEST_DATA "/story/run1.txt";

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
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    // Without the frame-rate text: its counter runs on from one run to the
    // next in one process (two processes show the same text).
    testing_support::TurnOffFrameRateText();
    testing_support::WriteAll("script.txt", script);
    ResetForAnotherRun();
    g_nMapHeroFrame = 0;  // as in a new process (the reset between runs leaves it)
    return testing_support::RunScript("script.txt", window, 6000);
  }
  testing_support::TempDir dir_;
};

// At a whole multiple of the frame each pixel comes back from its square's
// corner; at any other size from the pixel under its centre; the black
// around the picture is left out.
TEST(WindowReadBackTest, ThePictureIsBroughtBackToTheFrame) {
  struct Size {
    int width, height;
  };
  struct Case {
    const char* what;
    Size window, frame;
    std::vector<uint32_t> windowPixels, framePixels;
  };
  const Case cases[] = {
      {"scale 2, a column of black each side",
       {6, 4},
       {2, 2},
       {0, 1, 9, 2, 9, 0,  //
        0, 9, 9, 9, 9, 0,  //
        0, 3, 9, 4, 9, 0,  //
        0, 9, 9, 9, 9, 0},
       {1, 2, 3, 4}},
      // A 4x3 frame 5 wide and 4 high (5.33 rounds down); each frame pixel
      // from columns 0, 1, 3, 4 (its centres at 0.6, 1.9, 3.1, 4.4) and rows
      // 0, 2, 3 (at 0.7, 2, 3.3).
      {"scale 4/3, a column spare",
       {6, 4},
       {4, 3},
       {1,  2,  9, 3,  4,  0,  //
        9,  9,  9, 9,  9,  0,  //
        5,  6,  9, 7,  8,  0,  //
        10, 11, 9, 12, 13, 0},
       {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}},
      // Smaller than the frame: 4x4 shown 3x3, centres at 0.4, 1.1, 1.9, 2.6.
      {"scaled down",
       {3, 3},
       {4, 4},
       {1, 2, 3,  //
        4, 5, 6,  //
        7, 8, 9},
       {1, 2, 2, 3, 4, 5, 5, 6, 4, 5, 5, 6, 7, 8, 8, 9}},
  };
  for (const Case& c : cases) {
    plat::Frame out;
    ASSERT_TRUE(plat::UnscaleWindowPixels(c.windowPixels.data(), c.window.width, c.window.height, c.frame.width,
                                          c.frame.height, &out))
        << c.what;
    EXPECT_EQ(out.width, c.frame.width) << c.what;
    EXPECT_EQ(out.height, c.frame.height) << c.what;
    EXPECT_EQ(out.pixels, c.framePixels) << c.what;
  }
  const uint32_t one = 1;
  plat::Frame out;
  EXPECT_FALSE(plat::UnscaleWindowPixels(&one, 0, 1, 2, 2, &out));  // a window without area
  EXPECT_FALSE(plat::UnscaleWindowPixels(&one, 1, 1, 0, 2, &out));  // nor a frame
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

using testing_support::BmpPixels;
using testing_support::ReadBmp24;

// The smallest box holding every pixel in which two frames of one size differ.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};
Box Differences(const BmpPixels& a, const BmpPixels& b) {
  Box box;
  if (a.width != b.width || a.height != b.height) return Box{0, 0, a.width - 1, a.height - 1};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y))
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y), box.x1 = std::max(box.x1, x),
        box.y1 = std::max(box.y1, y);
  return box;
}

TEST_F(WindowStoryTest, TheWindowShowsTheHeadlessFramesAtTheStillPoints) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string script = testing_support::ReadAll(kScript);
  const fs::path root = fs::current_path();
  // The headless run in a process of its own, beside the run in the window.
  testing_support::GameProcess headless("", [&] { return Play(root / "headless", script, false); });
  ASSERT_TRUE(headless.Started());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(Play(root / "window", script, true), 0);
  fs::current_path(root);
  ASSERT_TRUE(headless.WaitForEnd(120)) << "the headless run did not end";
  ASSERT_EQ(headless.ExitCode(), 0);
  // At each still point (the title menu, the ranking list, the map after the
  // return and its ranking panel) the window shows the frame presented, and
  // it is the headless frame.
  for (const char* shot : {"title", "ranking", "map", "panel"}) {
    SCOPED_TRACE(shot);
    const std::string name = shot;
    const std::string shown = testing_support::ReadAll("window/" + name + ".bmp");
    ASSERT_GT(shown.size(), 54u);
    EXPECT_TRUE(testing_support::ReadAll("window/" + name + ".window.bmp") == shown);
    const Box box = Differences(ReadBmp24("headless/" + name + ".bmp"), ReadBmp24("window/" + name + ".window.bmp"));
    EXPECT_TRUE(box.Empty()) << box.x0 << "," << box.y0 << " " << box.Width() << "x" << box.Height();
  }
  const std::string digest = testing_support::ReadAll("headless/story1.txt");
  EXPECT_GT(digest.size(), 100u);
  EXPECT_TRUE(testing_support::ReadAll("window/story1.txt") == digest);

  // The name dialog open: the window differs from the frame in one box, drawn
  // over most of its pixels, and equals it everywhere else.
  const BmpPixels frame = ReadBmp24("headless/name.bmp"), window = ReadBmp24("window/name.window.bmp");
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(window.width, frame.width);
  ASSERT_EQ(window.height, frame.height);
  const Box box = Differences(frame, window);
  ASSERT_FALSE(box.Empty()) << "no dialog drawn";
  const int w = box.Width(), h = box.Height();
  EXPECT_GT(w, 40);
  EXPECT_GT(h, 20);
  EXPECT_LT(w, frame.width / 2);  // a dialog, not a changed frame
  EXPECT_LT(h, frame.height / 2);
  int differing = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) differing += frame.At(x, y) != window.At(x, y);
  EXPECT_GT(differing, w * h / 2) << box.x0 << "," << box.y0 << " " << w << "x" << h;
  // The typed name was taken from the drawn dialog: the ranking list (equal
  // to the headless one above) shows it.
}

}  // namespace
