// The game brought back under each common kind of window manager
// (support/managed_game.h), as a player brings it back:
// - a second copy's No brings back the running copy the player iconified, or
//   sent to another desktop (brought to the one the player looks at, which
//   stays the one shown); one shown on every desktop stays there; and a list
//   of windows on the root that names none of the manager's (left by another
//   program) does not hide the running copy from it;
// - the quit question of an iconified game (its close box) is seen once the
//   taskbar brings the game back: the game shown with its question over it,
//   the question with the keys; its No lets the game go on, shown, with the
//   keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/managed_game.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuitCaption = reinterpret_cast<const char*>(u8"終了確認");
const char* const kSecondCopy = testing_support::kSecondCopyTitle;

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr long kEveryDesktop = 0xFFFFFFFF;

enum class Case {
  kSecondCopysNo,
  kSecondCopysNoFromAnotherDesktop,
  kSecondCopysNoOnEveryDesktop,
  kSecondCopysNoUnderAStaleList,
  kIconifiedQuitQuestion
};
struct Row {
  WindowManagerKind manager;
  Case what;
  const char* skip;  // why the manager cannot play the case; null where it can
};

std::vector<Row> Rows() {
  using Kind = WindowManagerKind;
  const char* const noIconify = "bspwm iconifies no window (it takes no WM_CHANGE_STATE)";
  std::vector<Row> rows;
  for (Kind kind : testing_support::kEveryWindowManager)
    for (Case c : {Case::kSecondCopysNo, Case::kIconifiedQuitQuestion})
      rows.push_back({kind, c, kind == Kind::kBspwm ? noIconify : nullptr});
  // The managers with desktops.
  for (Kind kind : testing_support::kEveryWindowManager) {
    if (kind == Kind::kTwm) continue;
    rows.push_back({kind, Case::kSecondCopysNoFromAnotherDesktop, nullptr});
    const bool oneDesktopNamed = kind == Kind::kAwesome || kind == Kind::kBspwm;
    const char* const why = "the manager names one desktop in _NET_WM_DESKTOP of a window on every one";
    rows.push_back({kind, Case::kSecondCopysNoOnEveryDesktop, oneDesktopNamed ? why : nullptr});
  }
  // A manager that keeps no list of its own, ICCCM's alone.
  rows.push_back({Kind::kTwm, Case::kSecondCopysNoUnderAStaleList, nullptr});
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"SecondCopysNo", "SecondCopysNoFromAnotherDesktop",
                                      "SecondCopysNoOnEveryDesktop", "SecondCopysNoUnderAStaleList",
                                      "IconifiedQuitQuestion"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + cases[int(info.param.what)];
}

class GameBroughtBackUnderEveryWindowManager : public testing_support::ManagedGame<Row> {
 protected:
  // twm gives the keys to the window under the pointer: nothing it does
  // tells which window should have them.
  bool KeysByPointer() const { return row_.manager == WindowManagerKind::kTwm; }

  // The desktop a window is on (_NET_WM_DESKTOP, kEveryDesktop for every
  // one), the one shown (_NET_CURRENT_DESKTOP); -1 for none.
  long Cardinal(unsigned long window, const char* property) {
    testing_support::TrappedXErrors trap(user_.Connection());
    const std::vector<unsigned long> d = testing_support::WindowItems(user_.Connection(), window, property, XA_CARDINAL);
    return d.size() == 1 ? long(d[0] & 0xFFFFFFFFUL) : -1;  // Xlib gives 32-bit items sign-extended
  }
  long DesktopOf(unsigned long window) { return Cardinal(window, "_NET_WM_DESKTOP"); }
  long CurrentDesktop() { return Cardinal(DefaultRootWindow(user_.Connection()), "_NET_CURRENT_DESKTOP"); }
  // Sent to another desktop than the one the player looks at, as a pager
  // sends it: the manager no longer shows it.
  void ToAnotherDesktop(GameProcess& game, Taskbar::Client& window) {
    const long other = CurrentDesktop() == 1 ? 2 : 1;
    ASSERT_TRUE(testing_support::AskWindowManager(user_.Connection(), window.area.id, "_NET_WM_DESKTOP", {other, 2}));
    ASSERT_TRUE(game.WaitFor(kGuard, [&] {
      return DesktopOf(window.area.id) == other && taskbar_.Find(kGameTitle, &window) && !window.viewable;
    })) << "the game window did not go to desktop " << other;
  }
  // Shown on every desktop, as a pager's "on all desktops" asks it: the
  // desktop asked for is every one, and the window sticky (some managers
  // take only the one, some only the other).
  void ToEveryDesktop(GameProcess& game, Taskbar::Client& window) {
    _XDisplay* x = user_.Connection();
    const long sticky = long(XInternAtom(x, "_NET_WM_STATE_STICKY", False));
    ASSERT_TRUE(testing_support::AskWindowManager(x, window.area.id, "_NET_WM_DESKTOP", {kEveryDesktop, 2}));
    ASSERT_TRUE(testing_support::AskWindowManager(x, window.area.id, "_NET_WM_STATE", {1, sticky, 0, 2}));  // 1: add
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return DesktopOf(window.area.id) == kEveryDesktop; }))
        << "the game window did not go on every desktop";
  }
  // A list of client windows on the root window that names only windows
  // that are gone, as a manager that ran before leaves it.
  void LeaveAStaleClientList() {
    _XDisplay* x = user_.Connection();
    testing_support::TrappedXErrors trap(x);
    const Window root = DefaultRootWindow(x);
    unsigned long gone[2];
    for (unsigned long& w : gone) {
      w = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
      XDestroyWindow(x, Window(w));
    }
    XChangeProperty(x, root, XInternAtom(x, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(gone), 2);
    XSync(x, False);
    ASSERT_EQ(trap.Count(), 0);
  }
  // Where the keys are, for a message.
  std::string KeysOn(const Taskbar::Client& game, const Taskbar::Client& question) {
    const unsigned long focus = taskbar_.Focused();
    if (focus == 0) return "no window";
    return focus == game.area.id ? "the game" : focus == question.area.id ? "the question" : "another window";
  }
  // A question answered No: the keys given to it, Right moves its focus from
  // Yes to No (as its buttons show), Return answers.
  // Its side read where the question is now.
  void AnswerNo(GameProcess& process, const char* title, Taskbar::Client& question) {
    const auto side = [&] { return taskbar_.Find(title, &question) ? FocusedSide(user_, question.area) : 0; };
    ASSERT_TRUE(GiveKeys(process, &question.area)) << "the question could not be clicked";
    ASSERT_TRUE(process.WaitFor(kGuard, [&] { return side() == -1; })) << "the question shows no focus on Yes";
    ASSERT_TRUE(KeyInto(process, question.area.id, "Right", [&] { return side() == 1; }))
        << "Right did not move to No";
    user_.Key("Return");
    ASSERT_TRUE(process.WaitFor(kGuard, [&] { return !taskbar_.Find(title); }) || !process.Running())
        << "Return left the question open";
  }
};

TEST_P(GameBroughtBackUnderEveryWindowManager, AsThePlayerAsks) {
  if (row_.skip) GTEST_SKIP() << row_.skip;
  switch (row_.what) {
    case Case::kSecondCopysNo:
    case Case::kSecondCopysNoFromAnotherDesktop:
    case Case::kSecondCopysNoOnEveryDesktop:
    case Case::kSecondCopysNoUnderAStaleList: {
      GameProcess first = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(first, &window)) << "the first copy did not show its title";
      const long playersDesktop = CurrentDesktop();
      switch (row_.what) {
        case Case::kSecondCopysNoFromAnotherDesktop: ASSERT_NO_FATAL_FAILURE(ToAnotherDesktop(first, window)); break;
        case Case::kSecondCopysNoOnEveryDesktop: ASSERT_NO_FATAL_FAILURE(ToEveryDesktop(first, window)); break;
        case Case::kSecondCopysNoUnderAStaleList: ASSERT_NO_FATAL_FAILURE(LeaveAStaleClientList()); [[fallthrough]];
        default: ASSERT_NO_FATAL_FAILURE(Iconify(first, window)); break;
      }
      GameProcess second = Start();
      Taskbar::Client question;
      ASSERT_TRUE(WaitForQuestion(second, kSecondCopy, &question)) << "the second copy did not ask";
      ASSERT_NO_FATAL_FAILURE(AnswerNo(second, kSecondCopy, question));
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
      EXPECT_EQ(second.ExitCode(), 1);
      EXPECT_TRUE(WaitForTitle(first, &window) && !window.iconic) << "the running copy did not come back";
      if (row_.what == Case::kSecondCopysNoFromAnotherDesktop) {
        // Brought to the player, who still looks at the desktop of before.
        EXPECT_EQ(CurrentDesktop(), playersDesktop) << "the manager showed another desktop";
        EXPECT_EQ(DesktopOf(window.area.id), playersDesktop) << "the running copy stayed on its desktop";
      }
      if (row_.what == Case::kSecondCopysNoOnEveryDesktop) {
        EXPECT_EQ(DesktopOf(window.area.id), kEveryDesktop) << "the running copy was taken off every desktop";
      }
      // With the keys, where the manager gives them by what it is asked.
      if (!KeysByPointer()) {
        EXPECT_TRUE(first.WaitFor(kGuard, [&] { return taskbar_.Focused() == window.area.id; }))
            << "the running copy came back without the keys";
      }
      EndInOrder(first);
      break;
    }
    case Case::kIconifiedQuitQuestion: {
      GameProcess game = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(game, &window)) << "the title did not show";
      // Away from the title (where the close box ends the game at once): the
      // challenge list, two rows down (each Down seen, then frames drawn: the
      // next is a new press).
      ASSERT_TRUE(GiveKeys(game, &window.area)) << "the game window could not be clicked";
      for (int row : {1, 2}) {
        ASSERT_TRUE(KeyInto(game, window.area.id, "Down", [&] { return TitleRowNow(&window) == row; }))
            << "the title took no Down (its cursor on row " << TitleRowNow(&window) << ", the keys on "
            << (taskbar_.Focused() == window.area.id ? "the game)" : "another window)");
        ASSERT_TRUE(testing_support::WaitForDrawnFrames(game, user_, window.area))
            << "the game drew no frames after its cursor went to row " << row;
      }
      user_.Key("z");
      ASSERT_TRUE(game.WaitFor(kGuard, [&] {
        return FindGame(&window) && testing_support::DemoListShown(user_, window.area);
      })) << "the challenge list did not show";
      ASSERT_NO_FATAL_FAILURE(Iconify(game, window));
      ASSERT_TRUE(taskbar_.CloseBox(window.area.id));
      Taskbar::Client question;
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kQuitCaption, &question); }))
          << "the close box asked no question (the game " << (game.Running() ? "runs" : "ended") << ")";

      // The player brings the game back from the taskbar: shown, with its
      // question over it, the question with the keys.
      ASSERT_TRUE(taskbar_.Restore(window.area.id));
      const bool back = game.WaitFor(kGuard, [&] {
        return taskbar_.Find(kGameTitle, &window) && window.viewable && !window.iconic &&
               taskbar_.Find(kQuitCaption, &question) && question.viewable &&
               taskbar_.StackedOver(question.area.id, window.area.id) &&
               (KeysByPointer() || taskbar_.Focused() == question.area.id);
      });
      ASSERT_TRUE(back) << "restored, the game is " << (window.iconic ? "iconified" : "not iconified")
                        << (window.viewable ? " and shown" : " and not shown") << ", its question "
                        << (question.viewable ? "shown" : "not shown")
                        << (taskbar_.StackedOver(question.area.id, window.area.id) ? " over it" : " not over it")
                        << ", the keys on " << KeysOn(window, question);
      ASSERT_TRUE(WaitForQuestion(game, kQuitCaption, &question)) << "the question is not drawn";
      ASSERT_NO_FATAL_FAILURE(AnswerNo(game, kQuitCaption, question));

      // No: the game goes on shown, on its list, with the keys (x takes it
      // back to the title).
      const bool goesOn = game.WaitFor(kGuard, [&] {
        return taskbar_.Find(kGameTitle, &window) && window.viewable && !window.iconic &&
               testing_support::DemoListShown(user_, window.area) &&
               (KeysByPointer() || taskbar_.Focused() == window.area.id);
      });
      ASSERT_TRUE(goesOn) << "after No the game " << (game.Running() ? "runs" : "ended") << ", "
                          << (window.iconic ? "iconified" : "not iconified")
                          << (window.viewable ? " and shown" : " and not shown") << ", the keys on "
                          << KeysOn(window, question);
      if (KeysByPointer()) {
        ASSERT_TRUE(GiveKeys(game, &window.area)) << "the game window could not be clicked";
      }
      EXPECT_TRUE(KeyInto(game, window.area.id, "x",
                          [&] { return TitleRowNow(&window) == 2; }))
          << "the game took no key after No";
      EndInOrder(game);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, GameBroughtBackUnderEveryWindowManager, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
