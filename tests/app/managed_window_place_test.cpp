// The game window's place under a window manager (openbox on an X server of
// the test's own, 1280x1024, or two monitors joined into one desktop), the
// built program started as a player starts it. The window manager frames the
// window (a border and a title bar) once it is shown. The player leaves the
// window at a place and closes the game; five starts after that, at 100% and
// at 200%, the window comes back with its client area (what the player sees)
// exactly there, and with its frame on the work area. A window left mostly
// off the screen comes back wholly on it; one left with its corner off the
// screen is not kept there (the place kept before stays); one on a second
// monitor is kept and comes back there as on the first; one closed while the
// window manager showed it full screen comes back where it was before, and
// one closed maximised comes back maximised and is restored there.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/framed_window.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

using testing_support::Box;
using testing_support::DemoYellow;
using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::XInput;

using testing_support::MonitorSize;

// The desktops: one screen, two monitors side by side, and an L (a smaller
// second monitor: nothing shows below it). Monitors are joined left to right.
enum Desktop { kOneScreen, kSideBySide, kLShaped };
const std::vector<MonitorSize> kDesktops[] = {
    {{1280, 1024}}, {{1280, 1024}, {1280, 1024}}, {{1280, 1024}, {800, 600}}};

std::vector<Box> MonitorsOf(Desktop desktop) {
  std::vector<Box> out;
  int left = 0;
  for (const MonitorSize& m : kDesktops[desktop]) {
    out.push_back({left, 0, left + m.width, m.height});
    left += m.width;
  }
  return out;
}

// The root window over them all.
Box RootOf(const std::vector<Box>& monitors) {
  Box root;
  for (const Box& m : monitors) root = {0, 0, std::max(root.right, m.right), std::max(root.bottom, m.bottom)};
  return root;
}

enum Leave { kMoved, kMostlyOff, kCornerOff, kFullScreen, kMaximised };
struct Row {
  const char* name;
  int windowMode;     // 1: whole scales of 640x480, 2: any size (a sizing frame)
  int width, height;  // the client area's
  Leave leave;
  int x, y;      // the place the player leaves the client area at
  int restarts;  // the starts after that
  Desktop desktop = kOneScreen;
};
const Row kRows[] = {
    {"moved, at 100%", 1, 640, 480, kMoved, 101, 220, 5},
    {"moved, at 200% on a screen as wide", 1, 1280, 960, kMoved, 0, 30, 5},
    // The start that puts the window right, and one that finds it there.
    {"left mostly off the screen", 1, 640, 480, kMostlyOff, 1100, 900, 2},
    // Its corner off the screen: not a place to come back to, the one kept
    // before stays (300,200).
    {"left with its corner off the screen", 1, 640, 480, kCornerOff, -100, -50, 2},
    {"closed while full screen", 1, 640, 480, kFullScreen, 300, 200, 2},
    {"closed maximised, then restored", 2, 800, 600, kMaximised, 300, 200, 2},
    {"moved onto the second of two monitors", 1, 640, 480, kMoved, 1600, 300, 1, kSideBySide},
    {"moved on the first of two monitors", 1, 640, 480, kMoved, 101, 220, 1, kSideBySide},
    {"moved onto the smaller monitor of an L", 1, 640, 480, kMoved, 1400, 100, 1, kLShaped},
};

// The managed game window as the X server shows it: the client area on the
// screen and the frame around it that the window manager names.
struct Placed {
  unsigned long window = 0;
  Box client;
  testing_support::FrameEdges frame;
};

class ManagedWindowPlace : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!manager_.Installed()) GTEST_SKIP() << manager_.Why();
    ASSERT_TRUE(manager_.Running()) << manager_.Why();
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
  }

  GameProcess Start() {
    return GameProcess(server_.Display(), [] { return testing_support::ExecGameProgram({}); });
  }

  Display* X() { return user_.Connection(); }

  // The game window the window manager manages (in its client list), as shown now.
  bool Find(Placed* out) {
    for (const testing_support::XInput::Shown& w : testing_support::ManagedWindows(user_)) {
      if (w.title != kGameTitle || w.width < 640) continue;
      out->window = w.id;
      out->client = {w.x, w.y, w.x + w.width, w.y + w.height};
      out->frame = testing_support::FrameAround(X(), w.id);
      return true;
    }
    return false;
  }

  // Waits while the game runs for its window, framed, with its client area
  // of the size at the place (any place when at is null).
  bool WaitPlaced(GameProcess& game, int width, const int* at, Placed* placed) {
    return game.WaitFor(kGuard, [&] {
      return Find(placed) && placed->frame.known && placed->client.right - placed->client.left == width &&
             (!at || (placed->client.left == at[0] && placed->client.top == at[1]));
    });
  }

  // The title shows its menu's cursor (yellow, in the game's 640x480 at
  // 192,240 to 224,272, as the window shows the game's picture): the game has started (a close before that keeps no
  // place). The window is looked at where it is at each look.
  bool WaitForTitle(GameProcess& game) {
    return game.WaitFor(kGuard, [&] {
      Placed now;
      if (!Find(&now)) return false;
      const Box& c = now.client;
      const testing_support::PictureBox box({"", c.left, c.top, c.Width(), c.Height(), now.window});
      const int left = c.left + box.X(192), top = c.top + box.Y(240);
      const int w = box.X(224) - box.X(192), h = box.Y(272) - box.Y(240);
      if (left < 0 || top < 0 || left + w > root_.right || top + h > root_.bottom) return false;
      int yellow = 0;
      for (uint32_t p : user_.Grab({"", left, top, w, h, now.window})) yellow += DemoYellow(p);
      return yellow >= 100 * box.Scale() * box.Scale();
    });
  }

  void Move(const Placed& placed, int x, int y) { testing_support::MoveThroughManager(X(), placed.window, x, y); }
  // A state the window manager shows the window in (as from its title bar or
  // a key of its own) added (on) or removed.
  void WmState(const Placed& placed, bool on, const char* state, const char* second = nullptr) {
    testing_support::AskWindowManager(
        X(), placed.window, "_NET_WM_STATE",
        {on ? 1 : 0, long(XInternAtom(X(), state, False)), second ? long(XInternAtom(X(), second, False)) : 0, 2});
  }
  void Maximise(const Placed& placed, bool on) {
    WmState(placed, on, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  }
  // The close box (the window manager's WM_DELETE_WINDOW), then the end.
  bool Close(GameProcess& game, const Placed& placed) {
    return taskbar_.CloseBox(placed.window) && game.WaitForEnd(kGuard) && game.ExitCode() == 0;
  }

  // The window wholly on the work area of the monitor its client area's
  // corner is on, with its frame; a frame wider (or higher) than the area
  // keeps at least its client area on it. No panel shows: a monitor's work
  // area is the whole monitor.
  void ExpectOnWorkArea(const Placed& p, int start) {
    Box area = root_;
    for (const Box& m : desktop_)
      if (p.client.left >= m.left && p.client.left < m.right && p.client.top >= m.top && p.client.top < m.bottom)
        area = m;
    EXPECT_EQ(testing_support::OffTheArea(p.client, p.frame, area), "") << "start " << start;
  }

  const Row& row_ = kRows[GetParam()];
  const std::vector<Box> desktop_ = MonitorsOf(row_.desktop);
  const Box root_ = RootOf(desktop_);
  testing_support::OwnXServer server_{kDesktops[row_.desktop]};
  testing_support::OwnWindowManager manager_{server_.Display()};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
  testing_support::Taskbar taskbar_{server_.Display()};
};

TEST_P(ManagedWindowPlace, ComesBackWhereItWasLeftOnTheWorkArea) {
  const Row& row = row_;
  SCOPED_TRACE(row.name);
  // Direct3D chosen in System.ini: no drawing-mode question.
  testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", std::to_string(row.windowMode)}});
  // A place stored by an earlier close; at 200% none: the largest scale.
  if (row.width != 1280) testing_support::WriteWindowDat(300, 200, row.width, row.height);

  // The first start: the player leaves the window at its place and closes.
  int back[2] = {row.x, row.y};  // where it is to come back
  if (row.leave == kCornerOff) back[0] = 300, back[1] = 200;
  {
    GameProcess game = Start();
    ASSERT_TRUE(game.Started());
    Placed placed;
    ASSERT_TRUE(WaitPlaced(game, row.width, nullptr, &placed)) << "no game window";
    ASSERT_TRUE(WaitForTitle(game));
    Move(placed, row.x, row.y);
    ASSERT_TRUE(game.WaitFor(
        kGuard, [&] { return Find(&placed) && placed.client.left == row.x && placed.client.top == row.y; }))
        << "not moved: " << placed.client.Str();
    if (row.leave == kFullScreen || row.leave == kMaximised) {
      if (row.leave == kFullScreen)
        WmState(placed, true, "_NET_WM_STATE_FULLSCREEN");
      else
        Maximise(placed, true);
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return Find(&placed) && placed.client.left == 0; }))
          << "not shown over the screen: " << placed.client.Str();
    }
    ASSERT_TRUE(Close(game, placed));
  }

  for (int start = 1; start <= row.restarts; ++start) {
    GameProcess game = Start();
    ASSERT_TRUE(game.Started());
    Placed placed;
    if (row.leave == kMostlyOff && start == 1) {
      // Pulled back onto the work area (the screen: no panel shows), its
      // frame touching the far edges.
      ASSERT_TRUE(WaitPlaced(game, row.width, nullptr, &placed));
      back[0] = root_.right - placed.frame.right - row.width;
      back[1] = root_.bottom - placed.frame.bottom - row.height;
    }
    if (row.leave == kMaximised && start == 1) {
      // Shown maximised as it was closed, then restored by the player.
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return Find(&placed) && placed.client.left == 0; }))
          << "not shown maximised: " << placed.client.Str();
      ASSERT_TRUE(WaitForTitle(game));
      Maximise(placed, false);
    }
    const bool there = WaitPlaced(game, row.width, back, &placed);
    EXPECT_TRUE(there) << "start " << start << ": the client area at " << placed.client.Str() << ", not at " << back[0]
                       << ',' << back[1] << " (" << row.width << 'x' << row.height << ')';
    EXPECT_EQ(placed.client.bottom - placed.client.top, row.height);
    ExpectOnWorkArea(placed, start);
    ASSERT_TRUE(WaitForTitle(game)) << "start " << start;
    ASSERT_TRUE(Close(game, placed)) << "start " << start;
    if (!there) break;
  }
}

std::string RowName(const ::testing::TestParamInfo<int>& info) {
  const char* const names[] = {"Moved",      "MovedAtTwiceTheSize", "MostlyOff",
                               "CornerOff",  "FullScreen",          "Maximised",
                               "OnTheSecondMonitor", "OnTheFirstOfTwoMonitors", "OnTheSmallerMonitorOfAnL"};
  return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Rows, ManagedWindowPlace, ::testing::Range(0, int(std::size(kRows))), RowName);

}  // namespace
