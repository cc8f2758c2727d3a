// A second copy of the game started in the folder of a running one, both in
// real windows on an X server of the test's own and driven by keys sent
// through that server: the second copy's question waits for the player and
// acts only on the answer given to it. Return is held down from before the
// question is shown, as a Return that answered the first copy's drawing-mode
// dialog and was never let go, or a player who started the copy with Return
// held in a file manager: the server repeats it into the question, which must
// let it go by.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "support/game_process.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

using testing_support::GameProcess;
using testing_support::XInput;

constexpr const char* kGameTitle = "Demo Quest";  // the game window's and the drawing-mode dialog's
// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kQuestion = reinterpret_cast<const char*>(u8"二重起動");
constexpr int kGameWidth = 640;  // the game window is at least this wide, the dialog narrower
constexpr double kGuard = 60;    // seconds: a start or a close on a loaded machine, at most

// The second-copy starts of a run; GAME_SECOND_COPY_STARTS asks for more (twenty by hand).
int Starts() {
  const char* n = std::getenv("GAME_SECOND_COPY_STARTS");
  return n && std::atoi(n) > 1 ? std::atoi(n) : 20;
}

class SecondCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();  // asks for the drawing mode at every start
  }
  // Waits while the copy runs for a shown window of the game's title, the
  // game window itself (wide) or the drawing-mode dialog.
  bool WaitForGameWindow(GameProcess& copy, bool game, XInput::Shown* found = nullptr) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : user_.ShownWindows())
        if (s.title == kGameTitle && (s.width >= kGameWidth) == game) {
          if (found) *found = s;
          return true;
        }
      return false;
    });
  }
  // The drawing-mode dialog answered with Return (Start), the pointer on it.
  bool StartFromTheDrawingModeDialog(GameProcess& copy) {
    XInput::Shown dialog;
    if (!WaitForGameWindow(copy, false, &dialog)) return false;
    user_.MoveTo(dialog.x + dialog.width / 2, dialog.y + 4);
    ::usleep(200000);
    user_.Key("Return");
    return WaitForGameWindow(copy, true);
  }
  testing_support::OwnXServer server_{1280, 1024};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

TEST_F(SecondCopyTest, QuestionActsOnlyOnItsAnswerEvenWithReturnHeldFromBefore) {
  ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  ASSERT_TRUE(StartFromTheDrawingModeDialog(first)) << "the first copy did not start";

  const int starts = Starts();
  for (int start = 1; start <= starts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(user_.Press("Return", true));
    GameProcess second(server_.Display(), testing_support::RunGameEntry);
    XInput::Shown box{};
    const bool asked = second.WaitFor(kGuard, [&] { return user_.FindShown(kQuestion, &box); });
    if (asked) {
      // The pointer on the question; a second of the held key's repeats.
      user_.MoveTo(box.x + box.width / 2, box.y + 4);
      ::usleep(1000000);
    }
    user_.Press("Return", false);
    ASSERT_TRUE(asked) << "the second copy did not ask";
    ::usleep(200000);
    ASSERT_TRUE(user_.FindShown(kQuestion)) << "the question went without an answer";
    ASSERT_TRUE(first.Running()) << "the first copy closed without an answer";

    if (start < starts) {
      // No (Right moves to it, Return answers): the second copy ends, the first runs on.
      ASSERT_TRUE(user_.Key("Right"));
      ::usleep(100000);
      ASSERT_TRUE(user_.Key("Return"));
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
      EXPECT_EQ(second.ExitCode(), 1);
      ASSERT_TRUE(first.Running()) << "No closed the first copy";
      continue;
    }
    // Yes: the first copy closes in order and the second starts in its place.
    ASSERT_TRUE(user_.Key("Return"));
    ASSERT_TRUE(first.WaitForEnd(kGuard)) << "Yes left the first copy running";
    EXPECT_EQ(first.ExitCode(), 0);
    ASSERT_TRUE(StartFromTheDrawingModeDialog(second)) << "the second copy did not start after Yes";
    ::kill(second.Pid(), SIGTERM);
    ASSERT_TRUE(second.WaitForEnd(kGuard));
    EXPECT_EQ(second.ExitCode(), 0);
  }
}

}  // namespace
