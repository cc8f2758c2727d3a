// The windows of the game's own dialogs and boxes as a window manager reads
// them and a player sees them: each a dialog for the manager
// (_NET_WM_WINDOW_TYPE_DIALOG), transient for the game window where the game
// has one, and a second copy's question and box transient for the running
// copy's window; a manager for small screens (matchbox) shows a second
// copy's question at its size, not full screen, and a tiling one (spectrwm)
// floats it and leaves the running copy's window whole. The quit question of
// an iconified game comes centred over the game where a restore brings it
// back, and a second copy's question and box centred over the running copy,
// under managers that place windows each its own way, the game placed away
// from the screen's centre, and on a desktop of two monitors on the second
// (the game's) monitor. Without a game window (the start's questions) a
// dialog comes centred on the work area: on a bare server the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/managed_game.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::WindowManagerKind;
using testing_support::XInput;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuitCaption = reinterpret_cast<const char*>(u8"終了確認");
const char* const kSecondCopy = testing_support::kSecondCopyTitle;

// The game's client area where Window.dat keeps it: at 100%, well away from
// the 1280x1024 screen's centre, wholly on every work area of the table; on
// a desktop of two 1280x1024 monitors side by side, on the second, away
// from its centre.
constexpr int kGameX = 40, kGameY = 80, kSecondX = 1600, kSecondY = 200;
const std::vector<testing_support::MonitorSize> kTwoMonitors{{1280, 1024}, {1280, 1024}};

// The window is a dialog as a window manager reads its kind: its first type
// (the one a manager takes), and transient for the window given (0: for
// none).
void ExpectADialog(_XDisplay* x, unsigned long window, unsigned long transientFor, const char* what) {
  testing_support::TrappedXErrors trap(x);
  std::string type = "none";
  const std::vector<unsigned long> types = testing_support::WindowItems(x, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  if (!types.empty()) {
    if (char* name = XGetAtomName(x, Atom(types[0]))) {
      type = name;
      XFree(name);
    }
  }
  Window owner = 0;
  if (!XGetTransientForHint(x, Window(window), &owner)) owner = 0;
  EXPECT_EQ(type, "_NET_WM_WINDOW_TYPE_DIALOG") << what;
  EXPECT_EQ(owner, transientFor) << what << (transientFor ? ": not transient for the game window" : ": transient");
}

// The client area's centre is at the place, within the pixel a halving
// leaves, or as many pixels lower as the manager puts a window it maps
// below the place asked.
bool CentredAt(const XInput::Shown& w, double x, double y, int lower = 0) {
  const double dy = w.y + w.height / 2.0 - y;
  return std::abs(w.x + w.width / 2.0 - x) <= 1 && dy >= -1 && dy <= 1 + lower;
}
std::string Str(const XInput::Shown& w) {
  return std::to_string(w.width) + "x" + std::to_string(w.height) + " at " + std::to_string(w.x) + "," +
         std::to_string(w.y);
}
void ExpectCentredAt(const XInput::Shown& w, double x, double y, const char* what) {
  EXPECT_TRUE(CentredAt(w, x, y)) << what << ": " << Str(w) << ", not centred at " << x << "," << y;
}

// Yes chosen on a drawn Yes/No question that has the keys (Right to No,
// then Left back to Yes, each seen) and Return pressed.
bool ChooseYes(GameProcess& copy, XInput& user, const XInput::Shown& question) {
  return user.Key("Right") && copy.WaitFor(kGuard, [&] { return testing_support::FocusedSide(user, question) == 1; }) &&
         user.Key("Left") && copy.WaitFor(kGuard, [&] { return testing_support::FocusedSide(user, question) == -1; }) &&
         user.Key("Return");
}

enum class Case { kIconifiedQuitQuestion, kSecondCopysQuestion, kSecondCopysBox };
struct Row {
  WindowManagerKind manager;
  Case what;
  // fvwm3 maps a window 9 pixels below the place its hints ask (the game
  // window too, which then corrects its kept place): a dialog's place is
  // kept nowhere, and is left as the manager puts it.
  int mapsLower = 0;
  std::vector<testing_support::MonitorSize> monitors = {};  // none: one screen
};
const Row kRows[] = {
    {WindowManagerKind::kOpenbox, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kFvwm3, Case::kIconifiedQuitQuestion, 9},
    {WindowManagerKind::kPekwm, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kAwesome, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kOpenbox, Case::kSecondCopysQuestion},
    {WindowManagerKind::kFvwm3, Case::kSecondCopysQuestion, 9},
    {WindowManagerKind::kTwm, Case::kSecondCopysQuestion},
    {WindowManagerKind::kMatchbox, Case::kSecondCopysQuestion},
    {WindowManagerKind::kSpectrwm, Case::kSecondCopysQuestion},
    {WindowManagerKind::kOpenbox, Case::kIconifiedQuitQuestion, 0, kTwoMonitors},
    {WindowManagerKind::kOpenbox, Case::kSecondCopysQuestion, 0, kTwoMonitors},
    {WindowManagerKind::kOpenbox, Case::kSecondCopysBox, 0, kTwoMonitors},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"_IconifiedQuitQuestion", "_SecondCopysQuestion", "_SecondCopysBox"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + cases[int(info.param.what)] +
         (info.param.monitors.size() == 2 ? "_OnTwoMonitors" : "");
}

class DialogWindowsUnderAManager : public testing_support::ManagedGame<Row> {
 protected:
  // A manager that places every window itself, whatever the program asks.
  bool PlacesItself() const {
    return row_.manager == WindowManagerKind::kMatchbox || row_.manager == WindowManagerKind::kSpectrwm;
  }
  bool TwoMonitors() const { return row_.monitors.size() == 2; }
  int GameX() const { return TwoMonitors() ? kSecondX : kGameX; }
  int GameY() const { return TwoMonitors() ? kSecondY : kGameY; }
  // The dialog's client area centred over the game window's, both as they
  // show now.
  bool CentredOver(const Taskbar::Client& dialog, const Taskbar::Client& game) const {
    return CentredAt(dialog.area, game.area.x + game.area.width / 2.0, game.area.y + game.area.height / 2.0,
                     row_.mapsLower);
  }
  // The question of its own window centred over the game window.
  bool QuestionOverTheGame(Taskbar::Client* question, Taskbar::Client* game) {
    return taskbar_.Find(kQuitCaption, question) && question->viewable && FindGame(game) &&
           CentredOver(*question, *game);
  }
  // A second copy's question or box: a dialog transient for the running
  // copy's window, of a box's size, centred over that window (on the second
  // monitor where the game is), unless the manager places it itself.
  void ExpectOverTheRunningCopy(GameProcess& copy, Taskbar::Client* dialog, Taskbar::Client* game, const char* what) {
    ExpectADialog(user_.Connection(), dialog->area.id, game->area.id, what);
    EXPECT_TRUE(dialog->area.width < kGameWidth && dialog->area.height < 300)
        << what << " shown at " << dialog->area.width << "x" << dialog->area.height;
    if (PlacesItself()) return;
    EXPECT_TRUE(copy.WaitFor(kGuard, [&] {
      return taskbar_.Find(dialog->area.title, dialog) && FindGame(game) && CentredOver(*dialog, *game);
    })) << what << " " << Str(dialog->area) << ", the running copy " << Str(game->area);
    if (TwoMonitors()) {
      EXPECT_GE(dialog->area.x, 1280) << what << " not on the game's monitor";
    }
  }
  // The second copy's question answered Yes, the keys given to it as a
  // taskbar gives them (the test's pointer stays on the first monitor: the
  // nested server keeps it there).
  bool AnswerYes(GameProcess& copy, Taskbar::Client* question) {
    return copy.WaitFor(kGuard, [&] {
      if (taskbar_.Focused() == question->area.id) return true;
      taskbar_.Activate(question->area.id);
      return false;
    }) && ChooseYes(copy, user_, question->area);
  }
};

TEST_P(DialogWindowsUnderAManager, AsTheManagerAndThePlayerExpect) {
  testing_support::WriteWindowDat(GameX(), GameY(), 640, 480);
  switch (row_.what) {
    case Case::kIconifiedQuitQuestion: {
      GameProcess game = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(game, &window)) << "the title did not show";
      // Away from the title (where the close box ends the game at once): the
      // challenge list, two rows down. The game shown took the keys (each of
      // these managers activates a window shown that asks for it).
      for (int row : {1, 2})
        ASSERT_TRUE(KeyInto(game, window.area.id, "Down", [&] { return TitleRowNow(&window) == row; }))
            << "the title took no Down (its cursor on row " << TitleRowNow(&window) << ")";
      user_.Key("z");
      ASSERT_TRUE(game.WaitFor(kGuard, [&] {
        return FindGame(&window) && testing_support::DemoListShown(user_, window.area);
      })) << "the challenge list did not show";
      ASSERT_NO_FATAL_FAILURE(Iconify(game, window));
      ASSERT_TRUE(taskbar_.CloseBox(window.area.id));
      Taskbar::Client question;
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kQuitCaption, &question); }))
          << "the close box asked no question";
      ASSERT_TRUE(taskbar_.Restore(window.area.id));
      ASSERT_TRUE(WaitForQuestion(game, kQuitCaption, &question)) << "the question did not show";
      ExpectADialog(user_.Connection(), question.area.id, window.area.id, "the quit question");
      // The game restored where it was, away from the screen's centre, and
      // the question centred over it.
      EXPECT_TRUE(game.WaitFor(kGuard, [&] { return QuestionOverTheGame(&question, &window); }))
          << "the question " << Str(question.area) << ", the game " << Str(window.area);
      EXPECT_TRUE(std::abs(window.area.x - GameX()) < 40 && std::abs(window.area.y - GameY()) < 40)
          << "the game restored at " << Str(window.area);
      if (TwoMonitors()) {
        EXPECT_GE(question.area.x, 1280) << "the question is not on the game's monitor";
      }
      EndInOrder(game);
      break;
    }
    case Case::kSecondCopysQuestion:
    case Case::kSecondCopysBox: {
      // The running copy's window as the manager shows it: at its place, full
      // screen (matchbox) or tiled (spectrwm).
      GameProcess first = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(first, &window)) << "the first copy did not show its title";
      const int gameWidth = window.area.width, gameHeight = window.area.height;
      // The box tells that the running copy did not close: it takes no
      // request while it is stopped.
      const bool box = row_.what == Case::kSecondCopysBox;
      if (box) ::kill(first.Pid(), SIGSTOP);
      GameProcess second = Start();
      Taskbar::Client question;
      // Drawn: a third of it or more the dialogs' face (a question shown
      // full screen is mostly black).
      ASSERT_TRUE(WaitForQuestion(second, kSecondCopy, &question))
          << "the second copy's question was not seen drawn"
          << (taskbar_.Find(kSecondCopy, &question) ? ": shown " + Str(question.area) : std::string());
      ExpectOverTheRunningCopy(second, &question, &window, "the second copy's question");
      // The running copy's window keeps its size beside the question.
      ASSERT_TRUE(FindGame(&window)) << "the first copy's window went";
      EXPECT_EQ(window.area.width, gameWidth) << "the question took room from the game window";
      EXPECT_EQ(window.area.height, gameHeight) << "the question took room from the game window";
      if (box) {
        ASSERT_TRUE(AnswerYes(second, &question)) << "the question took no Yes";
        Taskbar::Client told;
        ASSERT_TRUE(second.WaitFor(kGuard, [&] {
          return taskbar_.Find(kSecondCopy, &told) && told.area.id != question.area.id && told.viewable &&
                 user_.DrawnAndStill(told.area, testing_support::kDialogFace);
        })) << "no box told that the running copy did not close";
        ExpectOverTheRunningCopy(second, &told, &window, "the second copy's box");
        ::kill(first.Pid(), SIGCONT);
      }
      ::kill(second.Pid(), SIGTERM);
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "SIGTERM left the second copy running";
      if (box) {
        // Asked to close while it was stopped, the running copy closes now.
        ASSERT_TRUE(first.WaitForEnd(kGuard)) << "the running copy did not close once it ran again";
        EXPECT_EQ(first.ExitCode(), 0);
      } else {
        EndInOrder(first);
      }
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, DialogWindowsUnderAManager, ::testing::ValuesIn(kRows), RowName);

// Without a window manager: the start's drawing-mode dialog, a dialog for
// none centred on the screen; then a second copy's question, transient for
// the running copy's window and centred over it (the game at the largest
// step, centred on the screen).
class DialogWindowsOnABareServer : public testing_support::GameWindowTest {};

TEST_F(DialogWindowsOnABareServer, TheStartsDialogAndASecondCopysQuestion) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog, game;
  ASSERT_TRUE(WaitForGameWindow(first, false, &dialog)) << "the first copy asked for no drawing mode";
  ASSERT_TRUE(WaitForDrawnDialog(first, dialog, &dialog));
  ExpectADialog(user_.Connection(), dialog.id, 0, "the drawing-mode dialog");
  ExpectCentredAt(dialog, 640, 512, "the drawing-mode dialog");
  ASSERT_TRUE(StartFromTheDrawingModeDialog(first)) << "the first copy did not start";
  ASSERT_TRUE(WaitForGameWindow(first, true, &game));

  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown question;
  ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.FindShown(kSecondCopy, &question); }))
      << "the second copy did not ask";
  ASSERT_TRUE(WaitForDrawnDialog(second, question, &question));
  ExpectADialog(user_.Connection(), question.id, game.id, "the second copy's question");
  ExpectCentredAt(question, game.x + game.width / 2.0, game.y + game.height / 2.0, "the second copy's question");
  for (GameProcess* copy : {&second, &first}) {
    ::kill(copy->Pid(), SIGTERM);
    EXPECT_TRUE(copy->WaitForEnd(kGuard)) << "SIGTERM left a copy running";
  }
}

// Two monitors side by side without a window manager, the game on the
// second: a second copy's question, then its box (the running copy, stopped,
// did not close), each transient for the running copy's window and centred
// over it, on the second monitor.
class DialogWindowsOnTwoBareMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xephyr in an Xvfb)";
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    // Direct3D chosen in System.ini: no drawing-mode question.
    testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
    testing_support::WriteWindowDat(kSecondX, kSecondY, 640, 480);
  }
  // A window of the title shown, drawn and holding still (not `other`).
  bool WaitForDrawn(GameProcess& copy, const char* title, XInput::Shown* found, unsigned long other = 0) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : user_.ShownWindows())
        if (s.title == title && s.id != other && s.width < kGameWidth) {
          *found = s;
          return user_.DrawnAndStill(*found, testing_support::kDialogFace);
        }
      return false;
    });
  }
  void ExpectOverTheGame(const XInput::Shown& dialog, const XInput::Shown& game, const char* what) {
    ExpectADialog(user_.Connection(), dialog.id, game.id, what);
    ExpectCentredAt(dialog, game.x + game.width / 2.0, game.y + game.height / 2.0, what);
    EXPECT_GE(dialog.x, 1280) << what << " not on the game's monitor";
  }
  testing_support::OwnXServer server_{kTwoMonitors};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

TEST_F(DialogWindowsOnTwoBareMonitors, ASecondCopysQuestionAndBoxComeOverTheRunningCopy) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown game;
  ASSERT_TRUE(first.WaitFor(kGuard, [&] {
    return user_.FindShown(kGameTitle, &game) && game.width >= kGameWidth &&
           testing_support::TitleMenuRow(user_, game) == 0;
  })) << "the first copy did not show its title";
  EXPECT_EQ(game.x, kSecondX);
  EXPECT_EQ(game.y, kSecondY);
  ::kill(first.Pid(), SIGSTOP);  // it takes no close request: the box tells so
  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown question, box;
  ASSERT_TRUE(WaitForDrawn(second, kSecondCopy, &question)) << "the second copy did not ask";
  ExpectOverTheGame(question, game, "the second copy's question");
  // Yes: the question took the keys as it showed (the test's pointer stays
  // on the first monitor: the nested server keeps it there).
  ASSERT_TRUE(ChooseYes(second, user_, question)) << "the question took no Yes";
  ASSERT_TRUE(WaitForDrawn(second, kSecondCopy, &box, question.id)) << "no box told that the running copy did not close";
  ExpectOverTheGame(box, game, "the second copy's box");
  ::kill(first.Pid(), SIGCONT);
  ::kill(second.Pid(), SIGTERM);
  EXPECT_TRUE(second.WaitForEnd(kGuard)) << "SIGTERM left the second copy running";
  EXPECT_TRUE(first.WaitForEnd(kGuard)) << "the running copy did not close once it ran again";
}

}  // namespace
