// The game window's first show under a window manager, with a place kept in
// Window.dat: every place its client area shows at, from the moment it is
// viewable until the title is drawn and the window has held still, as the X
// server tells them (support/window_places.h: a place held for no time is
// among them). fvwm3 shows a new window 9 pixels below the place asked and
// takes later moves as the client area's: the window shows there first and
// comes to its place with one correction. openbox takes the place asked as
// the client area's: the window shows at its place at once. A place off the
// screen's top-left comes whole on the screen with its frame. Never a third
// place a player would see the window jump to.
#include <gtest/gtest.h>

#include <string>

#include "support/managed_game.h"
#include "support/wall_clock.h"
#include "support/window_places.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

struct Row {
  const char* name;
  WindowManagerKind manager;
  int keptX, keptY;   // the client area's corner in Window.dat
  const char* shown;  // the places the client area shows at, in order
};

// fvwm3's frame: borders of 5 pixels, 23 at the top with its title bar;
// openbox's: 1, 20 at the top.
const Row kRows[] = {
    {"fvwm3_KeptOnTheScreen", WindowManagerKind::kFvwm3, 200, 187, "200,196 then 200,187"},
    {"fvwm3_KeptOffTheTopLeft", WindowManagerKind::kFvwm3, -299, -80, "0,9 then 5,23"},
    {"openbox_KeptOnTheScreen", WindowManagerKind::kOpenbox, 200, 187, "200,187"},
    {"openbox_KeptOffTheTopLeft", WindowManagerKind::kOpenbox, -299, -80, "1,20"},
};

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

class FirstShowPlace : public testing_support::ManagedGame<Row> {};

TEST_P(FirstShowPlace, ShowsAtItsPlaceWithOneCorrectionAtMost) {
  testing_support::WriteWindowDat(row_.keptX, row_.keptY, 640, 480);
  // Recording from before the game makes its window.
  testing_support::WindowPlaces record(server_.Display());
  ASSERT_TRUE(record.Ok());
  GameProcess game = Start();
  ASSERT_TRUE(game.Started());
  Taskbar::Client window;
  ASSERT_TRUE(WaitForTitle(game, &window)) << "no title";
  // Then held still for two seconds.
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    const std::vector<testing_support::WindowPlaces::Place> places = record.Of(window.area.id);
    return !places.empty() && testing_support::WallSeconds() - places.back().at >= 2;
  })) << "the window never held still";
  EXPECT_EQ(testing_support::ShownPlaces(record.Of(window.area.id), testing_support::kGameWidth), row_.shown);
  CloseAtTheTitle(game, window, 0);
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, FirstShowPlace, ::testing::ValuesIn(kRows), RowName);

}  // namespace
