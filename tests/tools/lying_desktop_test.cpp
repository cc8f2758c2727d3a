// The game on a desktop whose numbers lie: a work area off the screen or of
// no size, a frame whose edges are beyond belief, panels with struts of any
// size, a Window.dat that asks for a maximised window at the screen's corner.
// Other programs put these numbers on the X server; the game window must
// stay whole on the screen with the frame the server really shows around
// it, through a start, two steps of its size with the right mouse button
// (200% to 100% and back) and a second start at the place it was left at,
// and no arithmetic on those numbers may end the run (the sanitized build
// ends at the first overflow).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/managed_game.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using testing_support::Box;
using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

enum class Lie {
  kWorkAreaOffTheScreen,  // _NET_WORKAREA 5000,5000,800,600
  kWorkAreaOfNoSize,      // a width and a height below 0 as 32-bit numbers
  kFrameOfHugeEdges,      // _NET_FRAME_EXTENTS of 100000 on each side
  kFrameOfNegativeEdges,  // -50, -50, -3000, -3000
  kFrameOfTheLargestEdges,  // 0x7FFFFFFF
  kStrutsOfTheLargestSize,  // a panel keeping 0x80000000 pixels on its right and bottom
  kMaximisedAtTheCorner,    // Window.dat: maximised, at 0,0
};
struct Row {
  WindowManagerKind manager;
  Lie lie;
};

const Row kRows[] = {
    {WindowManagerKind::kTwm, Lie::kWorkAreaOffTheScreen},
    {WindowManagerKind::kOpenbox, Lie::kWorkAreaOffTheScreen},
    {WindowManagerKind::kTwm, Lie::kWorkAreaOfNoSize},
    {WindowManagerKind::kTwm, Lie::kFrameOfHugeEdges},
    {WindowManagerKind::kTwm, Lie::kFrameOfNegativeEdges},
    {WindowManagerKind::kTwm, Lie::kFrameOfTheLargestEdges},
    {WindowManagerKind::kTwm, Lie::kStrutsOfTheLargestSize},
    {WindowManagerKind::kOpenbox, Lie::kMaximisedAtTheCorner},
};

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const lies[] = {"WorkAreaOffTheScreen",  "WorkAreaOfNoSize",        "FrameOfHugeEdges",
                                     "FrameOfNegativeEdges",  "FrameOfTheLargestEdges",  "StrutsOfTheLargestSize",
                                     "MaximisedAtTheCorner"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + lies[int(info.param.lie)];
}

class LyingDesktop : public testing_support::ManagedGame<Row> {
 protected:
  Display* X() { return user_.Connection(); }

  // 32-bit items on a window, as another program writes them.
  void Put(unsigned long window, const char* property, const std::vector<long>& items) {
    testing_support::TrappedXErrors trap(X());
    XChangeProperty(X(), window, XInternAtom(X(), property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
    XSync(X(), False);
  }
  // A dock along the bottom edge whose strut keeps the numbers given.
  void MapDock(const std::vector<long>& strut) {
    testing_support::TrappedXErrors trap(X());
    dock_ = XCreateSimpleWindow(X(), DefaultRootWindow(X()), 0, kScreenH - 20, kScreenW, 20, 0, 0, 0x404040);
    const Atom dock = XInternAtom(X(), "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(X(), dock_, XInternAtom(X(), "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    XChangeWindowAttributes(X(), dock_, CWOverrideRedirect, &a);
    Put(dock_, "_NET_WM_STRUT_PARTIAL", strut);
    Put(dock_, "_NET_WM_STRUT", {strut[0], strut[1], strut[2], strut[3]});
    XMapWindow(X(), dock_);
    XSync(X(), False);
  }

  // The lie told before the game starts.
  void TellBeforeTheStart() {
    const unsigned long root = DefaultRootWindow(X());
    switch (row_.lie) {
      case Lie::kWorkAreaOffTheScreen: Put(root, "_NET_WORKAREA", {5000, 5000, 800, 600}); break;
      case Lie::kWorkAreaOfNoSize: Put(root, "_NET_WORKAREA", {0, 0, long(0xFFFFFF00), long(0xFFFFFF00)}); break;
      case Lie::kStrutsOfTheLargestSize:
        // Along the whole right and bottom edges.
        MapDock({0, long(0x80000000), 0, long(0x80000000), 0, 0, 0, kScreenH - 1, 0, 0, 0, kScreenW - 1});
        break;
      case Lie::kMaximisedAtTheCorner: testing_support::WriteWindowDat(0, 0, 640, 480, 1); break;
      default: break;
    }
  }
  // The lie told on the game's window once it shows (as a manager names its
  // frame there).
  void TellOnTheWindow(unsigned long window) {
    switch (row_.lie) {
      case Lie::kFrameOfHugeEdges: Put(window, "_NET_FRAME_EXTENTS", {100000, 100000, 100000, 100000}); break;
      case Lie::kFrameOfNegativeEdges: Put(window, "_NET_FRAME_EXTENTS", {-50, -50, -3000, -3000}); break;
      case Lie::kFrameOfTheLargestEdges:
        Put(window, "_NET_FRAME_EXTENTS", {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF});
        break;
      default: break;
    }
  }

  // The game window, shown, with its client area of the width, whole on the
  // screen with the frame the server shows around it (a window wider than
  // the screen with its frame: its client area).
  bool WholeOnTheScreen(Taskbar::Client* window, int width, std::string* where) {
    if (!taskbar_.Find(testing_support::kGameTitle, window) || !window->viewable || window->area.width != width)
      return false;
    const Box client = ClientBox(*window);
    const testing_support::FrameEdges frame = testing_support::FrameAround(X(), window->area.id);
    *where = "the client area at " + client.Str() + " with a frame of " + std::to_string(frame.left) + "," +
             std::to_string(frame.top) + "," + std::to_string(frame.right) + "," + std::to_string(frame.bottom);
    const Box screen{0, 0, kScreenW, kScreenH};
    return testing_support::OffTheArea(client, frame, screen).empty();
  }
  // Waits for it; a failure ends the test (what follows would wait in vain).
  void ExpectWhole(GameProcess& game, Taskbar::Client* window, int width, const char* when) {
    std::string where;
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return WholeOnTheScreen(window, width, &where); }))
        << when << ": not whole on the screen " << width << " wide: " << where;
  }
  // A step of the size as the player takes it: the right mouse button in the window.
  void StepTheSize(GameProcess& game, Taskbar::Client& window) {
    ASSERT_TRUE(testing_support::ClickInTheMiddle(game, user_, &window.area, 3)) << "the window could not be clicked";
  }

  unsigned long dock_ = 0;
};

TEST_P(LyingDesktop, KeepsTheWindowWholeOnTheScreen) {
  TellBeforeTheStart();
  // The largest step the screen takes (1280x1024: 200%), or the one kept.
  const int width = row_.lie == Lie::kMaximisedAtTheCorner ? 640 : 1280;
  Box left{};
  {
    GameProcess game = Start();
    Taskbar::Client window;
    ASSERT_TRUE(WaitForTitle(game, &window)) << "the title did not show";
    TellOnTheWindow(window.area.id);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(game, &window, width, "shown"));
    if (row_.lie != Lie::kMaximisedAtTheCorner) {
      ASSERT_NO_FATAL_FAILURE(StepTheSize(game, window));
      ASSERT_NO_FATAL_FAILURE(ExpectWhole(game, &window, 640, "a step down"));
      ASSERT_NO_FATAL_FAILURE(StepTheSize(game, window));
      ASSERT_NO_FATAL_FAILURE(ExpectWhole(game, &window, 1280, "a step up"));
      // Left at 100%.
      ASSERT_NO_FATAL_FAILURE(StepTheSize(game, window));
      ASSERT_NO_FATAL_FAILURE(ExpectWhole(game, &window, 640, "a step down again"));
    }
    left = ClientBox(window);
    ASSERT_NO_FATAL_FAILURE(CloseAtTheTitle(game, window, 0));
  }
  // Back where it was left, whole on the screen.
  GameProcess game = Start();
  Taskbar::Client window;
  ASSERT_TRUE(WaitForTitle(game, &window)) << "the title did not show at the second start";
  TellOnTheWindow(window.area.id);
  ASSERT_NO_FATAL_FAILURE(ExpectWhole(game, &window, 640, "the second start"));
  if (row_.lie != Lie::kMaximisedAtTheCorner) {
    EXPECT_TRUE(game.WaitFor(kGuard, [&] { return FindGame(&window) && ClientBox(window).Str() == left.Str(); }))
        << "at " << ClientBox(window).Str() << ", not where it was left, " << left.Str();
  }
  ASSERT_NO_FATAL_FAILURE(CloseAtTheTitle(game, window, 1));
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Lies, LyingDesktop, ::testing::ValuesIn(kRows), RowName);

// Without a window manager, under a panel 300 pixels high along the top (its
// strut keeps the work area below it): the largest step that fits the work
// area's height is 100%, and the game's first start shows it whole on the
// screen below the panel.
TEST(TallPanelOnABareServer, TheFirstStartFitsTheWorkAreaBelowIt) {
  testing_support::OwnXServer server(1280, 1024);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  testing_support::TopPanel panel(server.Display(), 300);
  ASSERT_TRUE(panel.Ok());
  testing_support::XInput user(server.Display());
  ASSERT_TRUE(user.Ok());
  GameProcess game(server.Display(), [] { return testing_support::ExecGameProgram({}); });
  testing_support::XInput::Shown window{};
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    return user.FindShown(testing_support::kGameTitle, &window) && testing_support::TitleMenuRow(user, window) == 0;
  })) << "the title did not show";
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  EXPECT_TRUE(window.y >= 300 && window.y + window.height <= 1024 && window.x >= 0 && window.x + window.width <= 1280)
      << "at " << window.x << "," << window.y << " " << window.width << "x" << window.height;
  ::kill(game.Pid(), SIGTERM);
  ASSERT_TRUE(game.WaitForEnd(kGuard));
  EXPECT_EQ(game.ExitCode(), 0);
}

}  // namespace
