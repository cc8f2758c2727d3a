// The game under a window manager (openbox, which leaves Alt+Space to the
// program) on an X server of the test's own, played with keys and the pointer
// through that server, in both drawing modes where they differ:
// - Alt+Space opens the size menu (Direct3D; DirectDraw has none) at the
//   pointer, on the window's size (200%: the game starts at its largest on
//   this screen); while it is open it takes every key, and a key still held as it
//   closes reaches the game no more than the others: the title's cursor and
//   the pause menu's stand still under the menu's Down and Up.
// - The Space of Alt+Space is never the game's Space: it opens no pause menu.
// - The close request (as from a taskbar) of the game iconified in a stage:
//   the quit question is the game window's modal window, so the taskbar's
//   restore shows it over the game with the keys, never behind it; answered
//   No, the game restored takes its keys again, and Return quits nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::Taskbar;
using testing_support::XInput;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuitCaption = reinterpret_cast<const char*>(u8"終了確認");

struct Mode {
  const char* name;
  const char* direct3d;  // System.ini's choice: no drawing-mode question
  bool sizeMenu;
};
const Mode kDirectDraw{"DirectDraw", "0", false};
const Mode kDirect3D{"Direct3D", "1", true};
const Mode kModes[] = {kDirectDraw, kDirect3D};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// Colours of the demo and of the drawn menu.
bool Navy(uint32_t c) { return c == 0x121A52; }                  // the pause menu's body (and the lists' screens)
bool Sky(uint32_t c) { return c == 0xB5D4F8 || c == 0xA3CAF6; }  // the stages' upper sky
bool White(uint32_t c) { return c == 0xFFFFFF; }
bool MenuChoice(uint32_t c) { return c == 0x4296FA; }  // the size menu's focused item

// The size menu's items, in pixels, from its top-left corner.
constexpr int kMenuItemHeight = 21;
// A held key's repeats that show it is held on (the server's, a few a second).
constexpr int kRepeats = 3;

class UnderWindowManager : public ::testing::Test {
 protected:
  void Use(const Mode& mode) {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!wm_.Installed()) GTEST_SKIP() << wm_.Why();
    ASSERT_TRUE(wm_.Running()) << wm_.Why();
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::SetSystemIniValues({{"Direct3D", mode.direct3d}});
    testing_support::TurnOffFrameRateText();  // the still screens stay still
  }

  // The game started with the pointer in the screen's corner, its window
  // shown with the keys (given by the taskbar, as a player would, where the
  // window manager gave it none) and its title's menu taking them: Down
  // moves the cursor down, and Up brings it back.
  void StartToTheTitle(GameProcess& game) {
    user_.MoveTo(2, 2);
    ASSERT_TRUE(game.WaitFor(kGuard, [&] {
      return taskbar_.Find(kGameTitle, &window_) && window_.viewable && window_.area.width >= kGameWidth;
    })) << "the game window did not show";
    ASSERT_TRUE(taskbar_.Activate(window_.area.id));
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Focused() == window_.area.id; })) << Focus();
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() == 0; })) << "the title's menu did not show";
    ASSERT_TRUE(Tap(game, "Down", [&] { return TitleRow() == 1; })) << "the title took no Down (" << Focus() << ")";
    ASSERT_TRUE(Tap(game, "Up", [&] { return TitleRow() == 0; })) << "the title took no Up (" << Focus() << ")";
  }

  // A key tapped once into the game window and what it does seen.
  bool Tap(GameProcess& game, const char* key, const std::function<bool()>& done) {
    return testing_support::TapAndSee(game, user_, window_.area, key, done);
  }

  // The pointer moved as another program moves it (a remote desktop,
  // xdotool): a warp, which no pointer device reports.
  void WarpTo(int x, int y) {
    _XDisplay* x11 = user_.Connection();
    testing_support::TrappedXErrors trap(x11);
    XWarpPointer(x11, None, DefaultRootWindow(x11), 0, 0, 0, 0, x, y);
    XSync(x11, False);
  }

  // Where the keys go, for a failure's message.
  std::string Focus() {
    const unsigned long focus = taskbar_.Focused();
    if (focus == 0) return "the keys with no window";
    for (const Taskbar::Client& c : taskbar_.Clients())
      if (c.area.id == focus) return "the keys with \"" + c.area.title + "\"";
    return "the keys with another window";
  }

  int Scale() const { return std::max(1, std::min(window_.area.width / 640, window_.area.height / 480)); }
  // A point of the game's 640x480 screen on the X screen.
  int ScreenX(int x) const { return window_.area.x + (window_.area.width - 640 * Scale()) / 2 + x * Scale(); }
  int ScreenY(int y) const { return window_.area.y + (window_.area.height - 480 * Scale()) / 2 + y * Scale(); }
  // The pixels of a rectangle of the screen that pass the test (of its part
  // on the screen: the window manager may leave a window's edge off it).
  std::vector<uint32_t> Grab(int x, int y, int width, int height) {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, kScreenWidth), bottom = std::min(y + height, kScreenHeight);
    if (right <= left || bottom <= top) return {};
    return user_.Grab({"", left, top, right - left, bottom - top});
  }
  int Count(int x, int y, int width, int height, bool (*pass)(uint32_t)) {
    const std::vector<uint32_t> px = Grab(x, y, width, height);
    int n = 0;
    for (uint32_t c : px) n += pass(c);
    return n;
  }
  // The same in the game's pixels (a game pixel is Scale() x Scale()), where
  // the game window is now.
  int CountInGame(int left, int top, int width, int height, bool (*pass)(uint32_t)) {
    user_.PlaceNow(&window_.area);
    const int s = Scale();
    return Count(ScreenX(left), ScreenY(top), width * s, height * s, pass) / (s * s);
  }

  // The row of the title's menu its cursor is on, -1 for none.
  int TitleRow() {
    user_.PlaceNow(&window_.area);
    return testing_support::TitleMenuRow(user_, window_.area);
  }
  // In a stage (its sky), the pause menu shown; and the row of its cursor.
  bool InStage() { return CountInGame(540, 40, 80, 40, Sky) >= 2000; }  // the sky's upper right
  bool Paused() { return InStage() && CountInGame(264, 272, 112, 32, Navy) >= 1000; }
  int PauseRow() {
    for (int row = 0; row < 2; ++row)
      if (CountInGame(264, 272 + 16 * row, 10, 16, White) >= 15) return row;
    return -1;
  }

  // The size menu drawn with its corner at the point, and its focused item
  // (-1: no menu there).
  int MenuChoiceAt(int x, int y) {
    for (int item = 0; item < 2; ++item)
      if (Count(x + 2, y + 2 + kMenuItemHeight * item, 100, 16, MenuChoice) >= 1000) return item;
    return -1;
  }

  // The game has drawn frames into its window since the call: what the keys
  // sent before it did shows.
  bool DrawnFrames(GameProcess& game) { return testing_support::WaitForDrawnFrames(game, user_, window_.area); }

  // Alt+Space as a player types it: Alt held, Space pressed and let go, Alt let go.
  void AltSpace() {
    user_.Press("Alt_L", true);
    user_.Key("space", 300);
    user_.Press("Alt_L", false);
  }

  // From the title to the challenge stage, in play: its pause menu opened
  // with Space (held until the stage takes it) shows it plays.
  void EnterTheChallengeStage(GameProcess& game) {
    for (int row : {1, 2})
      ASSERT_TRUE(Tap(game, "Down", [&] { return TitleRow() == row; }))
          << "the title's cursor did not go down (" << Focus() << ")";
    user_.Key("z");
    // The challenge list: the title gone, a screen of the lists' navy.
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() < 0 && CountInGame(400, 80, 100, 60, Navy) >= 1500; }))
        << "the challenge list did not show";
    user_.Key("z");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return InStage(); })) << "the stage did not show";
    ASSERT_TRUE(PauseWithSpace(game)) << "the stage did not take Space";
  }

  // Space held until the stage pauses, then let go: the stage looks at
  // whether Space is down at each frame of play (none while it fades in and
  // shows its start).
  bool PauseWithSpace(GameProcess& game) {
    user_.Press("space", true);
    const bool paused = game.WaitFor(kGuard, [&] { return Paused(); });
    user_.Press("space", false);
    return paused;
  }

  bool LeaveThePause(GameProcess& game) {
    user_.Key("z");  // つづける, where the cursor is
    return game.WaitFor(kGuard, [&] { return InStage() && !Paused(); });
  }

  void EndTheGame(GameProcess& game) {
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(kGuard));
    EXPECT_EQ(game.ExitCode(), 0);
  }

  static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
  testing_support::OwnXServer server_{kScreenWidth, kScreenHeight};
  testing_support::OwnWindowManager wm_{server_.Display()};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
  Taskbar taskbar_{server_.Display()};
  Taskbar::Client window_;  // the game window as last found
};

class SizeMenuOnTheTitle : public UnderWindowManager {
 protected:
  void SetUp() override { Use(kDirect3D); }
};

TEST_F(SizeMenuOnTheTitle, OpensAtThePointerAndItsKeysNeverMoveTheTitlesCursor) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  ASSERT_NO_FATAL_FAILURE(StartToTheTitle(game));
  // The pointer over the game window, away from the title's menu, moved there
  // by another program.
  const int px = ScreenX(40), py = ScreenY(40);
  WarpTo(px, py);
  ASSERT_EQ(Scale(), 2) << "the game did not start at its largest size";

  // The menu opens on the window's size; Down moves the menu's choice only.
  AltSpace();
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) >= 0; })) << "no size menu at the pointer";
  ASSERT_EQ(MenuChoiceAt(px, py), 1) << "the menu did not open on 200%";
  user_.Key("Down");
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) == 0; })) << "Down did not move the menu's choice";
  user_.Key("Escape");
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) < 0; })) << "Escape did not close the menu";
  ASSERT_TRUE(DrawnFrames(game)) << "the game drew no frames after the menu";
  EXPECT_EQ(TitleRow(), 0) << "the menu's Down moved the title's cursor";

  // Down still held as the menu closes, by a click beside it (a key pressed,
  // Escape, would end the held key's repeats: the server repeats the last
  // key pressed only), and on until its repeats reach the game window and
  // the game has drawn frames since: the game does not take it for its own,
  // held, repeated or let go.
  AltSpace();
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) == 1; })) << "no size menu at the pointer";
  user_.Press("Down", true);
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) == 0; }));
  const int besideX = ScreenX(400) - window_.area.x, besideY = ScreenY(40) - window_.area.y;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user_.ClickIn(&window_.area, besideX, besideY); }))
      << "the game window could not be clicked";
  const bool closed = game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) < 0; });
  const bool repeated = closed && user_.WatchKeys(window_.area) &&
                        game.WaitFor(kGuard, [&] { return user_.KeysSeen() >= kRepeats; }) && DrawnFrames(game);
  user_.Press("Down", false);
  ASSERT_TRUE(closed) << "the click beside the menu did not close it";
  ASSERT_TRUE(repeated) << "the held Down did not repeat into the game window (" << user_.KeysSeen() << " seen)";
  ASSERT_TRUE(DrawnFrames(game)) << "the game drew no frames after the release";
  EXPECT_EQ(TitleRow(), 0) << "the Down held from the menu moved the title's cursor";

  // The game's own keys: one Down, one row (the frames' wait parted the
  // release from this press, which the same moment would make a repeat).
  user_.Key("Down");
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() != 0; })) << "Down did not move the title's cursor (" << Focus() << ")";
  ASSERT_TRUE(DrawnFrames(game)) << "the game drew no frames after the Down";
  EXPECT_EQ(TitleRow(), 1);
  EndTheGame(game);
}

class SizeMenuInAStage : public UnderWindowManager, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override { Use(GetParam()); }
};

TEST_P(SizeMenuInAStage, AltSpaceNeverPausesAndTheMenusUpLeavesThePauseMenu) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  ASSERT_NO_FATAL_FAILURE(StartToTheTitle(game));
  ASSERT_NO_FATAL_FAILURE(EnterTheChallengeStage(game));
  const int px = ScreenX(40), py = ScreenY(60);
  WarpTo(px, py);
  ASSERT_EQ(PauseRow(), 1);  // つづける

  if (GetParam().sizeMenu) {
    // Over the pause menu: the size menu opens on the window's size (200%,
    // the largest), and its Up is not the pause menu's.
    ASSERT_EQ(Scale(), 2) << "the game did not start at its largest size";
    AltSpace();
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) >= 0; })) << "no size menu at the pointer";
    ASSERT_EQ(MenuChoiceAt(px, py), 1) << "the menu did not open on 200%";
    user_.Key("Up");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) == 0; })) << "Up did not move the menu's choice";
    user_.Key("Escape");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) < 0; })) << "Escape did not close the menu";
    EXPECT_TRUE(Paused());
    EXPECT_EQ(PauseRow(), 1) << "the menu's Up moved the pause menu's cursor";
  }

  // In play: Alt+Space opens no pause menu; the stage plays on (Right walks
  // the hero, a change of the screen the pause would hold still).
  ASSERT_TRUE(LeaveThePause(game)) << "Z did not leave the pause menu";
  AltSpace();
  if (GetParam().sizeMenu) {
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) == 1; })) << "no size menu at the pointer";
    user_.Key("Escape");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return MenuChoiceAt(px, py) < 0; })) << "Escape did not close the menu";
  }
  // The hero's way along the ground.
  auto way = [&] { return Grab(ScreenX(0), ScreenY(380), 640 * Scale(), 60 * Scale()); };
  const std::vector<uint32_t> before = way();
  ASSERT_FALSE(before.empty());
  user_.Press("Right", true);
  const bool went = game.WaitFor(kGuard, [&] { return Paused() || way() != before; });
  user_.Press("Right", false);
  ASSERT_TRUE(went);
  EXPECT_FALSE(Paused()) << "the Space of Alt+Space paused the stage";
  EndTheGame(game);
}

INSTANTIATE_TEST_SUITE_P(Modes, SizeMenuInAStage, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

class IconifiedQuitQuestion : public UnderWindowManager, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override { Use(GetParam()); }
};

TEST_P(IconifiedQuitQuestion, IsSeenOverTheGameRestoredNeverBehindIt) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  ASSERT_NO_FATAL_FAILURE(StartToTheTitle(game));
  ASSERT_NO_FATAL_FAILURE(EnterTheChallengeStage(game));
  ASSERT_TRUE(LeaveThePause(game)) << "Z did not leave the pause menu";
  const unsigned long gameWindow = window_.area.id;

  // Iconified, then closed from the taskbar: the quit question.
  ASSERT_TRUE(taskbar_.Iconify(gameWindow));
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kGameTitle, &window_) && window_.iconic; }))
      << "the game window was not iconified";
  ASSERT_TRUE(taskbar_.Close(gameWindow));
  Taskbar::Client question;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kQuitCaption, &question) && question.viewable; }))
      << "the close request asked no question";
  EXPECT_EQ(taskbar_.TransientFor(question.area.id), gameWindow);

  // The taskbar's restore of the game: the question is seen, with the keys.
  ASSERT_TRUE(taskbar_.Activate(gameWindow));
  // Seen: its own pixels where it is (a third of them its body's colour).
  auto drawn = [&] {
    const std::vector<uint32_t> px = Grab(question.area.x, question.area.y, question.area.width, question.area.height);
    return !px.empty() && 3 * std::count(px.begin(), px.end(), testing_support::kDialogFace) >= long(px.size());
  };
  const bool seen = game.WaitFor(kGuard, [&] {
    return taskbar_.Find(kQuitCaption, &question) && question.viewable && taskbar_.Focused() == question.area.id &&
           drawn();
  });
  ASSERT_TRUE(seen) << "the question is not seen with the keys over the game (the game window "
                    << (taskbar_.Find(kGameTitle, &window_) && window_.viewable ? "shown" : "iconified")
                    << ", the focus on " << (taskbar_.Focused() == gameWindow ? "it" : "another window") << ")";

  // No (Right, Return): the game goes on; restored, it takes its keys, and
  // Return quits nothing.
  ASSERT_TRUE(user_.DrawnAndStill(question.area, testing_support::kDialogFace));
  user_.Key("Right");
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    return taskbar_.Find(kQuitCaption, &question) && testing_support::FocusedSide(user_, question.area) == 1;
  })) << "Right did not move to No";
  user_.Key("Return");
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return !taskbar_.Find(kQuitCaption); })) << "No left the question open";
  ASSERT_TRUE(game.Running()) << "No ended the game";
  ASSERT_TRUE(taskbar_.Activate(gameWindow));
  // Restored where it was: the window manager's animation of the restore
  // shows the window on its way there first.
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    const XInput::Shown before = window_.area;
    return taskbar_.Find(kGameTitle, &window_) && window_.viewable && taskbar_.Focused() == gameWindow &&
           window_.area.x == before.x && window_.area.y == before.y;
  })) << "the taskbar did not restore the game";
  user_.Key("Return");
  ASSERT_TRUE(PauseWithSpace(game)) << "the restored game did not take Space ("
                                    << (game.Running() ? "it runs" : "it ended") << ")";
  EndTheGame(game);
}

INSTANTIATE_TEST_SUITE_P(Modes, IconifiedQuitQuestion, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
