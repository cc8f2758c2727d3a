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
#include <vector>

#include "support/game_process.h"
#include "support/game_windows.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGuard;
using testing_support::kSecondCopyTitle;
using testing_support::XInput;

// The held Return's repeats the drawn question is sent before Return goes up.
constexpr int kRepeats = 12;

// The second-copy starts of each run: five, or GAME_SECOND_COPY_STARTS. The
// runs are four tests of their own (twenty starts in all), each with its own
// server and first copy, so that each ends within a minute on a loaded machine.
int Starts() {
  const char* n = std::getenv("GAME_SECOND_COPY_STARTS");
  return n && std::atoi(n) >= 1 ? std::atoi(n) : 5;
}

class SecondCopyTest : public testing_support::GameWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondCopyTest, QuestionActsOnlyOnItsAnswerEvenWithReturnHeldFromBefore) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  ASSERT_TRUE(StartFromTheDrawingModeDialog(first)) << "the first copy did not start";

  const int starts = Starts();
  for (int start = 1; start <= starts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(user_.Press("Return", true));
    GameProcess second(server_.Display(), testing_support::RunGameEntry);
    XInput::Shown box{};
    bool asked = second.WaitFor(kGuard, [&] { return user_.FindShown(kSecondCopyTitle, &box); });
    bool repeated = false;
    if (asked) {
      // Once the question is drawn (it listens), the pointer on it where it
      // is then, and the held key's repeats that reach it, counted as the
      // server delivers them.
      asked = WaitForDrawnDialog(second, box, &box) && testing_support::PointerOnDialog(second, user_, &box);
      repeated = asked && user_.WatchKeys(box) && second.WaitFor(kGuard, [&] { return user_.KeysSeen() >= kRepeats; });
    }
    user_.Press("Return", false);
    ASSERT_TRUE(asked) << "the second copy did not ask";
    ASSERT_TRUE(repeated) << "the held Return did not repeat into the question (" << user_.KeysSeen() << " seen)";
    // Right moves the focus to No: once the question shows that, it has taken
    // in every repeat sent before.
    ASSERT_TRUE(user_.Key("Right"));
    ASSERT_TRUE(second.WaitFor(kGuard, [&] { return FocusedSide(user_, box) == 1; }))
        << "the question went without an answer, or Right did not move to No";
    ASSERT_TRUE(user_.FindShown(kSecondCopyTitle)) << "the question went without an answer";
    ASSERT_TRUE(first.Running()) << "the first copy closed without an answer";

    if (start < starts) {
      // No (Return answers): the second copy ends, the first runs on.
      ASSERT_TRUE(user_.Key("Return"));
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
      EXPECT_EQ(second.ExitCode(), 1);
      ASSERT_TRUE(first.Running()) << "No closed the first copy";
      continue;
    }
    // Yes (Left moves back to it, Return answers): the first copy closes in
    // order and the second starts in its place.
    ASSERT_TRUE(user_.Key("Left"));
    ASSERT_TRUE(second.WaitFor(kGuard, [&] { return FocusedSide(user_, box) == -1; })) << "Left did not move to Yes";
    ASSERT_TRUE(user_.Key("Return"));
    ASSERT_TRUE(first.WaitForEnd(kGuard)) << "Yes left the first copy running";
    EXPECT_EQ(first.ExitCode(), 0);
    ASSERT_TRUE(StartFromTheDrawingModeDialog(second)) << "the second copy did not start after Yes";
    ::kill(second.Pid(), SIGTERM);
    ASSERT_TRUE(second.WaitForEnd(kGuard));
    EXPECT_EQ(second.ExitCode(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SecondCopyTest, ::testing::Range(1, 5));

}  // namespace
