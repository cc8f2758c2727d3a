// The game's first window, started with no Window.dat on a 1280x1024 screen,
// asks for the largest step that fits the work area, 200%. A window manager
// that keeps a window and its frame whole on the screen (pekwm) narrows it
// by its side borders, and the window takes the largest step that fits what
// it got; one that lets the frame pass the screen's sides (openbox) gives it
// the step asked. Once the window holds still it is a whole step, s x 640 by
// s x 480, and shows the game's picture pixel for pixel: each of the game's
// pixels an s x s block of one colour, none scaled across a block's edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/managed_game.h"
#include "support/wall_clock.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

// On the fixture's 1280x1024 screen.
struct Row {
  const char* name;
  WindowManagerKind manager;
  int step;  // the step the window comes at
};
const Row kRows[] = {
    // 1280x960 fits the work area, but not with pekwm's side borders: 640x480.
    {"pekwm_TwoStepsFramedWiderThanTheScreen", WindowManagerKind::kPekwm, 1},
    // openbox gives 1280x960 as asked, its frame past the screen's sides.
    {"openbox_TwoStepsAsAsked", WindowManagerKind::kOpenbox, 2},
};

class FirstWindowStep : public testing_support::ManagedGame<Row> {
 protected:
  // The game window framed, its title drawn, at the same place and size for
  // two seconds.
  bool SettledOnTheTitle(GameProcess& game, Taskbar::Client* window) {
    std::string last;
    double since = 0;
    return game.WaitFor(kGuard, [&] {
      if (TitleRowNow(window) != 0) return false;
      const testing_support::XInput::Shown& a = window->area;
      const std::string now = std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.width) +
                              "x" + std::to_string(a.height);
      if (now != last) last = now, since = testing_support::WallSeconds();
      return testing_support::WallSeconds() - since >= 2;
    });
  }

  // The pixels of the client area that differ from the top-left pixel of
  // their step x step block.
  static int OffTheirBlock(const std::vector<uint32_t>& px, int width, int height, int step) {
    int off = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        off += px[size_t(y) * size_t(width) + size_t(x)] !=
               px[size_t(y - y % step) * size_t(width) + size_t(x - x % step)];
    return off;
  }
};

TEST_P(FirstWindowStep, IsAWholeStepPixelForPixel) {
  GameProcess game = Start();
  ASSERT_TRUE(game.Started());
  Taskbar::Client window;
  ASSERT_TRUE(SettledOnTheTitle(game, &window)) << "the title never held still in a framed window";
  const int w = window.area.width, h = window.area.height, step = row_.step;
  EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), std::to_string(step * 640) + "x" + std::to_string(step * 480));
  const std::vector<uint32_t> px = user_.Grab(window.area);
  ASSERT_EQ(px.size(), size_t(w) * size_t(h));
  // The picture fills the window: the title's corners, not black.
  for (const auto& [x, y] : {std::pair{4, 4}, std::pair{w - 5, 4}, std::pair{4, h - 5}})
    EXPECT_NE(px[size_t(y) * size_t(w) + size_t(x)], 0u) << "black at " << x << "," << y;
  EXPECT_EQ(OffTheirBlock(px, w, h, step), 0) << "of " << w * h << " pixels at " << step << "x" << step;
  CloseAtTheTitle(game, window, 0);
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, FirstWindowStep, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
