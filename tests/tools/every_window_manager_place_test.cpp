// The game's place under each common kind of window manager
// (support/managed_game.h), started and closed as a player does: the game
// starts every time and no X protocol error ends it or is told; closed and
// started three times at 100% (a place kept in Window.dat) and at 200% (the
// place the game chose at its first start), the window comes back at the
// same place, whole on the work area with its frame; a place kept off the
// screen's top-left comes back with its whole frame on the work area; once
// with a panel along the top (a dock with a strut, which the work area
// leaves out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "support/managed_game.h"

namespace {

using testing_support::Box;
using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

enum class Case { kPlaceAt100, kPlaceAt200, kPlaceOffTheTopLeft, kPlaceUnderAPanel };
struct Row {
  WindowManagerKind manager;
  Case what;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    for (Case c : {Case::kPlaceAt100, Case::kPlaceAt200, Case::kPlaceOffTheTopLeft}) rows.push_back({kind, c});
  // A manager that keeps the work area off the panels.
  rows.push_back({WindowManagerKind::kOpenbox, Case::kPlaceUnderAPanel});
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"PlaceAt100", "PlaceAt200", "PlaceOffTheTopLeft", "PlaceUnderAPanel"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + cases[int(info.param.what)];
}

class GamePlacedUnderEveryWindowManager : public testing_support::ManagedGame<Row> {
 protected:
  // The window wholly on the work area with its frame.
  void ExpectOnWorkArea(const Taskbar::Client& c, int start) {
    const std::string off = testing_support::OffTheArea(
        ClientBox(c), testing_support::FrameAround(user_.Connection(), c.area.id),
        testing_support::WorkAreaOf(user_.Connection()));
    EXPECT_EQ(off, "") << "start " << start;
  }

  // Three starts, each closed on the title: the window shows at the same
  // place each time, whole on the work area with its frame. With a kept
  // place (Window.dat as a close at 100% there leaves it), the first start
  // shows it there when it can be wholly seen there.
  void PlaceComesBack(const int* kept, bool wholly) {
    if (kept) testing_support::WriteWindowDat(kept[0], kept[1], 640, 480);
    const int width = kept ? 640 : 1280;
    Box first{};
    for (int start = 0; start < 3; ++start) {
      GameProcess game = Start();
      ASSERT_TRUE(game.Started());
      Taskbar::Client window;
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return FindGame(&window) && window.area.width == width; }))
          << "start " << start << ": no game window " << width << " wide";
      ASSERT_TRUE(WaitForTitle(game, &window)) << "start " << start << ": the title did not show";
      const Box at = ClientBox(window);
      if (start == 0) first = kept && wholly ? Box{kept[0], kept[1], kept[0] + 640, kept[1] + 480} : at;
      EXPECT_EQ(at.Str(), first.Str()) << "start " << start << ": not where it was left";
      ExpectOnWorkArea(window, start);
      ASSERT_NO_FATAL_FAILURE(CloseAtTheTitle(game, window, start));
    }
  }
};

TEST_P(GamePlacedUnderEveryWindowManager, ComesBackWhereItWasLeft) {
  switch (row_.what) {
    case Case::kPlaceAt100: {
      const int at[] = {200, 187};
      PlaceComesBack(at, true);
      break;
    }
    case Case::kPlaceAt200: PlaceComesBack(nullptr, false); break;
    case Case::kPlaceOffTheTopLeft: {
      // Left with its title bar and left edge off the screen.
      const int at[] = {-299, -80};
      PlaceComesBack(at, false);
      break;
    }
    case Case::kPlaceUnderAPanel: {
      testing_support::TopPanel panel(server_.Display(), 40);
      ASSERT_TRUE(panel.Ok());
      Box area{};
      for (int i = 0; i < kGuard * 50 && !(area.top == 40 && area.bottom == kScreenH); ++i, ::usleep(20000))
        area = testing_support::WorkAreaOf(user_.Connection());
      ASSERT_TRUE(area.top == 40 && area.bottom == kScreenH)
          << "the manager did not leave the panel out of the work area: " << area.Str();
      PlaceComesBack(nullptr, false);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, GamePlacedUnderEveryWindowManager, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
