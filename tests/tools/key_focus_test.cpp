// The keys reach the game when the player means them to, on an X server of
// the test's own: without a window manager (a kiosk, xvfb-run), where nothing
// but the programs themselves moves the keyboard focus, and under one
// (openbox). The title's menu shows whether a key acted: Down moves its
// cursor to the next entry.
//
// Without a window manager: a second copy's question takes the focus, and its
// No gives it back to the window that had it; a click in the game window
// gives it the focus (unless a window manager is named on the root window);
// and when the focus follows the pointer (a program that held it closed),
// the game under the pointer takes the keys it is sent. Under a window
// manager: the second copy's No brings the running copy back, de-iconified or
// from under another window, with the focus.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/x_error_trap.h"

namespace {

using testing_support::ClickInTheMiddle;
using testing_support::FindManaged;
using testing_support::GameProcess;
using testing_support::Iconic;
using testing_support::KeyboardFocus;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::TitleMenuRow;
using testing_support::TrappedXErrors;
using testing_support::XInput;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuestion = testing_support::kSecondCopyTitle;
class KeyFocusTest : public testing_support::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The drawing mode chosen in System.ini: the game window shows at once.
    testing_support::SetSystemIniValues({{"Direct3D", "1"}});
  }
  // The game window found and its title's menu shown, the cursor on the first entry.
  bool AtTheTitle(GameProcess& game, XInput::Shown* window) {
    return WaitForGameWindow(game, true, window) &&
           game.WaitFor(kGuard, [&] { return TitleMenuRow(user_, *window) == 0; });
  }
  // Down, and the cursor moves from the entry to the next.
  bool DownMovesTheCursor(GameProcess& game, const XInput::Shown& window, int from) {
    return user_.Key("Down", 30) && game.WaitFor(kGuard, [&] { return TitleMenuRow(user_, window) == from + 1; });
  }
  // The second copy's question answered No (Right moves to it, Return
  // answers), the second copy ended.
  void AnswerNo(GameProcess& second, const std::function<bool(XInput::Shown*)>& findQuestion) {
    XInput::Shown box{};
    ASSERT_TRUE(second.WaitFor(kGuard, [&] { return findQuestion(&box); })) << "the second copy did not ask";
    ASSERT_TRUE(second.WaitFor(kGuard, [&] {
      return findQuestion(&box) && user_.DrawnAndStill(box, testing_support::kDialogFace) &&
             KeyboardFocus(user_.Connection()) == Window(box.id);
    })) << "the question was not drawn, or has not the focus";
    const std::vector<uint32_t> onYes = user_.Grab(box);
    ASSERT_TRUE(user_.Key("Right"));
    ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.Grab(box) != onYes; })) << "Right did not move to No";
    ASSERT_TRUE(user_.Key("Return"));
    ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
    EXPECT_EQ(second.ExitCode(), 1);
  }
  void Close(GameProcess& game) {
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(kGuard));
    EXPECT_EQ(game.ExitCode(), 0);
  }
};

// No window manager: the focus goes back to the game window that had it when
// the second copy asked, and a click there and a key then act.
TEST_F(KeyFocusTest, SecondCopysNoLeavesTheKeysToTheGameWithoutAWindowManager) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(AtTheTitle(first, &window)) << "the first copy did not show its title";
  ASSERT_EQ(user_.FocusedTitle(), kGameTitle);

  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  AnswerNo(second, [&](XInput::Shown* box) { return user_.FindShown(kQuestion, box); });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(first.WaitFor(kGuard, [&] { return user_.FocusedTitle() == kGameTitle; }))
      << "the focus did not go back to the game (it is on \"" << user_.FocusedTitle() << "\")";
  ASSERT_TRUE(ClickInTheMiddle(first, user_, &window));
  EXPECT_TRUE(DownMovesTheCursor(first, window, 0)) << "a key after the click did not act";
  Close(first);
}

// A click in the game window gives it the focus it had lost, where no window
// manager is named on the root window; where one is, the window manager
// decides and the game takes nothing.
TEST_F(KeyFocusTest, AClickGivesTheGameTheKeysOnlyWithoutAWindowManager) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(AtTheTitle(game, &window)) << "the game did not show its title";
  Display* x = user_.Connection();

  // A window manager named on the root window (a window naming itself), as
  // one names itself when it starts.
  Window named = None;
  {
    TrappedXErrors trap(x);
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    named = XCreateWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XChangeProperty(x, named, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&named), 1);
    XChangeProperty(x, DefaultRootWindow(x), check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&named), 1);
    XSync(x, False);
    ASSERT_EQ(trap.Count(), 0);
  }
  ASSERT_TRUE(testing_support::WindowManagerNamed(server_.Display()));
  // The right button steps the window's size: the game has taken that click
  // once the size changed.
  ASSERT_TRUE(user_.FocusNone());
  const XInput::Shown before = window;
  ASSERT_TRUE(ClickInTheMiddle(game, user_, &window, 3));
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user_.Refresh(&window) && window.width != before.width; }))
      << "the right click did not step the size";
  EXPECT_EQ(KeyboardFocus(x), Window(None)) << "the game took the focus under a window manager";

  // The window manager gone: a click gives the game the keys.
  {
    TrappedXErrors trap(x);
    XDeleteProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False));
    XDestroyWindow(x, named);
    XSync(x, False);
  }
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user_.Refresh(&window) && TitleMenuRow(user_, window) == 0; }))
      << "the title's cursor did not show after the size step";
  ASSERT_TRUE(ClickInTheMiddle(game, user_, &window));
  EXPECT_TRUE(game.WaitFor(kGuard, [&] { return user_.FocusedTitle() == kGameTitle; }))
      << "the click did not give the game the focus";
  EXPECT_TRUE(DownMovesTheCursor(game, window, 0)) << "a key after the click did not act";
  Close(game);
}

// A program takes the focus (to go back to following the pointer when it
// goes) and closes: the keys go to the window under the pointer, the game's,
// which plays on with them.
TEST_F(KeyFocusTest, KeysFollowingThePointerIntoTheGameAct) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(AtTheTitle(game, &window)) << "the game did not show its title";
  ASSERT_TRUE(testing_support::PointerInto(game, user_, &window, window.width / 2, window.height / 2));
  Display* x = user_.Connection();
  Window other = None;
  {
    TrappedXErrors trap(x);
    other = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 40, 40, 0, 0, 0);
    XMapWindow(x, other);
    XSync(x, False);
  }
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    TrappedXErrors trap(x);
    XSetInputFocus(x, other, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    return KeyboardFocus(x) == other;
  })) << "the other program's window did not take the focus";
  {
    TrappedXErrors trap(x);
    XDestroyWindow(x, other);
    XSync(x, False);
  }
  ASSERT_EQ(KeyboardFocus(x), Window(PointerRoot));
  EXPECT_TRUE(DownMovesTheCursor(game, window, 0)) << "a key sent to the game under the pointer did not act";
  Close(game);
}

// Where the running copy is when the second copy asks.
enum class Away { kIconified, kCovered };

class SecondCopyUnderWindowManager : public KeyFocusTest, public ::testing::WithParamInterface<Away> {
 protected:
  void SetUp() override {
    KeyFocusTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!wm_.Installed()) GTEST_SKIP() << wm_.Why();
    ASSERT_TRUE(wm_.Running()) << wm_.Why();
  }
  testing_support::OwnWindowManager wm_{server_.Display()};
};

// The player starts the game again while it is iconified or under another
// window, and answers No: the running copy comes back, shown, in front and
// with the focus, and takes the next key.
TEST_P(SecondCopyUnderWindowManager, NoBringsTheRunningCopyBack) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(first.WaitFor(kGuard, [&] { return FindManaged(user_, kGameTitle, true, &window); }))
      << "the first copy did not show its window";
  ASSERT_TRUE(first.WaitFor(kGuard, [&] {
    return FindManaged(user_, kGameTitle, true, &window) && TitleMenuRow(user_, window) == 0;
  })) << "the first copy did not show its title";
  Display* x = user_.Connection();
  Window cover = None;
  if (GetParam() == Away::kIconified) {
    {
      TrappedXErrors trap(x);
      XIconifyWindow(x, Window(window.id), DefaultScreen(x));
      XSync(x, False);
    }
    ASSERT_TRUE(first.WaitFor(kGuard, [&] { return Iconic(x, window.id); })) << "not iconified";
  } else {
    // Another program's window over the game, with the focus.
    {
      TrappedXErrors trap(x);
      cover = XCreateSimpleWindow(x, DefaultRootWindow(x), window.x - 20, window.y - 20, unsigned(window.width) + 40,
                                  unsigned(window.height) + 40, 0, 0, 0x3366CC);
      // Where the test puts it: the window manager keeps a place the user gave.
      XSizeHints hints{};
      hints.flags = USPosition | USSize;
      hints.x = window.x - 20;
      hints.y = window.y - 20;
      hints.width = window.width + 40;
      hints.height = window.height + 40;
      XSetWMNormalHints(x, cover, &hints);
      XMapWindow(x, cover);
      XSync(x, False);
    }
    ASSERT_TRUE(first.WaitFor(kGuard, [&] {
      TrappedXErrors trap(x);
      XSetInputFocus(x, cover, RevertToPointerRoot, CurrentTime);
      XSync(x, False);
      return KeyboardFocus(x) == cover && TitleMenuRow(user_, window) < 0;
    })) << "the other window did not cover the game and take the focus";
  }

  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  AnswerNo(second, [&](XInput::Shown* box) { return FindManaged(user_, kQuestion, false, box); });
  if (HasFatalFailure()) return;
  const bool back = first.WaitFor(kGuard, [&] {
    return !Iconic(x, window.id) && KeyboardFocus(x) == Window(window.id) &&
           FindManaged(user_, kGameTitle, true, &window) && TitleMenuRow(user_, window) == 0;
  });
  EXPECT_TRUE(back) << "the running copy did not come back in front with the focus"
                    << (Iconic(x, window.id) ? " (still iconified)" : "");
  EXPECT_TRUE(DownMovesTheCursor(first, window, 0)) << "a key did not reach the running copy";
  if (cover) {
    TrappedXErrors trap(x);
    XDestroyWindow(x, cover);
    XSync(x, False);
  }
  Close(first);
}

INSTANTIATE_TEST_SUITE_P(Away, SecondCopyUnderWindowManager, ::testing::Values(Away::kIconified, Away::kCovered),
                         [](const ::testing::TestParamInfo<Away>& info) {
                           return std::string(info.param == Away::kIconified ? "Iconified" : "Covered");
                         });

}  // namespace
