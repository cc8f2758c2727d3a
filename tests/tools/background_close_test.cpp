// A close of the game while its window has lost the keyboard focus (the
// player clicked another program) during a stage message. The built game
// program runs as the editor starts it, in a window on an X server of the
// test's own: Right held through that server walks the hero to the sign,
// whose message opens; the focus is then taken from the window, and the
// system's close request (SIGTERM, SIGINT, SIGHUP) or a second copy answered
// Yes closes the game. The close goes on without the focus and ends the program in order.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::kSecondCopyTitle;
using testing_support::XInput;

const std::vector<std::string> kEditorStage = {"-editor", "data\\stg4\\Stage1.stg4"};

// Where the sign's message writes its first line, in the game's 640x480
// pixels: open sky (no cloud, no character) until the message shows.
constexpr int kTextLeft = 183, kTextTop = 222, kTextRight = 300, kTextBottom = 240;

bool NearWhite(uint32_t p) { return (p >> 16 & 0xFF) >= 0xE8 && (p >> 8 & 0xFF) >= 0xE8 && (p & 0xFF) >= 0xE8; }

class BackgroundCloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    // Direct3D chosen in System.ini: no drawing-mode question.
    std::string ini = testing_support::ReadAll("System.ini");
    const size_t at = ini.find("Direct3D=");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find('\n', at) - at, "Direct3D=1");
    testing_support::WriteAll("System.ini", ini);
  }

  GameProcess StartGame(const std::vector<std::string>& args) {
    // As started from a terminal, even when the tests run under nohup.
    return GameProcess(server_.Display(), [args] {
      ::signal(SIGHUP, SIG_DFL);
      return testing_support::ExecGameProgram(args);
    });
  }

  // The game window (wide), once shown while the copy runs.
  bool WaitForGameWindow(GameProcess& copy, XInput::Shown* found) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : user_.ShownWindows())
        if (s.title == kGameTitle && s.width >= kGameWidth) {
          *found = s;
          return true;
        }
      return false;
    });
  }

  // The message's letters are in the window and stand still.
  bool MessageShown(const XInput::Shown& window) {
    const int scale = window.width / kGameWidth;
    const std::vector<uint32_t> before = user_.Grab(window);
    ::usleep(150000);
    const std::vector<uint32_t> after = user_.Grab(window);
    if (before.empty() || before != after) return false;
    int letters = 0;
    for (int y = kTextTop * scale; y < kTextBottom * scale; ++y)
      for (int x = kTextLeft * scale; x < kTextRight * scale; ++x)
        letters += NearWhite(after[size_t(y) * size_t(window.width) + size_t(x)]);
    return letters >= 20;
  }

  // Right held (the pointer on the window) until the sign's message shows.
  bool OpenTheSignsMessage(GameProcess& game, const XInput::Shown& window) {
    XInput::Shown at = window;
    if (!testing_support::PointerInto(game, user_, &at, at.width / 2, at.height / 2) || !user_.Press("Right", true))
      return false;
    const bool shown = game.WaitFor(kGuard, [&] { return MessageShown(window); });
    user_.Press("Right", false);
    return shown;
  }

  // A right click on the game window changes its scale: true once the
  // window has its new size (the game has read every event sent before it).
  bool ChangeTheScale(GameProcess& game, XInput::Shown* window) {
    if (!testing_support::ClickInTheMiddle(game, user_, window, 3)) return false;
    return game.WaitFor(kGuard, [&] {
      XInput::Shown now;
      if (!user_.FindShown(kGameTitle, &now) || now.width == window->width) return false;
      *window = now;
      return true;
    });
  }

  // The keyboard focus goes to none, as when the player clicks another
  // program, and a right click follows. The server sends the game the focus
  // change before the click (a client gets its events in order); SDL tells
  // the change as it reads it (it holds one back only for a while after a
  // change of the display's mode, which a game in a window never makes), and
  // the window thread takes the loss in as it is told, before it handles the
  // click. The window's new size thus shows the game has taken in the lost focus.
  bool MoveTheFocusAway(GameProcess& game, XInput::Shown window) {
    return user_.FocusNone() && ChangeTheScale(game, &window);
  }

  // The player's files an orderly close saves (the folder had none before):
  // the window's place, the replay list's and the free list's positions.
  void ExpectPlayerFilesSaved() {
    for (const char* file : {"user_data/Window.dat", "user_data/Replay.dat", "user_data/Free.dat"})
      EXPECT_TRUE(fs::exists(file)) << file << " was not saved";
  }

  testing_support::OwnXServer server_{1280, 1024};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

// Each way to close is a game start of its own.
struct Close {
  const char* name;
  int signal;  // 0: the window's close box, as a window manager sends it
};
const Close kCloses[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"TheCloseBox", 0}};

class BackgroundCloseWay : public BackgroundCloseTest, public ::testing::WithParamInterface<Close> {};

TEST_P(BackgroundCloseWay, TheSystemsCloseRequestEndsTheGameWithoutTheFocus) {
  const Close& c = GetParam();
  GameProcess game = StartGame(kEditorStage);
  XInput::Shown window;
  ASSERT_TRUE(WaitForGameWindow(game, &window)) << "the game did not start";
  ASSERT_TRUE(OpenTheSignsMessage(game, window)) << "the sign's message did not show";
  ASSERT_TRUE(MoveTheFocusAway(game, window)) << "the game did not take the click after the focus went";
  if (c.signal)
    ::kill(game.Pid(), c.signal);
  else
    ASSERT_TRUE(user_.RequestClose());
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the close waited for the focus to come back";
  EXPECT_EQ(game.ExitCode(), 0);
  ExpectPlayerFilesSaved();
}

INSTANTIATE_TEST_SUITE_P(Ways, BackgroundCloseWay, ::testing::ValuesIn(kCloses),
                         [](const ::testing::TestParamInfo<Close>& info) { return std::string(info.param.name); });

TEST_F(BackgroundCloseTest, ASecondCopysYesEndsTheGameWithoutTheFocus) {
  GameProcess first = StartGame(kEditorStage);
  XInput::Shown window;
  ASSERT_TRUE(WaitForGameWindow(first, &window)) << "the first copy did not start";
  ASSERT_TRUE(OpenTheSignsMessage(first, window)) << "the sign's message did not show";
  ASSERT_TRUE(MoveTheFocusAway(first, window)) << "the game did not take the click after the focus went";

  GameProcess second = StartGame({});
  XInput::Shown box{};
  ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.FindShown(kSecondCopyTitle, &box); }))
      << "the second copy did not ask";
  // The question has the keyboard once drawn (looked at where it is then:
  // it is shown before it is laid out for its text), the pointer on it
  // there; Return answers Yes.
  ASSERT_TRUE(second.WaitFor(kGuard, [&] {
    return user_.Refresh(&box) && user_.DrawnAndStill(box, testing_support::kDialogFace);
  })) << "the question was not drawn";
  ASSERT_TRUE(testing_support::PointerOnDialog(second, user_, &box)) << "the pointer could not be put on the question";
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(first.WaitForEnd(kGuard)) << "Yes left the first copy running";
  EXPECT_EQ(first.ExitCode(), 0);
  ExpectPlayerFilesSaved();
  // The second copy starts in its place and closes in order.
  XInput::Shown started;
  ASSERT_TRUE(WaitForGameWindow(second, &started)) << "the second copy did not start after Yes";
  ::kill(second.Pid(), SIGTERM);
  ASSERT_TRUE(second.WaitForEnd(kGuard));
  EXPECT_EQ(second.ExitCode(), 0);
}

}  // namespace
