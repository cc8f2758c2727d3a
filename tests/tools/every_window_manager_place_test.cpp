// The game's place under each common kind of window manager
// (support/managed_game.h), started and closed as a player does, five times
// a row: the game starts every time, no X protocol error ends it or is told;
// the window comes back at the same place each time (at a place kept in
// Window.dat where it can be wholly seen there, else where the game chose at
// its first start), its client area whole on the screen, its frame on the
// work area, at the step it was left at (or the largest that fits), and the
// game's picture fills the client area whatever size the manager gave it.
// Cases: a place kept at 100%, none (the game's own at the largest step),
// one kept off the screen's top-left, none and one kept at 100% under a
// panel along the top (a dock with a strut, which the work area leaves out).
// The work area each case leaves is written out by hand (ExpectedWorkArea).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>


#include "support/managed_game.h"
#include "support/wall_clock.h"

namespace {

using testing_support::Box;
using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::PictureBox;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

enum class Case {
  kPlaceAt100,
  kPlaceAt200,
  kPlaceOffTheTopLeft,
  kPlaceUnderAPanel,
  kPlaceKeptUnderAPanel,
  kSizeOffAStep
};
struct Row {
  WindowManagerKind manager;
  Case what;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    for (Case c : {Case::kPlaceAt100, Case::kPlaceAt200, Case::kPlaceOffTheTopLeft}) rows.push_back({kind, c});
  // A manager that keeps the work area off the panels, and one that frames
  // a panel as any window (its strut on the window inside the frame).
  rows.push_back({WindowManagerKind::kOpenbox, Case::kPlaceUnderAPanel});
  rows.push_back({WindowManagerKind::kTwm, Case::kPlaceUnderAPanel});
  // Under twm, which names no work area, the largest step's frame is taller
  // than the area left beside the panel (only its client area need be on
  // it): a place kept at 100% under the panel comes below it only where the
  // program reads the panel's strut itself.
  rows.push_back({WindowManagerKind::kTwm, Case::kPlaceKeptUnderAPanel});
  // A size kept a few pixels off a step, as a manager's own size rules leave
  // it (fluxbox makes a moved 100% window 640x499).
  rows.push_back({WindowManagerKind::kOpenbox, Case::kSizeOffAStep});
  return rows;
}

// The work area of the 1280x1024 screen the row leaves, as measured once under
// each manager as the tests start it: the strip its own panel takes (the
// system's configuration), or the 40 rows of the test's own panel.
Box ExpectedWorkArea(const Row& row) {
  if (row.what == Case::kPlaceUnderAPanel || row.what == Case::kPlaceKeptUnderAPanel) return {0, 40, 1280, 1024};
  switch (row.manager) {
    case WindowManagerKind::kFluxbox: return {0, 0, 1280, 1004};  // its toolbar: the bottom 20 rows
    case WindowManagerKind::kAwesome: return {0, 21, 1280, 1024};  // its bar: the top 21 rows
    case WindowManagerKind::kIcewm: return {0, 0, 1280, 998};      // its taskbar: the bottom 26 rows
    case WindowManagerKind::kFvwm3: return {0, 0, 1160, 1024};     // its pager: the right 120 columns
    default: return {0, 0, 1280, 1024};                            // no panel of its own
  }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"PlaceAt100",       "PlaceAt200",           "PlaceOffTheTopLeft",
                                      "PlaceUnderAPanel", "PlaceKeptUnderAPanel", "SizeOffAStep"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + cases[int(info.param.what)];
}

class GamePlacedUnderEveryWindowManager : public testing_support::ManagedGame<Row> {
 protected:
  // The client area of the step: step x 640 by step x 480. A manager that
  // keeps a window and its frame whole on the screen (pekwm) narrows one that
  // is wider with its frame: the game then takes the largest step that fits
  // what it got, whole (its picture pixel for pixel).
  int StepShown(const testing_support::XInput::Shown& area, int step) {
    if (row_.manager != WindowManagerKind::kPekwm) return step;
    const testing_support::FrameEdges frame = testing_support::FrameAround(user_.Connection(), area.id);
    while (step > 1 && step * 640 + frame.left + frame.right > kScreenW) --step;
    return step;
  }
  bool AtTheStep(const testing_support::XInput::Shown& area, int step) {
    return area.width == step * 640 && area.height == step * 480;
  }
  // The window wholly on the work area with its frame, its client area
  // wholly on the screen.
  void ExpectOnWorkArea(const Taskbar::Client& c, int start) {
    const Box client = ClientBox(c);
    const std::string off = testing_support::OffTheArea(
        client, testing_support::FrameAround(user_.Connection(), c.area.id), ExpectedWorkArea(row_));
    EXPECT_EQ(off, "") << "start " << start;
    EXPECT_TRUE(client.left >= 0 && client.top >= 0 && client.right <= kScreenW && client.bottom <= kScreenH)
        << "start " << start << ": the client area at " << client.Str() << " is not whole on the screen";
  }
  // The title's picture fills the client area: its corners (a few pixels
  // in, clear of the frame-rate box at the bottom right) show the picture,
  // not the black around a picture smaller than the window.
  void ExpectPictureFills(const Taskbar::Client& c, int start) {
    const std::vector<uint32_t> px = user_.Grab(c.area);
    ASSERT_EQ(px.size(), size_t(c.area.width) * size_t(c.area.height));
    const PictureBox box(c.area);
    const int in = 4;
    const struct {
      const char* corner;
      int x, y;
    } looks[] = {{"top left", box.x + in, box.y + in},
                 {"top right", box.x + box.width - 1 - in, box.y + in},
                 {"bottom left", box.x + in, box.y + box.height - 1 - in}};
    for (const auto& look : looks)
      EXPECT_NE(px[size_t(look.y) * size_t(c.area.width) + size_t(look.x)], 0u)
          << "start " << start << ": black at the picture's " << look.corner << " in a client area of "
          << c.area.width << "x" << c.area.height;
  }

  // The game window's client area once it held still for a second.
  bool HoldsStill(GameProcess& game, Taskbar::Client* window, Box* at) {
    std::string last;
    double since = 0;  // when it came there
    return game.WaitFor(kGuard, [&] {
      if (!FindGame(window)) return false;
      const std::string now = ClientBox(*window).Str();
      if (now != last) since = testing_support::WallSeconds();
      last = now;
      *at = ClientBox(*window);
      return testing_support::WallSeconds() - since >= 1;
    });
  }

  // Five starts, each closed on the title: the window shows at the same
  // place each time, at the step expected. With a kept place (Window.dat as
  // a close at 100% there leaves it), the first start shows it there when it
  // can be wholly seen there.
  void PlaceComesBack(const int* kept, bool wholly, int keptHeight = 480) {
    if (kept) testing_support::WriteWindowDat(kept[0], kept[1], 640, keptHeight);
    const Box area = ExpectedWorkArea(row_);
    const int step = kept ? 1 : std::max(1, std::min(area.Width() / 640, area.Height() / 480));
    Box first{};
    for (int start = 0; start < 5; ++start) {
      GameProcess game = Start();
      ASSERT_TRUE(game.Started());
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(game, &window)) << "start " << start << ": the title did not show";
      const int shown = StepShown(window.area, step);
      EXPECT_TRUE(AtTheStep(window.area, shown))
          << "start " << start << ": a client area of " << window.area.width << "x" << window.area.height
          << ", not of " << shown * 640 << "x" << shown * 480;
      // The place the window settles at: where it was left (the first
      // start without one kept: where it holds still).
      if (start == 0) {
        if (kept && wholly)
          first = Box{kept[0], kept[1], kept[0] + 640, kept[1] + 480};
        else
          ASSERT_TRUE(HoldsStill(game, &window, &first)) << "the window never held still";
      }
      const bool there = game.WaitFor(kGuard, [&] { return FindGame(&window) && ClientBox(window).Str() == first.Str(); });
      // A start elsewhere ends the row: the starts after it would each wait in vain.
      ASSERT_TRUE(there) << "start " << start << ": at " << ClientBox(window).Str() << ", not where it was left, "
                         << first.Str();
      ExpectOnWorkArea(window, start);
      ExpectPictureFills(window, start);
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
    case Case::kSizeOffAStep: {
      // The place kept, at the step nearest to the size (100%).
      const int at[] = {200, 187};
      PlaceComesBack(at, true, 499);
      break;
    }
    case Case::kPlaceOffTheTopLeft: {
      // Left with its title bar and left edge off the screen.
      const int at[] = {-299, -80};
      PlaceComesBack(at, false);
      break;
    }
    case Case::kPlaceUnderAPanel:
    case Case::kPlaceKeptUnderAPanel: {
      // Shown before the game starts (the manager frames it as any window
      // or keeps it as a dock).
      testing_support::TopPanel panel(server_.Display(), 40);
      ASSERT_TRUE(panel.Ok());
      ASSERT_TRUE(testing_support::WaitUntil(kGuard, [&] { return panel.Shown(); })) << "the panel was not shown";
      const int at[] = {200, 10};
      PlaceComesBack(row_.what == Case::kPlaceKeptUnderAPanel ? at : nullptr, false);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, GamePlacedUnderEveryWindowManager, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
