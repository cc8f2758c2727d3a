// The game under a window manager that never maps a window
// (support/refusing_manager.h): the built game started as a player
// starts it asks for its window, or the drawing-mode dialog's, to be shown
// and is never told it was. It does not wait for that for good: SIGTERM sent
// once it asked ends it in order within a few seconds. With Direct3D chosen
// the start goes on to the game (its close saves the player's files, which
// only a started game does); the drawing-mode question is closed as the
// system's close request closes a start's question: the start ends there.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/refusing_manager.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameProcess;
using testing_support::kGuard;

// The show's bound and a close in order, on a loaded machine, at most.
constexpr double kCloseBound = 15;

struct Row {
  const char* name;
  bool question;  // the drawing-mode question (no Direct3D in System.ini)
};
const Row kRows[] = {{"TheGameWindow", false}, {"TheDrawingModeQuestion", true}};

class NeverMappedWindow : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(manager_.Running()) << "another client holds the root's redirection";
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::SetSystemIniValues({{"Direct3D", GetParam().question ? "" : "1"}, {"WindowMode", "1"}});
  }
  testing_support::OwnXServer server_{1280, 1024};
  testing_support::RefusingManager manager_{server_.Display(), testing_support::RefusingManager::Refuses::kNeverMaps};
  testing_support::TempDir dir_;
};

TEST_P(NeverMappedWindow, SIGTERMEndsTheGameInOrder) {
  const bool question = GetParam().question;
  ASSERT_FALSE(fs::exists("user_data/Replay.dat"));
  const std::string errors = dir_.str() + "/errors.txt";
  GameProcess game(server_.Display(), [errors] { return testing_support::ExecGameProgram({}, {}, errors); });
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return !manager_.MapRequests().empty(); })) << "the game showed no window";
  ::kill(game.Pid(), SIGTERM);
  ASSERT_TRUE(game.WaitForEnd(kCloseBound)) << "SIGTERM left the game running";
  EXPECT_EQ(game.ExitCode(), question ? 1 : 0) << testing_support::ReadAll(errors);
  EXPECT_FALSE(fs::exists("Game.lock"));
  // Saved by a started game's close.
  EXPECT_EQ(fs::exists("user_data/Replay.dat"), !question);
}

INSTANTIATE_TEST_SUITE_P(Rows, NeverMappedWindow, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
