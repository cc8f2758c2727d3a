// The game under each common kind of window manager (openbox, fluxbox,
// awesome, icewm and twm: support/own_window_manager.h), each started by the
// test on an X server of its own, the built program started as a player
// starts it. A table of managers and what the player does:
// - starts: the game starts every time and no X protocol error ends it (its
//   error output never tells one);
// - places: closed and started three times at 100% (a place kept in
//   Window.dat) and at 200% (the place the game chose at its first start),
//   the window comes back at the same place, whole on the work area with its
//   frame; a place kept off the screen's top-left comes back with its whole
//   frame on the work area; once with a panel along the top (a dock with a
//   strut, which the work area leaves out);
// - a second copy's No brings back the running copy the player iconified, or
//   sent to another desktop (brought to the one the player looks at);
// - the quit question of an iconified game (its close box) is seen once the
//   game is brought back, takes the keys, and its No lets the game go on.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/framed_window.h"
#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using testing_support::Box;
using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;
using testing_support::XInput;

constexpr int kScreenW = 1280, kScreenH = 1024;
// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuitCaption = reinterpret_cast<const char*>(u8"終了確認");
const char* const kSecondCopy = testing_support::kSecondCopyTitle;

enum class Case {
  kPlaceAt100,
  kPlaceAt200,
  kPlaceOffTheTopLeft,
  kPlaceUnderAPanel,
  kSecondCopysNo,
  kSecondCopysNoFromAnotherDesktop,
  kIconifiedQuitQuestion
};
struct Row {
  WindowManagerKind manager;
  Case what;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    for (Case c : {Case::kPlaceAt100, Case::kPlaceAt200, Case::kPlaceOffTheTopLeft, Case::kSecondCopysNo,
                   Case::kIconifiedQuitQuestion})
      rows.push_back({kind, c});
  // A manager that keeps the work area off the panels.
  rows.push_back({WindowManagerKind::kOpenbox, Case::kPlaceUnderAPanel});
  // The managers with desktops.
  for (WindowManagerKind kind : testing_support::kEveryWindowManager)
    if (kind != WindowManagerKind::kTwm) rows.push_back({kind, Case::kSecondCopysNoFromAnotherDesktop});
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"PlaceAt100",       "PlaceAt200",    "PlaceOffTheTopLeft",
                                      "PlaceUnderAPanel", "SecondCopysNo", "SecondCopysNoFromAnotherDesktop",
                                      "IconifiedQuitQuestion"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + "_" + cases[int(info.param.what)];
}

bool Navy(uint32_t c) { return c == 0x121A52; }  // the lists' screens

class GameUnderEveryWindowManager : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!manager_.Installed()) GTEST_SKIP() << manager_.Why();
    ASSERT_TRUE(manager_.Running()) << manager_.Why();
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    // Direct3D chosen in System.ini: no drawing-mode question.
    testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  }

  // The game program as a player starts it, its error output kept.
  GameProcess Start() {
    const std::string errors = ErrorFile();
    return GameProcess(server_.Display(), [errors] { return testing_support::ExecGameProgram({}, {}, errors); });
  }
  std::string ErrorFile() { return dir_.str() + "/errors" + std::to_string(starts_++) + ".txt"; }
  // No start's error output tells an X protocol error.
  void ExpectNoXError() {
    for (int i = 0; i < starts_; ++i) {
      std::ifstream in(dir_.str() + "/errors" + std::to_string(i) + ".txt");
      const std::string said{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(said.find("X Error"), std::string::npos) << "start " << i << " told an X error:\n" << said;
    }
  }

  // The game window (at least kGameWidth wide) shown, framed by the manager.
  bool FindGame(Taskbar::Client* game) {
    return taskbar_.Find(kGameTitle, game) && game->viewable && game->area.width >= kGameWidth &&
           testing_support::FrameAround(user_.Connection(), game->area.id).known;
  }
  // The game's title shows its menu, the cursor on the first row.
  bool WaitForTitle(GameProcess& game, Taskbar::Client* window) {
    return game.WaitFor(kGuard,
                        [&] { return FindGame(window) && testing_support::TitleMenuRow(user_, window->area) == 0; });
  }
  Box ClientBox(const Taskbar::Client& c) {
    return {c.area.x, c.area.y, c.area.x + c.area.width, c.area.y + c.area.height};
  }
  // The window wholly on the work area with its frame.
  void ExpectOnWorkArea(const Taskbar::Client& c, int start) {
    const std::string off = testing_support::OffTheArea(
        ClientBox(c), testing_support::FrameAround(user_.Connection(), c.area.id),
        testing_support::WorkAreaOf(user_.Connection()));
    EXPECT_EQ(off, "") << "start " << start;
  }
  // The close box on the title: the game ends at once, in order.
  void CloseAtTheTitle(GameProcess& game, const Taskbar::Client& window, int start) {
    ASSERT_TRUE(taskbar_.CloseBox(window.area.id));
    ASSERT_TRUE(game.WaitForEnd(kGuard)) << "start " << start << ": the close box left the game running";
    EXPECT_EQ(game.ExitCode(), 0) << "start " << start;
  }

  // The keys given to a window as the player gives them: the pointer on it
  // (a manager whose focus follows the pointer), a click at its top-left
  // corner, clear of its buttons (one whose focus follows clicks).
  void GiveKeys(const XInput::Shown& w) {
    user_.MoveTo(w.x + 6, w.y + 6);
    user_.Click(w.x + 6, w.y + 6);
  }
  // A key tapped until what it does shows, each tap given the time to show
  // (the first may come before the window has the keys).
  bool TapUntil(GameProcess& game, const char* key, const std::function<bool()>& done) {
    for (int tap = 0; tap < 30 && game.Running(); ++tap) {
      if (done()) return true;
      user_.Key(key);
      if (game.WaitFor(4, done)) return true;
    }
    return false;
  }
  // Iconified by the player (the taskbar's request, ICCCM's WM_CHANGE_STATE).
  void Iconify(GameProcess& game, Taskbar::Client& window) {
    ASSERT_TRUE(taskbar_.Iconify(window.area.id));
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kGameTitle, &window) && !window.viewable; }))
        << "the game window was not iconified";
  }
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
  // A question of its own window, shown and drawn; its place then.
  bool WaitForQuestion(GameProcess& process, const char* title, Taskbar::Client* question) {
    return process.WaitFor(kGuard, [&] {
      return taskbar_.Find(title, question) && question->viewable &&
             user_.DrawnAndStill(question->area, testing_support::kDialogFace);
    });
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
  void EndInOrder(GameProcess& game) {
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(kGuard));
    EXPECT_EQ(game.ExitCode(), 0);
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

  const Row row_ = GetParam();
  testing_support::OwnXServer server_{kScreenW, kScreenH};
  testing_support::OwnWindowManager manager_{server_.Display(), row_.manager};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
  Taskbar taskbar_{server_.Display()};
  int starts_ = 0;
};

TEST_P(GameUnderEveryWindowManager, ActsAsAPlayerExpects) {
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

INSTANTIATE_TEST_SUITE_P(Managers, GameUnderEveryWindowManager, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
