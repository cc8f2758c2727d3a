// The windows of the game's own dialogs and boxes as a window manager reads
// them and a player sees them: each a dialog for the manager
// (_NET_WM_WINDOW_TYPE_DIALOG), transient for the game window where the game
// has one; a manager for small screens (matchbox) shows a second copy's box
// at its size, not full screen, and a tiling one (spectrwm) floats it and
// leaves the running copy's window whole. The quit question of an iconified
// game comes centred over the game where a restore brings it back, under
// managers that place windows each its own way, the game placed away from
// the screen's centre. Without a game window (the start's questions, a
// second copy's) a dialog comes centred on the work area: on a bare server
// the screen.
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
// the 1280x1024 screen's centre, wholly on every work area of the table.
constexpr int kGameX = 40, kGameY = 80;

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

enum class Case { kIconifiedQuitQuestion, kSecondCopysBox };
struct Row {
  WindowManagerKind manager;
  Case what;
  // fvwm3 maps a window 9 pixels below the place its hints ask (the game
  // window too, which then corrects its kept place): a dialog's place is
  // kept nowhere, and is left as the manager puts it.
  int mapsLower = 0;
};
const Row kRows[] = {
    {WindowManagerKind::kOpenbox, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kFvwm3, Case::kIconifiedQuitQuestion, 9},
    {WindowManagerKind::kPekwm, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kAwesome, Case::kIconifiedQuitQuestion},
    {WindowManagerKind::kOpenbox, Case::kSecondCopysBox},
    {WindowManagerKind::kMatchbox, Case::kSecondCopysBox},
    {WindowManagerKind::kSpectrwm, Case::kSecondCopysBox},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const cases[] = {"_IconifiedQuitQuestion", "_SecondCopysBox"};
  return std::string(testing_support::WindowManagerName(info.param.manager)) + cases[int(info.param.what)];
}

class DialogWindowsUnderAManager : public testing_support::ManagedGame<Row> {
 protected:
  // A manager that places every window itself, whatever the program asks.
  bool PlacesItself() const {
    return row_.manager == WindowManagerKind::kMatchbox || row_.manager == WindowManagerKind::kSpectrwm;
  }
  // The question of its own window centred over the game window, both as
  // they show now.
  bool QuestionOverTheGame(Taskbar::Client* question, Taskbar::Client* game) {
    return taskbar_.Find(kQuitCaption, question) && question->viewable && FindGame(game) &&
           CentredAt(question->area, game->area.x + game->area.width / 2.0, game->area.y + game->area.height / 2.0,
                     row_.mapsLower);
  }
};

TEST_P(DialogWindowsUnderAManager, AsTheManagerAndThePlayerExpect) {
  testing_support::WriteWindowDat(kGameX, kGameY, 640, 480);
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
      EXPECT_TRUE(std::abs(window.area.x - kGameX) < 40 && std::abs(window.area.y - kGameY) < 40)
          << "the game restored at " << Str(window.area);
      EndInOrder(game);
      break;
    }
    case Case::kSecondCopysBox: {
      // The running copy's window as the manager shows it: at its place, full
      // screen (matchbox) or tiled (spectrwm).
      GameProcess first = Start();
      Taskbar::Client window;
      ASSERT_TRUE(WaitForTitle(first, &window)) << "the first copy did not show its title";
      const int gameWidth = window.area.width, gameHeight = window.area.height;
      GameProcess second = Start();
      Taskbar::Client box;
      // Drawn: a third of it or more the dialogs' face (a box shown full
      // screen is mostly black).
      const bool asked = WaitForQuestion(second, kSecondCopy, &box);
      ASSERT_TRUE(asked) << "the second copy's box was not seen drawn"
                         << (taskbar_.Find(kSecondCopy, &box) ? ": shown " + Str(box.area) : std::string());
      // The running copy is another program's window: the box is
      // transient for none.
      ExpectADialog(user_.Connection(), box.area.id, 0, "the second copy's box");
      EXPECT_TRUE(box.area.width < kGameWidth && box.area.height < 300)
          << "the box shown at " << box.area.width << "x" << box.area.height;
      if (!PlacesItself()) ExpectCentredAt(box.area, kScreenW / 2, kScreenH / 2, "the second copy's box");
      // The running copy's window keeps its size beside the box.
      ASSERT_TRUE(FindGame(&window)) << "the first copy's window went";
      EXPECT_EQ(window.area.width, gameWidth) << "the box took room from the game window";
      EXPECT_EQ(window.area.height, gameHeight) << "the box took room from the game window";
      ::kill(second.Pid(), SIGTERM);
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "SIGTERM left the second copy running";
      EndInOrder(first);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Managers, DialogWindowsUnderAManager, ::testing::ValuesIn(kRows), RowName);

// Without a window manager: the start's drawing-mode dialog, then a second
// copy's box, each a dialog for none, centred on the screen.
class DialogWindowsOnABareServer : public testing_support::GameWindowTest {};

TEST_F(DialogWindowsOnABareServer, TheStartsDialogAndASecondCopysBox) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(first, false, &dialog)) << "the first copy asked for no drawing mode";
  ASSERT_TRUE(WaitForDrawnDialog(first, dialog, &dialog));
  ExpectADialog(user_.Connection(), dialog.id, 0, "the drawing-mode dialog");
  ExpectCentredAt(dialog, 640, 512, "the drawing-mode dialog");
  ASSERT_TRUE(StartFromTheDrawingModeDialog(first)) << "the first copy did not start";

  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown box;
  ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.FindShown(kSecondCopy, &box); }))
      << "the second copy did not ask";
  ASSERT_TRUE(WaitForDrawnDialog(second, box, &box));
  ExpectADialog(user_.Connection(), box.id, 0, "the second copy's box");
  ExpectCentredAt(box, 640, 512, "the second copy's box");
  for (GameProcess* copy : {&second, &first}) {
    ::kill(copy->Pid(), SIGTERM);
    EXPECT_TRUE(copy->WaitForEnd(kGuard)) << "SIGTERM left a copy running";
  }
}

}  // namespace
