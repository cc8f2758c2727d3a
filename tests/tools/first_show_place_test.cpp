// The game window's first show under a window manager that shows a new
// window elsewhere than it takes later moves (fvwm3 shows it 9 pixels below
// the place asked, and takes moves as the client area's): followed from the
// moment it is viewable until the title is drawn and the window has held
// still, the client area comes at the place kept in Window.dat (kept whole on
// the screen with its frame), either at once or after one correction: never
// through a third place a player would see it jump to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <time.h>

#include "support/managed_game.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

struct Row {
  const char* name;
  WindowManagerKind manager;
  int keptX, keptY;      // the client area's corner in Window.dat
  const char* expected;  // where the client area belongs
};

// fvwm3's frame: borders of 5 pixels, 23 at the top with its title bar.
const Row kRows[] = {
    {"fvwm3_KeptOnTheScreen", WindowManagerKind::kFvwm3, 200, 187, "200,187"},
    {"fvwm3_KeptOffTheTopLeft", WindowManagerKind::kFvwm3, -299, -80, "5,23"},
};

double Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

class FirstShowPlace : public testing_support::ManagedGame<Row> {};

TEST_P(FirstShowPlace, ComesWhereItBelongsWithOneCorrectionAtMost) {
  testing_support::WriteWindowDat(row_.keptX, row_.keptY, 640, 480);
  GameProcess game = Start();
  ASSERT_TRUE(game.Started());
  // The client area's places in the order they were seen.
  std::vector<std::string> places;
  Taskbar::Client window;
  const auto follow = [&] {
    // From the moment it is viewable, framed or not yet.
    if (!taskbar_.Find(testing_support::kGameTitle, &window) || !window.viewable ||
        window.area.width < testing_support::kGameWidth)
      return false;
    const std::string at = std::to_string(window.area.x) + "," + std::to_string(window.area.y);
    if (places.empty() || places.back() != at) places.push_back(at);
    return true;
  };
  ASSERT_TRUE(game.WaitFor(kGuard, follow)) << "the game window was not shown";
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return follow() && TitleRowNow(&window) == 0; })) << "no title";
  // Then held still for two seconds.
  size_t count = places.size();
  double stillFrom = Now();
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    if (!follow()) return false;
    if (places.size() != count) count = places.size(), stillFrom = Now();
    return Now() - stillFrom >= 2;
  })) << "the window never held still";
  std::string sequence;
  for (const std::string& p : places) sequence += " " + p;
  EXPECT_EQ(places.back(), row_.expected) << "seen at" << sequence;
  EXPECT_LE(places.size(), 2u) << "seen at" << sequence;
  CloseAtTheTitle(game, window, 0);
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, FirstShowPlace, ::testing::ValuesIn(kRows), RowName);

}  // namespace
