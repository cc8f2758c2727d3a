// The drawn dialogs of the start as a player sees them: the game in a real
// window on an X server of the test's own, the screen read back from that
// server, keys sent through it.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/game_windows.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::XInput;

class DrawnDialogsTest : public testing_support::GameWindowTest {};

int Lightness(uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }

// The directions (of 72 around the centre) in which no outline pixel lies
// between the radii: a whole circle has none.
int GapsInCircle(const std::vector<uint32_t>& px, int width, float cx, float cy, float inner, float outer) {
  int gaps = 0;
  for (int a = 0; a < 72; ++a) {
    const float angle = float(a) * 3.14159265f / 36.0f;
    bool outline = false;
    for (float r = inner; r <= outer && !outline; r += 0.25f) {
      const int x = int(std::lround(cx + r * std::cos(angle))), y = int(std::lround(cy + r * std::sin(angle)));
      outline = Lightness(px[size_t(y) * size_t(width) + size_t(x)]) < 215;
    }
    gaps += !outline;
  }
  return gaps;
}

// The drawing-mode dialog's two radio buttons: their circles have whole outlines.
TEST_F(DrawnDialogsTest, RadioButtonCirclesHaveWholeOutlines) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(game, false, &dialog)) << "no drawing-mode dialog";
  ::usleep(500000);  // a few frames drawn
  const std::vector<uint32_t> px = user_.Grab(dialog);
  ASSERT_EQ(px.size(), size_t(dialog.width) * size_t(dialog.height));
  // The buttons' places in the dialog (its window is the dialog's client area):
  // left 50 and tops 22 and 40 dialog units (7/4 and 3/2 pixels each); the
  // circle fills a square of the text's line height with its frame (19 pixels).
  const float box = 19, left = 50 * 7 / 4;
  for (int top : {22 * 3 / 2, 40 * 3 / 2}) {
    SCOPED_TRACE(top);
    const float cx = std::round(left + box / 2), cy = std::round(float(top) + box / 2);
    EXPECT_EQ(GapsInCircle(px, dialog.width, cx, cy, box / 2 - 2.5f, box / 2 + 2.0f), 0);
  }
  ASSERT_TRUE(user_.Key("Escape"));  // Cancel: the start ends there
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

// Boot.dat cannot be saved (a folder has its name): the box that tells so
// comes once the drawing-mode dialog is gone, never over it; the game then starts.
TEST_F(DrawnDialogsTest, UnsavedChoiceIsToldAfterTheDrawingModeDialog) {
  fs::create_directories("user_data/Boot.dat");
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(game, false, &dialog)) << "no drawing-mode dialog";
  user_.MoveTo(dialog.x + dialog.width / 2, dialog.y + 4);
  ::usleep(200000);
  ASSERT_TRUE(user_.Key("Return"));
  std::vector<XInput::Shown> shown;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    shown = user_.ShownWindows();
    for (const XInput::Shown& s : shown)
      if (s.title != kGameTitle) return true;
    return false;
  })) << "no box told that the choice was not saved";
  for (const XInput::Shown& s : shown) EXPECT_NE(s.title, kGameTitle) << "shown together with the box";
  ::usleep(200000);
  ASSERT_TRUE(user_.Key("Return"));  // OK
  EXPECT_TRUE(WaitForGameWindow(game, true)) << "the game did not start after the box";
  ::kill(game.Pid(), SIGTERM);
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

}  // namespace
