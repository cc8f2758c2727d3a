// The game under a window manager that keeps every window at the size it
// was first mapped at, the program's own or one of the manager's, and says
// nothing of the sizes it refuses (support/refusing_manager.h). The game asks
// for its window's size at the start and at every step of the right mouse
// button; the window keeps its first one all the same. The game's picture
// fills that window each time, whole, as large as its shape lets it, with
// black beside it and nothing of an earlier picture there (SDL, drawing for
// the size it asked for, would show a part of a larger picture, or a
// smaller one over the remains of the last).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/own_x_server.h"
#include "support/refusing_manager.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::PictureBox;
using testing_support::XInput;

// How the manager sizes the window: as the game made it (640x480, the
// picture's own shape), or at a size of its own wider or taller than that.
struct Row {
  const char* name;
  int width, height;  // the manager's own size; 0 for the game's
};
const Row kRows[] = {{"TheGamesFirstSize", 0, 0}, {"AWiderSizeOfItsOwn", 800, 480}, {"ATallerSizeOfItsOwn", 640, 600}};

class RefusedSize : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(manager_.Running()) << "another client holds the root's redirection";
    ASSERT_TRUE(user_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  }

  // The title as the window shows it: its menu's cursor on the first row,
  // the picture's corners (a few pixels in) the title's, not black, and
  // every pixel of the window outside the picture black (nothing of
  // another picture).
  bool TitleFills(const XInput::Shown& w, std::string* seen) {
    if (testing_support::TitleMenuRow(user_, w) != 0) {
      *seen = "no title's menu where the picture would show it";
      return false;
    }
    const std::vector<uint32_t> px = user_.Grab(w);
    if (px.size() != size_t(w.width) * size_t(w.height)) return false;
    const PictureBox box(w);
    const auto at = [&](int x, int y) { return px[size_t(y) * size_t(w.width) + size_t(x)]; };
    const int in = 4;
    for (const auto& [x, y] : {std::pair{box.x + in, box.y + in}, std::pair{box.x + box.width - 1 - in, box.y + in},
                               std::pair{box.x + in, box.y + box.height - 1 - in}})
      if (at(x, y) == 0) {
        *seen = "black at " + std::to_string(x) + "," + std::to_string(y) + " inside the picture";
        return false;
      }
    int lit = 0;
    for (int y = 0; y < w.height; ++y)
      for (int x = 0; x < w.width; ++x) {
        const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        lit += !inside && at(x, y) != 0;
      }
    if (lit > 0) {
      *seen = std::to_string(lit) + " pixels not black outside the picture at " + std::to_string(box.x) + "," +
              std::to_string(box.y) + " " + std::to_string(box.width) + "x" + std::to_string(box.height) +
              " in a window of " + std::to_string(w.width) + "x" + std::to_string(w.height);
      return false;
    }
    return true;
  }

  const Row row_ = GetParam();
  testing_support::OwnXServer server_{1280, 1024};
  testing_support::RefusingManager manager_{
      server_.Display(),
      row_.width ? testing_support::RefusingManager::Refuses::kKeepsASizeOfItsOwn
                 : testing_support::RefusingManager::Refuses::kKeepsTheFirstSize,
      row_.width, row_.height};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

TEST_P(RefusedSize, ThePictureFillsTheWindowItHas) {
  GameProcess game(server_.Display(), [] { return testing_support::ExecGameProgram({}); });
  XInput::Shown window{};
  std::string seen;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    return user_.FindShown(testing_support::kGameTitle, &window) && TitleFills(window, &seen);
  })) << "the title did not fill the window: " << seen;
  const int width = row_.width ? row_.width : 640, height = row_.height ? row_.height : 480;
  EXPECT_EQ(window.width, width);
  EXPECT_EQ(window.height, height);
  // Two steps of the size: the window stays as it is, the picture fills it.
  for (int step = 1; step <= 2; ++step) {
    const size_t asked = manager_.SizeRequests().size();
    ASSERT_TRUE(testing_support::ClickInTheMiddle(game, user_, &window, 3)) << "step " << step;
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return manager_.SizeRequests().size() > asked; }))
        << "step " << step << ": the game asked for no other size";
    ASSERT_TRUE(testing_support::WaitForDrawnFrames(game, user_, window));
    EXPECT_TRUE(game.WaitFor(kGuard, [&] { return user_.Refresh(&window) && TitleFills(window, &seen); }))
        << "step " << step << ": " << seen;
    EXPECT_EQ(window.width, width);
    EXPECT_EQ(window.height, height);
  }
  ::kill(game.Pid(), SIGTERM);
  ASSERT_TRUE(game.WaitForEnd(kGuard));
  EXPECT_EQ(game.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RefusedSize, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
