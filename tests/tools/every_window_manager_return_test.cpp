// The game brought back under each common kind of window manager
// (support/managed_game.h), as a player brings it back:
// - a second copy's No brings back the running copy the player iconified, or
//   sent to another desktop (brought to the one the player looks at);
// - the quit question of an iconified game (its close box) is seen once the
//   game is brought back, takes the keys, and its No lets the game go on.
#include <gtest/gtest.h>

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

enum class Case { kSecondCopysNo, kSecondCopysNoFromAnotherDesktop, kIconifiedQuitQuestion };
struct Row {
  WindowManagerKind manager;
  Case what;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    for (Case c : {Case::kSecondCopysNo, Case::kIconifiedQuitQuestion}) rows.push_back({kind, c});
  // The managers with desktops.
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    if (kind != WindowManagerKind::kTwm) rows.push_back({kind, Case::kSecondCopysNoFromAnotherDesktop});
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"SecondCopysNo", "SecondCopysNoFromAnotherDesktop", "IconifiedQuitQuestion"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + cases[int(info.param.what)];
}

bool Navy(uint32_t c) { return c == 0x121A52; }  // the lists' screens

class GameBroughtBackUnderEveryWindowManager : public testing_support::ManagedGame<Row> {
 protected:
  // The desktop a window is on (_NET_WM_DESKTOP), the one shown
  // (_NET_CURRENT_DESKTOP); -1 for none.
  long Cardinal(unsigned long window, const char* property) {
    testing_support::TrappedXErrors trap(user_.Connection());
    const std::vector<unsigned long> d = testing_support::WindowItems(user_.Connection(), window, property, XA_CARDINAL);
    return d.size() == 1 ? long(d[0]) : -1;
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
  // A question answered No: the keys given to it, Right moves from Yes to
  // No (its picture changes), Return answers.
  void AnswerNo(GameProcess& process, const char* title, Taskbar::Client& question) {
    GiveKeys(question.area);
    ASSERT_TRUE(process.WaitFor(kGuard, [&] { return taskbar_.Focused() == question.area.id; }))
        << "the question has not the keys";
    const std::vector<uint32_t> onYes = user_.Grab(question.area);
    ASSERT_TRUE(TapUntil(process, "Right", [&] { return user_.Grab(question.area) != onYes; }))
        << "Right did not move to No";
    user_.Key("Return");
    ASSERT_TRUE(process.WaitFor(kGuard, [&] { return !taskbar_.Find(title); }) || !process.Running())
        << "Return left the question open";
  }
};

TEST_P(GameBroughtBackUnderEveryWindowManager, AsThePlayerAsks) {
  switch (row_.what) {
    case Case::kSecondCopysNo:
    case Case::kSecondCopysNoFromAnotherDesktop: {
      GameProcess first = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(first, &window)) << "the first copy did not show its title";
      const bool elsewhere = row_.what == Case::kSecondCopysNoFromAnotherDesktop;
      if (elsewhere) {
        ASSERT_NO_FATAL_FAILURE(ToAnotherDesktop(first, window));
      } else {
        ASSERT_NO_FATAL_FAILURE(Iconify(first, window));
      }
      GameProcess second = Start();
      Taskbar::Client question;
      ASSERT_TRUE(WaitForQuestion(second, kSecondCopy, &question)) << "the second copy did not ask";
      ASSERT_NO_FATAL_FAILURE(AnswerNo(second, kSecondCopy, question));
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
      EXPECT_EQ(second.ExitCode(), 1);
      EXPECT_TRUE(WaitForTitle(first, &window) && !window.iconic) << "the running copy did not come back";
      if (elsewhere) {
        EXPECT_EQ(DesktopOf(window.area.id), CurrentDesktop()) << "the running copy stayed on its desktop";
      }
      // With the keys, where the manager takes activation requests (twm
      // gives them by the pointer).
      if (row_.manager != WindowManagerKind::kTwm) {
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
      // challenge list, two rows down.
      GiveKeys(window.area);
      for (int row : {1, 2})
        ASSERT_TRUE(TapUntil(game, "Down", [&] { return testing_support::TitleMenuRow(user_, window.area) == row; }))
            << "the title took no Down";
      user_.Key("z");
      // The lists' screen: navy where the title showed its picture.
      ASSERT_TRUE(game.WaitFor(kGuard, [&] {
        const std::vector<uint32_t> px = user_.Grab(window.area);
        return testing_support::GameScreen{px, window.area}.Count(400, 80, 100, 60, Navy) >= 1500;
      })) << "the challenge list did not show";
      ASSERT_NO_FATAL_FAILURE(Iconify(game, window));
      ASSERT_TRUE(taskbar_.CloseBox(window.area.id));
      Taskbar::Client question;
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kQuitCaption, &question); }))
          << "the close box asked no question (the game " << (game.Running() ? "runs" : "ended") << ")";
      // The player brings the game back from the taskbar (or its icon).
      ASSERT_TRUE(taskbar_.Restore(window.area.id));
      ASSERT_TRUE(WaitForQuestion(game, kQuitCaption, &question)) << "the question is not seen";
      ASSERT_NO_FATAL_FAILURE(AnswerNo(game, kQuitCaption, question));
      EXPECT_FALSE(game.WaitForEnd(2)) << "No ended the game";
      EndInOrder(game);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, GameBroughtBackUnderEveryWindowManager, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
